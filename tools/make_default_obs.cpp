// Prints the source of the built-in data set's observations: the program's own HT60 curve
// for the built-in parameters at 58 times spaced evenly in logarithm from 6.37 to 1485
// minutes (times to 4, drawdowns to 3 significant digits).
//
//   veldo-default-obs > src/data/DefaultObservations.cpp

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ToolConsole.h"
#include "data/DataSetOps.h"
#include "data/DefaultObservations.h"
#include "model/Calc.h"

namespace {

// A float literal of the value with the given significant digits ("102.0f", "0.563f").
std::string literal(double v, int digits) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  std::string s = buf;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s + "f";
}

double roundTo(double v, int digits) {
  if (v == 0) return 0;
  double scale =
      std::pow(10.0, digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
  return std::round(v * scale) / scale;
}

}  // namespace

int main() {
  using namespace veldo;
  tools::ToolConsole tc(std::filesystem::temp_directory_path());
  DataSet ds = makeDefaultDataSet();
  RunFlags flags;
  ForwardSettings settings;
  ModelTable table;
  const double t0 = 6.37, t1 = 1485.0;
  for (int i = 0; i < kDefaultPoints; ++i) {
    double t = std::exp(std::log(t0) + i * (std::log(t1) - std::log(t0)) / (kDefaultPoints - 1));
    ds.obsTime[static_cast<std::size_t>(i)] = static_cast<float>(roundTo(t, 4));
    ds.obsDrawdown[static_cast<std::size_t>(i)] = 1.0f;
  }
  NumericsObserver quiet;  // nothing to show and nobody to stop it
  ForwardContext ctx{ds, flags, settings, table, quiet};
  CALC(ctx);
  if (!flags.modelComputed) {
    std::fprintf(stderr, "veldo-default-obs: the forward calculation did not complete\n");
    return 1;
  }
  std::printf(
      "// The 58 observations of the built-in data set \"DEFAULT\": the program's own HT60 model\n"
      "// curve for the built-in parameters (S 3.9e-5, T 2170 cuft/ft/day, beta 2.5, r 1400 ft,\n"
      "// Q 750 gal/min) at 58 times spaced evenly in logarithm from 6.37 to 1485 minutes; times\n"
      "// to 4 and drawdowns (feet) to 3 significant digits. Made by tools/make_default_obs.cpp\n"
      "// (veldo-default-obs) and kept as data.\n\n"
      "#include \"data/DefaultObservations.h\"\n\n"
      "namespace veldo {\n\n"
      "const std::array<DefaultObservation, kDefaultPoints> kDefaultObservations{{\n");
  for (int i = 0; i < kDefaultPoints; ++i) {
    auto k = static_cast<std::size_t>(i);
    std::printf("    {%s, %s},\n", literal(ds.obsTime[k], 4).c_str(),
                literal(roundTo(ds.calcDrawdown[k], 3), 3).c_str());
  }
  std::printf("}};\n\n}  // namespace veldo\n");
  return 0;
}
