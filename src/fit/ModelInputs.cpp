/*
 * Checks the test's rate, its radius and, for two model codes, the aquifer thickness, and turns
 * each one that fails into a label followed by its value as text. The first letter of the test
 * code picks only the label of the rate, not the check.
 */
#include "fit/ModelInputs.h"

#include <cmath>
#include <cstdio>

namespace veldo {

namespace {

constexpr float kUnknownFrom = 1.0e10f;  // values from here on are shown as NONE

std::string shown(float v) {
  // Tested first, so infinity also reads NOT A NUMBER; 1e10 itself gives NONE.
  if (!std::isfinite(v)) return "NOT A NUMBER";
  if (v >= kUnknownFrom) return "NONE";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

bool positive(float v) { return std::isfinite(v) && v > 0.0f && v < kUnknownFrom; }

}  // namespace

std::vector<std::string> undefinedModelInputs(const DataSet& ds) {
  std::vector<std::string> out;
  const char type = ds.testCode[0];
  const char* rate = type == 'D' ? "DRAWDOWN OF THE WELL" : type == 'S' ? "SLUG HEAD" : "FLOW RATE";
  if (!positive(ds.testRate)) out.push_back(std::string(rate) + " " + shown(ds.testRate));
  if (!positive(ds.obsRadius)) out.push_back("RADIUS " + shown(ds.obsRadius));
  const bool partial = ds.model.modelCode.view() == "HT64" || ds.model.modelCode.view() == "NU75";
  if (partial && !(std::isfinite(ds.aquiferThickness) && ds.aquiferThickness < kUnknownFrom))
    out.push_back("AQUIFER THICKNESS " + shown(ds.aquiferThickness));
  return out;
}

}  // namespace veldo
