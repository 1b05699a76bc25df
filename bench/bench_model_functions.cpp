// One evaluation of each model function at typical arguments.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/Hantush.h"
#include "model/LeakyWell.h"
#include "model/Neuman.h"
#include "model/PartialPenetration.h"
#include "model/Spline.h"
#include "model/WellFunction.h"

namespace {

using namespace veldo;

// Times repeated calls of the well functions, the spline routines and the unconfined model XNEU75
// at fixed arguments, handing each result to DoNotOptimize so that the call is not dropped as
// unused. unconfined() and theisTable() build inputs shared by several rows. xneu75Table() sweeps
// one geometry over 20 times, with or without a NeumanCache, so that paired rows show what the
// cache saves.
void BM_WELLF_series(benchmark::State& st) {
  double u = 0.01;
  for (auto _ : st) benchmark::DoNotOptimize(WELLF(u));
}
BENCHMARK(BM_WELLF_series);

// The same call as BM_WELLF_series with u 500 times larger, so the two rows compare small and
// large arguments.
void BM_WELLF_fraction(benchmark::State& st) {
  double u = 5.0;
  for (auto _ : st) benchmark::DoNotOptimize(WELLF(u));
}
BENCHMARK(BM_WELLF_fraction);

void BM_WL(benchmark::State& st) {
  float u = 0.01f, b = 0.05f;
  for (auto _ : st) benchmark::DoNotOptimize(WL(u, b));
}
BENCHMARK(BM_WL);

void BM_HNTUSH(benchmark::State& st) {
  const HantushInputs in{0.1f, 0.5f};
  float u = 0.01f;
  for (auto _ : st) benchmark::DoNotOptimize(HNTUSH(u, in));
}
BENCHMARK(BM_HNTUSH);

void BM_PARTH_screen(benchmark::State& st) {
  PenetrationGeometry g;
  g.leakBeta = 0.1f;
  g.rAnisoOverB = 0.05f;
  g.pumpBottomRel = 0.5f;
  g.obsBottomRel = 0.5f;
  float u = 0.01f;
  for (auto _ : st) benchmark::DoNotOptimize(PARTH(u, g, 0.001f));
}
BENCHMARK(BM_PARTH_screen);

void BM_PARTH_piezometer(benchmark::State& st) {
  PenetrationGeometry g;
  g.leakBeta = 0.1f;
  g.rAnisoOverB = 0.05f;
  g.pumpBottomRel = 0.5f;
  // Equal top and bottom reduce the observation interval to the single depth 0.75.
  g.obsTopRel = g.obsBottomRel = 0.75f;
  float u = 0.01f;
  for (auto _ : st) benchmark::DoNotOptimize(PARTH(u, g, 0.001f));
}
BENCHMARK(BM_PARTH_piezometer);

// Callers pass either an interval (0.3 to 0.7, with z at 0) or a depth z with both interval ends
// at 0.
PenetrationGeometry unconfined(double dObs, double lObs, double z) {
  PenetrationGeometry g;
  g.nSigma = 0.01;
  g.nBeta = 0.1;
  // Kept as a field of its own, so it must change together with nBeta.
  g.nSqrtBeta = std::sqrt(0.1);
  g.nPumpTop = 0.0;
  g.nPumpBottom = 1.0;
  g.nObsTop = dObs;
  g.nObsBottom = lObs;
  g.nPiezoDepth = z;
  return g;
}

void BM_XNEU75_screen(benchmark::State& st) {
  const PenetrationGeometry g = unconfined(0.3, 0.7, 0.0);
  const ModelHooks hooks;
  float ts = 10.0f;
  for (auto _ : st) benchmark::DoNotOptimize(XNEU75(ts, g, hooks));
}
BENCHMARK(BM_XNEU75_screen);

void BM_XNEU75_piezometer(benchmark::State& st) {
  const PenetrationGeometry g = unconfined(0.0, 0.0, 0.5);
  const ModelHooks hooks;
  float ts = 10.0f;
  for (auto _ : st) benchmark::DoNotOptimize(XNEU75(ts, g, hooks));
}
BENCHMARK(BM_XNEU75_piezometer);

// A model table's worth of evaluations (20 times over four decades) at one geometry,
// without and with the kept roots.
template <bool kCached>
void xneu75Table(benchmark::State& st, const PenetrationGeometry& g) {
  const ModelHooks hooks;
  // Lives outside the timed loop, so later iterations start with what earlier ones left in it; the
  // cached rows mostly show a filled cache.
  NeumanCache cache;
  for (auto _ : st) {
    float sum = 0.0f;
    for (int k = 0; k < 20; ++k) {
      // Five times to a decade: k = 0 gives 0.1 and k = 19 gives about 631.
      const float ts = 0.1f * std::pow(10.0f, k / 5.0f);
      sum += kCached ? XNEU75(ts, g, hooks, cache) : XNEU75(ts, g, hooks);
    }
    benchmark::DoNotOptimize(sum);
  }
}
void BM_XNEU75_table20_screen(benchmark::State& st) {
  xneu75Table<false>(st, unconfined(0.3, 0.7, 0.0));
}
void BM_XNEU75_table20_screen_cached(benchmark::State& st) {
  xneu75Table<true>(st, unconfined(0.3, 0.7, 0.0));
}
void BM_XNEU75_table20_piezometer(benchmark::State& st) {
  xneu75Table<false>(st, unconfined(0.0, 0.0, 0.5));
}
void BM_XNEU75_table20_piezometer_cached(benchmark::State& st) {
  xneu75Table<true>(st, unconfined(0.0, 0.0, 0.5));
}
BENCHMARK(BM_XNEU75_table20_screen);
BENCHMARK(BM_XNEU75_table20_screen_cached);
BENCHMARK(BM_XNEU75_table20_piezometer);
BENCHMARK(BM_XNEU75_table20_piezometer_cached);

ModelTable theisTable() {
  ModelTable t;
  t.nSpline = 100;
  for (int k = 0; k < 100; ++k) {
    // Twelve points to a decade, rising from 1e-6 at k = 0 to about 178 at k = 99.
    t.splineX[static_cast<std::size_t>(k)] = 1.0e-6f * std::pow(10.0f, k / 12.0f);
    t.splineY[static_cast<std::size_t>(k)] =
        static_cast<float>(WELLF(t.splineX[static_cast<std::size_t>(k)]));
  }
  return t;
}

void BM_SPLINP_100(benchmark::State& st) {
  const ModelTable base = theisTable();
  for (auto _ : st) {
    // SPLINP writes into its table, so each pass starts from a fresh copy; the time shown includes
    // that copy.
    ModelTable t = base;
    SPLINP(t);
    benchmark::DoNotOptimize(t.splineC[50]);
  }
}
BENCHMARK(BM_SPLINP_100);

void BM_SPLINU_100(benchmark::State& st) {
  ModelTable t = theisTable();
  SPLINP(t);
  // 12 * log10(0.02 / 1e-6) is about 51.6, so x falls between points 51 and 52.
  float x = 0.02f;  // about the middle of the table: a linear search over half of it
  for (auto _ : st) benchmark::DoNotOptimize(SPLINU(x, t));
}
BENCHMARK(BM_SPLINU_100);

}  // namespace
