#pragma once
// Forward-calculation options and the tabulated model function (kept for the run, not
// stored with a data set).

#include <array>
#include <cstdint>

#include "model/Neuman.h"

namespace veldo {

struct ForwardSettings {
  std::int16_t splinePerDecade = 5;  // NUMBER OF SPLINED POINTS PER DECADE
  bool splineAll = true;             // SPLINED FIT FOR ALL MODELS
  float divisionFactor = 0.5f;       // DIVISION FACTOR of the HT60 integration
  float seriesTol = 0.001f;          // relative tolerance of the HT64 series
};

constexpr int kMaxSpline = 100;

struct ModelTable {
  std::array<float, kMaxSpline> splineX{}, splineY{};
  std::array<float, kMaxSpline> splineB{}, splineC{}, splineD{};  // spline coefficients
  std::array<float, kMaxSpline> splineSlope{};  // first derivative at each knot (SPLINP)
  std::int16_t nSpline = 0;
  float splineLast = 0.0f;  // SPLINU's last result, returned for an argument off the table
  // Lines the last calculation printed (an answer off the table above all, which depends on
  // what the spline gave before): a calculation that printed none depends on its inputs only.
  int calcMessages = 0;
  // The unconfined model's roots and screen factors at the filter abscissae: they depend on
  // the geometry only, so the table's evaluations at many times share them, and so do the
  // calculations of an inversion that change only the transmissivity. The cache checks the
  // geometry itself on every use; the values are those of the plain evaluation.
  NeumanCache neumanCache;
};

}  // namespace veldo
