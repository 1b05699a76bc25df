// INVERT 10 of each model on a 60-point test, the batch equivalence analysis after it,
// BATCH over a file of 20 submitted data sets and over five chained files of 20 (on one
// thread and on every core).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "data/DataSetFileIO.h"
#include "dialogs/NumericsScreen.h"
#include "fit/Equivalence.h"
#include "fit/Inversion.h"
#include "model/Calc.h"

namespace {

using namespace veldo;

// A 60-point test of the model made by the model itself from known parameters, disturbed
// by a few percent; the fit starts a factor 2 to 3 away.
void makeTest(DataSet& ds, RunFlags& flags, const ForwardSettings& settings, ModelTable& table,
              Console& console, const char* model) {
  ds = DataSet{};
  ds.model.modelCode.assign(model);
  const bool unconfined = model[0] == 'N';
  ds.testCode.assign(unconfined ? "FUON" : "FCON");
  const std::string code(model);
  ds.model.nParams = code == "TH35" ? 2 : code == "HT60" ? 3 : 4;
  ds.obsRadius = 30.0f;
  ds.testRate = 0.01f;
  ds.aquiferThickness = 40.0f;
  ds.pumpScreenTop = 0.0f, ds.pumpScreenBottom = 25.0f;
  ds.obsScreenTop = 10.0f, ds.obsScreenBottom = 20.0f;
  const float truth[] = {1e-4f, 1e-2f, unconfined ? 0.1f : 0.3f, 0.5f};
  for (int i = 0; i < 4; ++i) ds.model.param[i] = truth[i];
  ds.nPoints = ds.nPointsTotal = 60;
  for (int i = 0; i < 60; ++i) ds.obsTime[i] = std::pow(10.0f, 5.0f * i / 59);
  flags.modelComputed = false;
  NumericsScreen screen(console);
  ForwardContext fwd{ds, flags, settings, table, screen};
  CALC(fwd);
  for (int i = 0; i < 60; ++i)
    ds.obsDrawdown[i] = ds.calcDrawdown[i] * (1.0f + 0.03f * std::sin(2.7f * i));
  const float away[] = {3.0f, 0.4f, 2.0f, 0.5f};
  for (int i = 0; i < 4; ++i) ds.model.param[i] = truth[i] * away[i];
  flags.modelComputed = false;
}

void BM_Invert10(benchmark::State& state, const char* model) {
  Console console(std::make_unique<MemoryBackend>());
  DataSet start, ds;
  RunFlags flags;
  ForwardSettings settings;
  ModelTable table;
  InvWork inv;
  makeTest(start, flags, settings, table, console, model);
  NumericsScreen screen(console);
  ForwardContext fwd{ds, flags, settings, table, screen};
  FitContext fc{fwd, inv};
  int iterations = 0;
  for (auto _ : state) {
    ds = start;
    flags = RunFlags{};
    console.setCursor(0, 0);
    console.LKILL(1);
    iterations += INVERT(fc, 10, 1.03f, 1.0f);
    console.LKILL(-1);
    benchmark::DoNotOptimize(ds.model.param);
  }
  state.counters["iterations"] = benchmark::Counter(iterations, benchmark::Counter::kAvgIterations);
  state.counters["percentError"] = ds.fitErrorPercent;
}
BENCHMARK_CAPTURE(BM_Invert10, TH35, "TH35")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Invert10, HT60, "HT60")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Invert10, HT64, "HT64")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Invert10, NU75, "NU75")->Unit(benchmark::kMillisecond);

// One forward calculation of the same test at the starting parameters: an INVERT step costs
// nParams + 5 to 7 of these, and they are nearly all of its time.
void BM_OneCalc(benchmark::State& state, const char* model) {
  Console console(std::make_unique<MemoryBackend>());
  DataSet ds;
  RunFlags flags;
  ForwardSettings settings;
  ModelTable table;
  makeTest(ds, flags, settings, table, console, model);
  NumericsScreen screen(console);
  ForwardContext fwd{ds, flags, settings, table, screen};
  for (auto _ : state) {
    flags.modelComputed = false;
    CALC(fwd);
    benchmark::DoNotOptimize(ds.fitError);
  }
}
BENCHMARK_CAPTURE(BM_OneCalc, TH35, "TH35")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneCalc, HT60, "HT60")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneCalc, HT64, "HT64")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneCalc, NU75, "NU75")->Unit(benchmark::kMicrosecond);

