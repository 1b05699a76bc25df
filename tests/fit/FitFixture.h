#pragma once
// A fresh data set, flags, work area and in-memory console for the fitting tests, and the
// making of synthetic tests whose observations come from the forward model itself.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "dialogs/NumericsScreen.h"
#include "fit/Equivalence.h"
#include "fit/Inversion.h"
#include "model/Calc.h"
#include "numerics/PublishedData.h"

namespace veldo::test {

struct FitWorld {
  FitWorld()
      : backendOwned(std::make_unique<MemoryBackend>()),
        keys(*backendOwned),
        console(std::move(backendOwned)),
        screen(console),
        fwd{ds, flags, settings, table, screen},
        fc{fwd, inv} {}

  std::unique_ptr<MemoryBackend> backendOwned;
  MemoryBackend& keys;
  Console console;
  NumericsScreen screen;  // the program's screen side of the numerics, over console
  DataSet ds;
  RunFlags flags;
  ForwardSettings settings;
  ModelTable table;
  ForwardContext fwd;
  InvWork inv;
  FitContext fc;

  auto& param() { return ds.model.param; }
  void calc() {
    flags.modelComputed = false;
    CALC(fwd);
  }
  std::string row(int r) const { return console.readText(r, 0, kCols); }
};

// One synthetic test: model, test code and the true parameters.
struct SynthCase {
  const char* model;
  const char* testCode;
  std::vector<float> truth;  // S, T, beta or Sy, anisotropy
  int nPoints = 20;
  int fixedSlot = -1;  // a parameter the design cannot resolve, held at its true value
  std::vector<float> away{3.0f, 0.4f, 2.0f, 0.5f};  // start = truth x away
};

inline int modelParamCount(std::string_view model) { return publishedParamCount(model); }

// Sets up the data set of the case (SI units) and fills the observations with the model
// curve of the true parameters.
inline void makeSynthetic(FitWorld& w, const SynthCase& c) {
  DataSet& ds = w.ds;
  ds = DataSet{};
  ds.dataSetName.assign("SYNTH");
  ds.testCode.assign(c.testCode);
  ds.model.modelCode.assign(c.model);
  ds.model.nParams = static_cast<std::int16_t>(modelParamCount(c.model));
  for (std::size_t i = 0; i < c.truth.size(); ++i) ds.model.param[i] = c.truth[i];
  const char type = c.testCode[0];
  const char well = c.testCode[2];
  ds.obsRadius = well == 'F' ? 0.15f : 30.0f;
  ds.testRate = type == 'D' ? 5.0f : 0.01f;  // m of drawdown, or m3/s
  ds.aquiferThickness = 40.0f;
  ds.pumpScreenTop = 0.0f;
  ds.pumpScreenBottom = 25.0f;
  ds.obsScreenTop = 10.0f;
  ds.obsScreenBottom = well == 'P' ? 10.0f : 20.0f;
  ds.pumpDuration = 2.0e4f;
  if (type == 'V') {
    ds.nFlow = ds.nFlowTotal = 2;
    ds.flowTime[0] = 3000.0f;
    ds.flowRate[0] = 0.015f;
    ds.flowTime[1] = 2.0e4f;
    ds.flowRate[1] = 0.008f;
  }
  // Times from 1 s over five decades (three for recovery, whose late residual drawdowns
  // vanish in leaky aquifers); in the pumped well the same range of the model argument.
  const float first = well == 'F' ? std::pow(ds.obsRadius / 30.0f, 2.0f) : 1.0f;
  const float decades = c.testCode[3] == 'R' ? 3.0f : 5.0f;
  ds.nPoints = ds.nPointsTotal = static_cast<std::int16_t>(c.nPoints);
  for (int i = 0; i < c.nPoints; ++i)
    ds.obsTime[i] = first * std::pow(10.0f, decades * i / (c.nPoints - 1));
  w.calc();
  for (int i = 0; i < c.nPoints; ++i) ds.obsDrawdown[i] = ds.calcDrawdown[i];
  w.flags.modelComputed = false;
}

// Key-typed Ctrl-K, already waiting in the keyboard buffer.
inline key::Code ctrlK() { return key::ctrl('K'); }

}  // namespace veldo::test
