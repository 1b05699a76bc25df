// One forward calculation of each model on a 60-point test, constant rate and variable
// rate, with the model table on (as the program runs) and, for comparison, off.
// The unconfined model keeps its roots for the geometry between calculations; each
// iteration here starts without them, as a calculation after a change of S, Sy or the
// anisotropy does (the *_kept_roots cases show a repeat at the same geometry, as after a
// change of T alone). The *_armed cases run with the stop request armed, as FORWARD,
// INVERT and BATCH always run: every poll of the calculation then asks for Ctrl-K.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "data/DataSet.h"
#include "data/RunFlags.h"
#include "dialogs/NumericsScreen.h"
#include "model/Calc.h"
#include "model/ForwardSettings.h"

namespace {

using namespace veldo;

struct Bench {
  Bench(const char* model, bool variable, bool spline, bool midPiezometer = false)
      : console(std::make_unique<MemoryBackend>()) {
    ds.model.modelCode.assign(model);
    ds.testCode.assign(model[0] == 'N' ? "FUON" : "FCON");
    if (variable) ds.testCode[0] = 'V';
    ds.unitTime = ds.unitDrawdown = ds.unitFlowVolume = ds.unitFlowTime = ds.unitDistance =
        ds.unitRadius = ds.unitTransVolume = ds.unitTransLength = ds.unitTransTime = 1;
    ds.obsRadius = 30.0f;
    ds.testRate = 0.01f;
    ds.aquiferThickness = 50.0f;
    ds.pumpScreenTop = 0.0f, ds.pumpScreenBottom = 25.0f;
    ds.obsScreenTop = 10.0f, ds.obsScreenBottom = 30.0f;
    ds.model.param[0] = 1.0e-4f;
    ds.model.param[1] = 1.0e-3f;
    ds.model.param[2] = model[0] == 'N' ? 0.2f : 0.3f;
    ds.model.param[3] = 0.5f;
    // 60 times over four decades, 10 s to 1e5 s (u from 22 down to 2e-3).
    ds.nPoints = ds.nPointsTotal = 60;
    for (int i = 0; i < 60; ++i) {
      ds.obsTime[i] = static_cast<float>(10.0 * std::pow(10.0, 4.0 * i / 59));
      ds.obsDrawdown[i] = 1.0f;
    }
    // A pumping schedule of five steps (a step test), the last one a stop.
    ds.nFlow = ds.nFlowTotal = 5;
    const float times[] = {100.0f, 1000.0f, 5000.0f, 20000.0f, 60000.0f};
    const float rates[] = {0.015f, 0.02f, 0.03f, 0.025f, 0.0f};
    for (int j = 0; j < 5; ++j) ds.flowTime[j] = times[j], ds.flowRate[j] = rates[j];
    settings.splineAll = spline;
    if (midPiezometer) {
      // Pumped over the upper half, observed at mid-depth: for the unconfined model the
      // slowest series (every other term vanishes, the rest alternate in pairs).
      ds.testCode[2] = 'P';
      ds.obsScreenTop = ds.obsScreenBottom = 25.0f;
    }
  }

  void run(bool keepRoots, bool armed = false) {
    if (!keepRoots) table.neumanCache.invalidate();
    flags.modelComputed = false;
    ForwardContext ctx{ds, flags, settings, table, screen};
    if (armed) console.LKILL(1);
    CALC(ctx);
    if (armed) console.LKILL(-1);
  }

  Console console;
  NumericsScreen screen{console};
  DataSet ds;
  RunFlags flags;
  ForwardSettings settings;
  ModelTable table;
};

void BM_Calc(benchmark::State& state, const char* model, bool variable, bool spline,
             bool keepRoots = false, bool midPiezometer = false) {
  Bench b(model, variable, spline, midPiezometer);
  for (auto _ : state) {
    b.run(keepRoots);
    benchmark::DoNotOptimize(b.ds.calcDrawdown.data());
  }
  state.counters["fitError"] = b.ds.fitError;
}

void BM_CalcArmed(benchmark::State& state, const char* model, bool midPiezometer) {
  Bench b(model, false, true, midPiezometer);
  for (auto _ : state) {
    b.run(false, true);
    benchmark::DoNotOptimize(b.ds.calcDrawdown.data());
  }
  state.counters["fitError"] = b.ds.fitError;
}
BENCHMARK_CAPTURE(BM_CalcArmed, TH35_constant_table_armed, "TH35", false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CalcArmed, HT60_constant_table_armed, "HT60", false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CalcArmed, HT64_constant_table_armed, "HT64", false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CalcArmed, NU75_constant_table_armed, "NU75", false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CalcArmed, NU75_constant_table_mid_piezometer_armed, "NU75", true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_Calc, TH35_constant_table, "TH35", false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, TH35_variable_table, "TH35", true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, HT60_constant_table, "HT60", false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, HT60_variable_table, "HT60", true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, HT64_constant_table, "HT64", false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, HT64_variable_table, "HT64", true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, NU75_constant_table, "NU75", false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, NU75_variable_table, "NU75", true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, NU75_constant_table_kept_roots, "NU75", false, true, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, HT64_constant_table_mid_piezometer, "HT64", false, true, false, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, NU75_constant_table_mid_piezometer, "NU75", false, true, false, true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_Calc, TH35_constant_direct, "TH35", false, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, HT60_constant_direct, "HT60", false, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, HT64_constant_direct, "HT64", false, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calc, NU75_constant_direct, "NU75", false, false)
    ->Unit(benchmark::kMillisecond);

}  // namespace