// The quiet equivalence analysis (as BATCH runs it) of the test fitted by INVERT 10.
void BM_Analyze(benchmark::State& state, const char* model) {
  Console console(std::make_unique<MemoryBackend>());
  DataSet fitted, ds;
  RunFlags flags, fittedFlags;
  ForwardSettings settings;
  ModelTable table;
  InvWork inv;
  makeTest(ds, flags, settings, table, console, model);
  NumericsScreen screen(console);
  ForwardContext fwd{ds, flags, settings, table, screen};
  FitContext fc{fwd, inv};
  console.LKILL(1);
  INVERT(fc, 10, 1.03f, 1.0f);
  console.LKILL(-1);
  flags.submitted = true;
  fitted = ds;
  fittedFlags = flags;
  for (auto _ : state) {
    ds = fitted;
    flags = fittedFlags;
    PARBND(fc);
    benchmark::DoNotOptimize(ds.paramLow);
  }
}
BENCHMARK_CAPTURE(BM_Analyze, TH35, "TH35")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analyze, NU75, "NU75")->Unit(benchmark::kMillisecond);

// Data set files for BATCH in a directory of their own, a console over it and the run state.
// The files are made once and put back from pristine copies before every run, so that each
// run starts from the same parameters.
struct BatchBench {
  std::filesystem::path dir;
  MemoryBackend* keys = nullptr;
  std::unique_ptr<Console> console;
  std::unique_ptr<RunState> rs;
  std::vector<std::string> files;  // the names made, without .VLD

  explicit BatchBench(const std::string& tag)
      : dir(std::filesystem::temp_directory_path() /
            ("veldo-bench-" + tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    auto backend = std::make_unique<MemoryBackend>();
    keys = backend.get();
    console = std::make_unique<Console>(
        std::move(backend), std::make_unique<FileSystem>(
                                FileSystem::mapEnvironment({{"VELDO_DRIVE_A", dir.string()},
                                                            {"HOME", dir.string()},
                                                            {"XDG_DATA_HOME", dir.string()},
                                                            {"XDG_CONFIG_HOME", dir.string()}})));
    rs = std::make_unique<RunState>(*console);
    rs->file.defaultDrive = 'A';
  }
  ~BatchBench() { std::filesystem::remove_all(dir); }

  // File NAME of count submitted data sets (named prefix1, prefix2, ...) of the models in
  // turn, chained from the file made (and still open) before it when chained.
  void makeFile(const std::string& name, bool chained, const std::vector<const char*>& models,
                int count, const std::string& prefix) {
    FileContext f = rs->fileContext();
    keys->type("Y");
    FixedText<16> file("A:" + name);
    OPNRFL(f, file, chained);
    keys->clearKeys();
    for (int k = 0; k < count; ++k) {
      makeTest(rs->dataSet, rs->flags, rs->forward, rs->modelTable, *console,
               models[static_cast<std::size_t>(k) % models.size()]);
      rs->dataSet.dataSetName.assign(prefix + std::to_string(k + 1));
      rs->flags.equivRequested = false;
      FixedText<8> n = rs->dataSet.dataSetName;
      FILEIO(f, n, FixedText<10>("SUBMIT"));
    }
    files.push_back(name);
  }

  // BATCH of the first file made, timed, once per iteration of the state.
  void run(benchmark::State& state) {
    // The pristine copies once every file is made: opening a chained file writes the chain
    // into the file before it.
    rs->file.fileOpen = false;
    for (const std::string& name : files)
      std::filesystem::copy_file(dir / (name + ".VLD"), dir / ("pristine-" + name),
                                 std::filesystem::copy_options::overwrite_existing);
    CommandRegistry registry;
    registerFitCommands(registry);
    const CommandHandler& batch = *registry.find("BATCH");
    for (auto _ : state) {
      state.PauseTiming();
      for (const std::string& name : files)
        std::filesystem::copy_file(dir / ("pristine-" + name), dir / (name + ".VLD"),
                                   std::filesystem::copy_options::overwrite_existing);
      keys->transcript.clear();
      console->clearScreen();
      rs->cmdOperand.fill(' ');
      rs->cmdFile.assign("A:" + files.front());
      state.ResumeTiming();
      batch(*rs);
    }
  }
};

// BATCH over one file of 20 submitted data sets (models as given, in turn).
void BM_Batch20(benchmark::State& state, std::vector<const char*> models) {
  BatchBench b("fit");
  b.makeFile("BENCH", false, models, 20, "SET");
  b.run(state);
}
BENCHMARK_CAPTURE(BM_Batch20, TH35, std::vector<const char*>{"TH35"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Batch20, Confined, std::vector<const char*>{"TH35", "HT60", "HT64"})
    ->Unit(benchmark::kMillisecond);

// BATCH over five chained files of 20 submitted data sets of the four models in turn.
void BM_Batch100Chained(benchmark::State& state, int threads) {
  BatchBench b("chain");
  b.rs->batchThreads = threads;
  // One thread means one: also for the derivatives and trials of an unconfined step.
  if (threads == 1) b.rs->inv.threads = 1;
  for (int f = 1; f <= 5; ++f)
    b.makeFile("CHAIN" + std::to_string(f), f > 1, {"TH35", "HT60", "HT64", "NU75"}, 20,
               "S" + std::to_string(f) + "_");
  b.run(state);
}
BENCHMARK_CAPTURE(BM_Batch100Chained, one_thread, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Batch100Chained, every_core, 0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
