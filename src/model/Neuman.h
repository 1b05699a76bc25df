#pragma once
// Drawdown of a partially penetrating well in an unconfined anisotropic aquifer with
// delayed yield from the water table (NU75, Neuman 1975):
// sD(ts) = integral from 0 to infinity of 4y J0(y sqrt(beta)) [u0(y) + sum un(y)] dy.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/ModelHooks.h"
#include "model/PenetrationGeometry.h"

namespace veldo {

// Fixed constants of the root searches and the un series.
struct UnconfinedConstants {
  static constexpr double nNewtonTol = 1.0e-10;  // root step tolerance
  static constexpr int nNewtonMax = 7;           // root iterations
  static constexpr int nTermMax = 90;            // terms of the un series
  static constexpr double nSeriesTol = 0.001;    // series relative tolerance
};

constexpr int kShanksTableSize = 120;

// Running state of the un series and its Shanks acceleration.
struct NeumanSeries {
  double nPartialSum = 0.0;     // S_k, the sum of the un so far
  std::int16_t nTermCount = 0;  // k, the number of partial sums
  double nShanksTol = 0.0;      // 0.1 * nSeriesTol
  double nSeriesValue = 0.0;    // accepted value of the series
  double nShanksErr = 0.0;      // error estimate of the accelerated value
  std::array<double, kShanksTableSize> shanksTable{};
};

// The roots of the unconfined model and the screen factors at each filter abscissa depend
// on the geometry but not on time; a table of evaluations at many times (CALC's model
// table, a type curve) can keep them here and pay only for the time factors. The values
// are the same as without it. The cache keeps the two geometries it was given last: an
// inversion step comes back to its starting geometry (the derivative of a parameter that
// does not enter it, T) after the derivative of one that does. About 1 MB per geometry
// once used.
class NeumanCache {
 public:
  struct Entry;
  Entry* entryFor(float y);
  // Makes g's geometry the one entryFor serves: kept if it is one of the two last given,
  // else in place of the older of them.
  void bind(const PenetrationGeometry& g);
  // Forgets everything kept (the next use starts from nothing, as a new geometry would).
  void invalidate() {
    for (Kept& k : kept_) k.bound = false;
  }

  struct ModeTerm {
    double factor = 0.0, rate = 0.0, den = 0.0;
    double envelopeScale = 1.0;  // term envelope / term, for the stopping test
    bool vanished = false;
  };
  struct Entry {
    bool used = false, hasU0 = false;
    float y = 0.0f;
    ModeTerm u0;
    int nModes = 0;
    // The series reached at a late time, where every term it summed had its time factor
    // exactly 1 (1 - e^-x with x beyond 60): at any later time each of those terms, and so
    // the whole series with its stopping decisions, is the same.
    double lateTsBeta = 0.0;  // 0: none yet
    double lateSeries = 0.0;
    std::array<ModeTerm, UnconfinedConstants::nTermMax> modes{};
  };

 private:
  static constexpr int kSlots = 290;  // filter positions 1..283 and a margin
  static constexpr double kFiveLn2 = 3.4657359027997265;
  // What is kept for one geometry.
  struct Kept {
    PenetrationGeometry geo;
    bool bound = false;
    float sqrtBeta = 0.0f;
    double posOffset = 0.0;  // 5 (ln B + 26.306681): filter position of y is 5 ln y + this
    std::vector<Entry> entries;
  };
  std::array<Kept, 2> kept_;
  std::size_t current_ = 0;  // the one entryFor serves; the other is the older
};

// sD(ts), ts = T t/(S r^2). Reads the NU75 fields of geo (nSigma, nBeta, nSqrtBeta, the
// screens, nPiezoDepth; nTsBeta is set in a copy). Abort: returns a meaningless value.
float XNEU75(float ts, const PenetrationGeometry& geo, const ModelHooks& hooks);
// The same value, reusing the time-independent parts kept in cache (for many ts at one
// geometry; CALC's model table).
float XNEU75(float ts, const PenetrationGeometry& geo, const ModelHooks& hooks, NeumanCache& cache);

// The transformed function 4y [u0(y) + sum un(y)] for the geometry (nTsBeta set).
double FNEU75(float y, const PenetrationGeometry& geo, NeumanSeries& series,
              const AbortPoll& aborted = {});

// One step of the repeated Shanks transformation over the partial sums in series
// (nPartialSum, nTermCount): true when the accelerated value nSeriesValue has converged.
bool LSHANK(NeumanSeries& series);

// The outcome of one Shanks step: nSeriesValue, nShanksErr and the result of LSHANK.
struct ShanksStep {
  double value = 0.0, err = 0.0;
  bool converged = false;
};
constexpr int kShanksBlock = 4;  // most Shanks steps LSHANKS makes at once

// LSHANK for the next sums.size() (at most kShanksBlock) partial sums at once, sums[r]
// being the partial sum number nTermCount + r: the same table and, in out[r], the same
// estimates as LSHANK called for each in turn, but built side by side so that their chains
// of divisions overlap. nTermCount, nPartialSum, nSeriesValue and nShanksErr stay as they
// were. out has the size of sums.
void LSHANKS(NeumanSeries& series, std::span<const double> sums, std::span<ShanksStep> out);

}  // namespace veldo
