// Makes the sample data set file KELDAR.VLD from the published tests (data/tests/*.txt)
// through the program's own routines: each test is read as a text data set and stored with
// SAVE. Two kinds of test that no published data here cover are made with the program's
// forward model and say so in their description: an HT60 test (the built-in data set's
// curve) and a recovery test.
//
//   veldo-make-keldar <output KELDAR.VLD> <test.txt>...

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ToolConsole.h"
#include "data/DataSetFileIO.h"
#include "data/DataSetOps.h"
#include "data/DataSetText.h"
#include "dialogs/FileNamePrompt.h"
#include "forms/InputState.h"
#include "model/Calc.h"

namespace {

using namespace veldo;

// Starting parameters from the published interpretations, in each test's own units:
// S, T, then beta (HT60), r/B (HT64) or Sy (NU75), then sqrt(Kz/Kr).
struct Start {
  const char* name;
  float s, t, third, aniso;
};
constexpr Start kStarts[] = {
    {"OUDEKOR", 1.6e-4f, 392.0f, 0, 0},         // Theis, m2/d (Kruseman & de Ridder)
    {"GRANDJCT", 4.1e-5f, 1.18e-5f, 0, 0},      // Jacob and Lohman, m2/s
    {"KDRSTEP", 9.6e-4f, 102.0f, 0, 0},         // Theis with superposition, m2/d
    {"DALEM90", 1.9e-3f, 1731.0f, 0.1f, 1.0f},  // leaky, r/L = 0.1, isotropic
    // Neuman: beta = (Kz/Kr)(r/b)^2 = 0.01 with r 90 m, b 21 m.
    {"VENNEBUL", 5.2e-4f, 1447.0f, 0.0049f, 0.0233f},
};

double roundTo(double v, int digits) {
  if (v == 0 || !std::isfinite(v)) return v;
  double scale =
      std::pow(10.0, digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
  return std::round(v * scale) / scale;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "veldo-make-keldar: %s\n", what.c_str());
  return 1;
}

bool computeCurve(DataSet& ds) {
  RunFlags flags;
  ForwardSettings settings;
  ModelTable table;
  NumericsObserver quiet;  // nothing to show and nobody to stop it
  ForwardContext fc{ds, flags, settings, table, quiet};
  CALC(fc);
  return flags.modelComputed;
}

// A recovery test made with the forward model: the Oude Korendijk aquifer (Theis, S 1.6e-4,
// T 392 m2/d) observed at 30 m for 600 minutes after 830 minutes of pumping 788 m3/d.
bool recoveryTest(const DataSet& like, DataSet& ds) {
  ds = like;
  ds.dataSetName.assign("OUDEREC");
  ds.testCode.assign("FCPR");
  ds.model.modelCode.assign("TH35");
  ds.model.nParams = 2;
  ds.model.param.fill(0);
  ds.model.param[0] = 1.6e-4f;
  ds.model.param[1] = 392.0f;
  ds.pumpDuration = 830;
  ds.client.assign("VELDO sample, not measured");
  ds.location.assign("Oude Korendijk (as if)");
  ds.project.assign("Made with the TH35 model");
  const int n = 30;
  ds.nPoints = ds.nPointsTotal = n;
  ds.nFlow = ds.nFlowTotal = 0;
  for (int i = 0; i < n; ++i) {
    double t = std::exp(std::log(0.2) + i * (std::log(600.0) - std::log(0.2)) / (n - 1));
    ds.obsTime[static_cast<std::size_t>(i)] = static_cast<float>(roundTo(t, 3));
    ds.obsDrawdown[static_cast<std::size_t>(i)] = 1.0f;
  }
  if (!computeCurve(ds)) return false;
  for (int i = 0; i < n; ++i) {
    auto k = static_cast<std::size_t>(i);
    ds.obsDrawdown[k] = static_cast<float>(roundTo(ds.calcDrawdown[k], 3));
    ds.calcDrawdown[k] = 0;
    if (!(ds.obsDrawdown[k] > 0)) return false;
  }
  ds.fitError = ds.fitErrorPercent = 0;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: veldo-make-keldar <KELDAR.VLD> <test.txt>...");
  const std::filesystem::path out = argv[1];
  std::vector<std::filesystem::path> inputs(argv + 2, argv + argc);
  std::sort(inputs.begin(), inputs.end());
  std::error_code ec;
  std::filesystem::create_directories(out.parent_path(), ec);
  const std::filesystem::path fresh = out.parent_path() / "KELDAR.NEW";
  std::filesystem::remove(fresh, ec);

  tools::ToolConsole tc(out.parent_path());
  Console& console = *tc.console;
  Keyboard kb(console);
  DataSet ds;
  RunFlags flags;
  DataSetFile file;
  StatementFileNamePrompt prompt(kb, file.defaultDrive);
  FileContext ctx{ds, flags, file, console, prompt};

  tc.keys->type("Y");  // create the file
  FixedText<16> name("O:KELDAR.NEW");
  OPNRFL(ctx, name, false);
  if (!file.fileOpen) return fail("cannot create " + fresh.string());

  auto store = [&](const DataSet& d) {
    ds = d;
    flags = RunFlags{};
    const int before = file.dirCount;
    FixedText<8> n = ds.dataSetName;
    FILEIO(ctx, n, FixedText<10>("SAVE"));
    return file.dirCount == before + 1 && tc.keys->transcript.find("ERROR") == std::string::npos;
  };

  DataSet oudeKorendijk;
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read " + path.string());
    DataSet d;
    RunFlags f;
    TextReadResult r = readDataSetText(in, makeDefaultDataSet(), d, f);
    if (!r.ok) return fail(path.string() + ":" + std::to_string(r.line) + ": " + r.error);
    const Start* start = nullptr;
    for (const Start& s : kStarts)
      if (d.dataSetName == s.name) start = &s;
    if (!start)
      return fail(path.string() + ": no starting parameters for " + d.dataSetName.trimmed());
    d.model.param.fill(0);
    d.model.param[0] = start->s;
    d.model.param[1] = start->t;
    d.model.param[2] = start->third;
    d.model.param[3] = start->aniso;
    d.model.nParams = kModels[static_cast<std::size_t>(modelNumber(d.model.modelCode) - 1)].nParams;
    if (!store(d)) return fail("cannot store " + d.dataSetName.trimmed());
    if (d.dataSetName == "OUDEKOR") oudeKorendijk = d;
  }

  // An HT60 test: no published one is at hand, so the built-in data set's model curve.
  DataSet pixley = makeDefaultDataSet();
  pixley.dataSetName.assign("PIXLEY");
  pixley.project.assign("Made with the HT60 model");
  if (!store(pixley)) return fail("cannot store PIXLEY");

  if (oudeKorendijk.dataSetName == "OUDEKOR") {
    DataSet rec;
    if (!recoveryTest(oudeKorendijk, rec)) return fail("the recovery curve could not be computed");
    if (!store(rec)) return fail("cannot store OUDEREC");
  }

  const int count = file.dirCount;
  file.unit.close();
  file.fileOpen = false;
  std::filesystem::rename(fresh, out, ec);
  if (ec) return fail("cannot rename " + fresh.string() + " to " + out.string());
  std::printf("veldo-make-keldar: %d data sets in %s\n", count, out.string().c_str());
  return 0;
}
