#pragma once
// A fresh data set over an in-memory console for the forward-calculation tests, and
// reference values of the Theis function computed here, independently of the program.

#include <cmath>
#include <memory>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/KeyNames.h"
#include "console/MemoryBackend.h"
#include "data/DataSet.h"
#include "data/RunFlags.h"
#include "dialogs/NumericsScreen.h"
#include "model/Calc.h"
#include "model/ForwardSettings.h"

namespace veldo::testing {

// E1(u) in long double: the power series below 1, the continued fraction (modified Lentz)
// above.
inline long double referenceE1(long double u) {
  if (u <= 1.0L) {
    long double sum = -0.57721566490153286061L - std::log(u);
    long double term = 1.0L;
    for (int n = 1; n < 200; ++n) {
      term *= -u / n;
      const long double add = -term / n;
      sum += add;
      if (std::fabs(add) < 1.0e-22L * std::fabs(sum)) break;
    }
    return sum;
  }
  // E1(u) = e^-u / (u + 1 - 1/(u + 3 - 4/(u + 5 - ...)))
  const long double tiny = 1.0e-300L;
  long double b = u + 1.0L, c = 1.0L / tiny, d = 1.0L / b, h = d;
  for (int i = 1; i < 500; ++i) {
    const long double a = -static_cast<long double>(i) * i;
    b += 2.0L;
    d = 1.0L / (a * d + b);
    c = b + a / c;
    const long double del = c * d;
    h *= del;
    if (std::fabs(del - 1.0L) < 1.0e-22L) break;
  }
  return h * std::exp(-u);
}

class CalcFixture {
 public:
  CalcFixture() {
    auto mem = std::make_unique<MemoryBackend>();
    keys = mem.get();
    console = std::make_unique<Console>(std::move(mem));
    screen = std::make_unique<NumericsScreen>(*console);
  }

  // The screen side follows a console that a test has put in place of the first one.
  ForwardContext context() {
    if (&screen->console() != console.get()) screen = std::make_unique<NumericsScreen>(*console);
    return ForwardContext{ds, flags, settings, table, *screen};
  }
  void calc() {
    flags.modelComputed = false;
    ForwardContext ctx = context();
    CALC(ctx);
  }
  // A Ctrl-K waiting in the keyboard buffer, with the stop request armed as FORWARD does.
  void armWithCtrlKWaiting() {
    console->LKILL(1);
    keys->pressAhead(keyForChar(11));
  }

  // A constant-rate Theis test in metres and seconds: r = 10 m, Q = 0.01 m3/s,
  // S = 1e-4, T = 1e-3 m2/s, so u = 2.5 s / t and s = Q / (12.5663 T) W(u).
  void siTest(const char* testCode, const char* modelCode, int nTimes = 20) {
    ds = DataSet{};
    ds.testCode.assign(testCode);
    ds.model.modelCode.assign(modelCode);
    ds.unitTime = ds.unitDrawdown = ds.unitFlowVolume = ds.unitFlowTime = ds.unitDistance =
        ds.unitRadius = ds.unitTransVolume = ds.unitTransLength = ds.unitTransTime = 1;
    ds.obsRadius = 10.0f;
    ds.testRate = 0.01f;
    ds.model.param[0] = 1.0e-4f;
    ds.model.param[1] = 1.0e-3f;
    ds.aquiferThickness = 50.0f;
    ds.pumpDuration = 1000.0f;
    ds.nPoints = ds.nPointsTotal = static_cast<std::int16_t>(nTimes);
    for (int i = 0; i < nTimes; ++i) {
      ds.obsTime[i] = static_cast<float>(std::pow(10.0, 4.0 * i / (nTimes - 1)));  // 1..1e4 s
      ds.obsDrawdown[i] = 1.0f;
    }
  }
  static constexpr long double kArgFactor = 2.5L;                      // s
  static constexpr long double kScale = 0.01L / (12.5663L * 1.0e-3L);  // m

  MemoryBackend* keys = nullptr;
  std::unique_ptr<Console> console;
  std::unique_ptr<NumericsScreen> screen;
  DataSet ds;
  RunFlags flags;
  ForwardSettings settings;
  ModelTable table;
};

}  // namespace veldo::testing
