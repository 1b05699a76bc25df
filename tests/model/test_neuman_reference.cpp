// The unconfined model against a reviewed golden file of its values and fits
// (tests/model/reference/neuman_values.txt). Changes to the speed of the root search and
// the series may move the last bits of the single-precision values; they must not move
// model values by more than 1e-6 relative, nor fitted parameters and errors by more than
// 1e-5 relative.
//
// The golden file was written by the program as it stood before those changes were made
// (VELDO_WRITE_NEUMAN_REFERENCE=path ./test_model --gtest_filter='NeumanReference.*').
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fit/InvWork.h"
#include "fit/Inversion.h"
#include "model/Neuman.h"
#include "test_calc_support.h"

namespace veldo {
namespace {

// Geometries: sigma, beta, pump top d, pump bottom l, obs top d', obs bottom l', piezometer z.
struct Geometry {
  const char* name;
  double sigma, beta, d, l, dObs, lObs, z;
};

constexpr Geometry kGeometries[] = {
    {"full", 0.01, 0.1, 0.0, 1.0, 0.0, 1.0, 0.0},
    {"mid_screen", 0.01, 0.1, 0.0, 1.0, 0.3, 0.7, 0.0},
    {"partial_pump_mid_piezometer", 0.01, 0.1, 0.0, 0.5, 0.0, 0.0, 0.5},
    {"partial_pump_low_piezometer", 0.001, 1.0, 0.2, 0.8, 0.0, 0.0, 0.9},
    {"partial_both_small_beta", 0.1, 0.001, 0.1, 0.4, 0.5, 0.9, 0.0},
    {"deep_pump_large_beta", 0.05, 5.0, 0.5, 1.0, 0.0, 0.3, 0.0},
    {"pump_top_piezometer_shallow", 0.02, 0.3, 0.0, 0.25, 0.0, 0.0, 0.2},
};

PenetrationGeometry geometryOf(const Geometry& c) {
  PenetrationGeometry g;
  g.nSigma = c.sigma;
  g.nBeta = c.beta;
  g.nSqrtBeta = std::sqrt(c.beta);
  g.nPumpTop = c.d;
  g.nPumpBottom = c.l;
  g.nObsTop = c.dObs;
  g.nObsBottom = c.lObs;
  g.nPiezoDepth = c.z;
  return g;
}

// The model values: every geometry at ts = 10^(k/2), k = -4..10.
void modelValues(std::map<std::string, double>& out) {
  const ModelHooks hooks;
  for (const Geometry& c : kGeometries) {
    const PenetrationGeometry g = geometryOf(c);
    for (int k = -4; k <= 10; ++k) {
      const float ts = static_cast<float>(std::pow(10.0, k / 2.0));
      char key[96];
      std::snprintf(key, sizeof key, "value %s %d", c.name, k);
      out[key] = XNEU75(ts, g, hooks);
    }
  }
}

// A 60-point unconfined test made by the model from known parameters, disturbed by a few
// percent, the fit starting a factor 2 to 3 away (as the benchmarks' test).
void makeFitTest(testing::CalcFixture& f, bool piezometer, bool variable) {
  DataSet& ds = f.ds;
  ds = DataSet{};
  ds.model.modelCode.assign("NU75");
  ds.testCode.assign(piezometer ? "FUPN" : "FUON");
  if (variable) ds.testCode[0] = 'V';
  ds.model.nParams = 4;
  ds.obsRadius = 30.0f;
  ds.testRate = 0.01f;
  ds.aquiferThickness = 40.0f;
  ds.pumpScreenTop = 0.0f, ds.pumpScreenBottom = piezometer ? 20.0f : 25.0f;
  ds.obsScreenTop = piezometer ? 20.0f : 10.0f, ds.obsScreenBottom = 20.0f;
  const float truth[] = {1e-4f, 1e-2f, 0.1f, 0.5f};
  for (int i = 0; i < 4; ++i) ds.model.param[i] = truth[i];
  ds.nPoints = ds.nPointsTotal = 60;
  for (int i = 0; i < 60; ++i)
    ds.obsTime[i] = std::pow(10.0f, 5.0f * static_cast<float>(i) / 59.0f);
  ds.nFlow = ds.nFlowTotal = 3;
  const float times[] = {300.0f, 3000.0f, 30000.0f};
  const float rates[] = {0.015f, 0.02f, 0.012f};
  for (int j = 0; j < 3; ++j) ds.flowTime[j] = times[j], ds.flowRate[j] = rates[j];
  f.calc();
  for (int i = 0; i < 60; ++i)
    ds.obsDrawdown[i] =
        ds.calcDrawdown[i] * (1.0f + 0.03f * std::sin(2.7f * static_cast<float>(i)));
  const float away[] = {3.0f, 0.4f, 2.0f, 0.5f};
  for (int i = 0; i < 4; ++i) ds.model.param[i] = truth[i] * away[i];
  f.flags.modelComputed = false;
}

struct FitCase {
  const char* name;
  bool piezometer, variable;
};
constexpr FitCase kFits[] = {
    {"screen", false, false}, {"mid_piezometer", true, false}, {"screen_variable", false, true}};

// The curve at the starting parameters, then INVERT 10 from there: parameters and error.
void fitValues(std::map<std::string, double>& out) {
  for (const FitCase& c : kFits) {
    testing::CalcFixture f;
    makeFitTest(f, c.piezometer, c.variable);
    f.calc();
    for (int i = 0; i < 60; i += 7)
      out["curve " + std::string(c.name) + " " + std::to_string(i)] = f.ds.calcDrawdown[i];
    f.flags.modelComputed = false;
    ForwardContext fwd = f.context();
    InvWork inv;
    FitContext fc{fwd, inv};
    f.console->LKILL(1);
    const int iterations = INVERT(fc, 10, 1.03f, 1.0f);
    f.console->LKILL(-1);
    const std::string key = "fit " + std::string(c.name);
    out[key + " iterations"] = iterations;
    for (int p = 0; p < 4; ++p) out[key + " param" + std::to_string(p + 1)] = f.ds.model.param[p];
    out[key + " fitError"] = f.ds.fitError;
    out[key + " fitErrorPercent"] = f.ds.fitErrorPercent;
  }
}

std::string goldenPath() {
  return std::string(VELDO_SOURCE_DIR) + "/tests/model/reference/neuman_values.txt";
}

std::map<std::string, double> readGolden() {
  std::map<std::string, double> golden;
  std::ifstream in(goldenPath());
  std::string line;
  while (std::getline(in, line)) {
    const auto cut = line.rfind(' ');
    if (line.empty() || line[0] == '#' || cut == std::string::npos) continue;
    golden[line.substr(0, cut)] = std::strtod(line.c_str() + cut + 1, nullptr);
  }
  return golden;
}

// Writes the values instead of checking them when asked to (for making the golden file).
bool writeIfAsked(const std::map<std::string, double>& values) {
  const char* path = std::getenv("VELDO_WRITE_NEUMAN_REFERENCE");
  if (!path) return false;
  std::ofstream out(path, std::ios::app);
  for (const auto& [key, v] : values) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.9g", v);
    out << key << buf << '\n';
  }
  return true;
}

void expectClose(const std::map<std::string, double>& values, double relTol) {
  const auto golden = readGolden();
  ASSERT_FALSE(golden.empty()) << goldenPath();
  for (const auto& [key, v] : values) {
    const auto it = golden.find(key);
    ASSERT_NE(it, golden.end()) << key;
    const double want = it->second;
    EXPECT_LE(std::fabs(v - want), relTol * std::fabs(want)) << key << ": " << v << " vs " << want;
  }
}

TEST(NeumanReference, ModelValuesStayWithinAMillionth) {
  std::map<std::string, double> values;
  modelValues(values);
  if (writeIfAsked(values)) GTEST_SKIP() << "written";
  expectClose(values, 1.0e-6);
}

TEST(NeumanReference, FitsStayWithinTenMillionths) {
  std::map<std::string, double> values;
  fitValues(values);
  if (writeIfAsked(values)) GTEST_SKIP() << "written";
  // The curves are model values too.
  std::map<std::string, double> curves, fits;
  for (const auto& [key, v] : values) (key.rfind("curve", 0) == 0 ? curves : fits)[key] = v;
  expectClose(curves, 1.0e-6);
  expectClose(fits, 1.0e-5);
}

}  // namespace
}  // namespace veldo
