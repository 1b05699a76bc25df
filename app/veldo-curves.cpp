// veldo-curves: tables of the dimensionless model functions, for type curves and checks.
//   veldo-curves NAME [key=value ...]  < arguments
// One argument per line on standard input; each is printed as "argument<TAB>value".

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/Hantush.h"
#include "model/LeakyWell.h"
#include "model/Neuman.h"
#include "model/PartialPenetration.h"
#include "model/WellFunction.h"

namespace {

using namespace veldo;

// The keys and defaults named here are set again in the code below: the keys in the allowed table
// of main, 0.5 for division in the HNTUSH branch, and 0,1 for pump and obs in screen(). A change
// to one needs the same change to the other.
constexpr const char* kUsage =
    "usage: veldo-curves NAME [key=value ...] < arguments\n"
    "       veldo-curves --help\n"
    "  reads one argument per line, prints argument<TAB>value (9 significant digits)\n"
    "  WELLF   u                Theis well function W(u)\n"
    "  WL      u   b=r/(2B)     leaky well function W(u, r/B)\n"
    "  HNTUSH  u   beta=B [division=0.5]\n"
    "                           Hantush (1960) function H(u, beta), leaky aquitard storage\n"
    "  PARTH   u   rb=r/B a=r*sqrt(Kz/Kr)/b [pump=d,l] [obs=d',l' | piezo=z]\n"
    "                           Hantush (1964) partial penetration, leaky aquifer\n"
    "  XNEU75  ts  sigma=S/Sy beta=(r/b)^2*Kz/Kr [pump=d,l] [obs=d',l' | piezo=z]\n"
    "                           Neuman (1975) unconfined aquifer, ts = T t/(S r^2)\n"
    "  depths d, l, d', l', z are fractions of the aquifer thickness below its top;\n"
    "  pump and obs default to the whole thickness (0,1)\n";

// Thrown while the command line is read, by the helpers below as well as by main, which catches it
// in one place, prints the text with the usage and returns 2. Bad lines on standard input do not
// go this way.
struct UsageError {
  std::string text;
};

// The whole text must be one finite number, with blanks allowed on both sides: " 1e-3\r" gives
// 0.001, while "", "1e-3x", "inf" and "nan" are refused. On failure out keeps its old value.
bool parseNumber(std::string_view text, double& out) {
  // strtod needs a text that ends in a null character, and a view need not have one: the view of
  // the first depth in "0.1,0.5" is followed by the comma, which would make the end test fail. The
  // copy ends where the view does.
  std::string s(text);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  if (start == s.size()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str() + start, &end);
  // An overflow such as 1e999 comes back from strtod as infinity, so the isfinite test refuses it
  // too.
  if (end == s.c_str() + start || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// The fallback serves only a key that was not given; without a fallback the key is required. A key
// given with a bad or empty value is an error even where a fallback exists.
double number(const std::map<std::string, std::string>& keys, const std::string& key,
              std::optional<double> fallback) {
  const auto it = keys.find(key);
  if (it == keys.end()) {
    if (!fallback) throw UsageError{"missing " + key + "="};
    return *fallback;
  }
  double v = 0.0;
  if (!parseNumber(it->second, v)) throw UsageError{"not a number: " + key + "=" + it->second};
  return v;
}

// "d,l" with 0 <= d <= l <= 1.
std::pair<double, double> screen(const std::map<std::string, std::string>& keys,
                                 const std::string& key) {
  const auto it = keys.find(key);
  if (it == keys.end()) return {0.0, 1.0};
  const std::string& v = it->second;
  const auto comma = v.find(',');
  double top = 0.0, bottom = 0.0;
  // The test for a missing comma must come first, because npos + 1 would wrap to 0 and read the
  // whole text as the bottom. With two commas, as in "0,0.5,1", the second part is "0.5,1", which
  // parseNumber refuses.
  if (comma == std::string::npos || !parseNumber(std::string_view(v).substr(0, comma), top) ||
      !parseNumber(std::string_view(v).substr(comma + 1), bottom))
    throw UsageError{key + "= needs two depths: " + key + "=top,bottom"};
  // Equal depths pass, so a screen of no length such as 0.3,0.3 gets through here.
  if (top < 0.0 || bottom > 1.0 || top > bottom)
    throw UsageError{key + "= needs 0 <= top <= bottom <= 1: " + key + "=" + v};
  return {top, bottom};
}

double depth(const std::map<std::string, std::string>& keys, const std::string& key) {
  const double z = number(keys, key, std::nullopt);
  if (z < 0.0 || z > 1.0) throw UsageError{key + "= needs a depth from 0 to 1"};
  return z;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string name = argv[1];
  // The name is taken in either case, so wellf finds WELLF; the keys must be in lower case as
  // listed.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A key outside the set of its function is refused, so a misspelt optional key cannot quietly
  // leave its default in force. A new function needs a row here and its own branch below, since
  // the last else takes every name but the first three.
  static const std::map<std::string, std::set<std::string>> allowed = {
      {"WELLF", {}},
      {"WL", {"b"}},
      {"HNTUSH", {"beta", "division"}},
      {"PARTH", {"rb", "a", "pump", "obs", "piezo"}},
      {"XNEU75", {"sigma", "beta", "pump", "obs", "piezo"}}};

  std::map<std::string, std::string> keys;
  // The functions stored in f hold references to the variables declared below it, so these stand
  // outside the try block: f is still called in the reading loop after that block has ended.
  std::function<double(double)> f;
  ModelHooks hooks;
  // Lines from the model go to standard error, which leaves only the table on standard output.
  hooks.printLine = [](std::string_view line) { std::cerr << line << '\n'; };
  PenetrationGeometry geo;
  NeumanCache neumanCache;  // the roots at one geometry serve every ts
  HantushInputs hantush;
  float b = 0.0f;
  try {
    const auto known = allowed.find(name);
    if (known == allowed.end()) throw UsageError{"unknown function: " + std::string(argv[1])};
    for (int i = 2; i < argc; ++i) {
      const std::string arg = argv[i];
      const auto eq = arg.find('=');
      if (eq == std::string::npos) throw UsageError{"expected key=value: " + arg};
      const std::string key = arg.substr(0, eq);
      if (!known->second.count(key)) throw UsageError{"unknown key for " + name + ": " + key};
      if (keys.count(key)) throw UsageError{"key given twice: " + key};
      keys[key] = arg.substr(eq + 1);
    }
    if (keys.count("obs") && keys.count("piezo")) throw UsageError{"give obs= or piezo=, not both"};

    if (name == "WELLF") {
      f = [](double u) { return WELLF(u); };
    } else if (name == "WL") {
      b = static_cast<float>(number(keys, "b", std::nullopt));
      // The argument is narrowed to float for the model, while the table prints the double that
      // was read.
      f = [&](double u) { return static_cast<double>(WL(static_cast<float>(u), b)); };
    } else if (name == "HNTUSH") {
      hantush.kernelBeta = static_cast<float>(number(keys, "beta", std::nullopt));
      hantush.divisionFactor = static_cast<float>(number(keys, "division", 0.5));
      f = [&](double u) { return static_cast<double>(HNTUSH(static_cast<float>(u), hantush)); };
    } else {
      const auto [d, l] = screen(keys, "pump");
      const bool piezo = keys.count("piezo") != 0;
      // With piezo= the screen is set to 0,0 and the depth is carried in z. PARTH then gets z as
      // both top and bottom, whereas XNEU75 gets the 0,0 screen and z in a field of its own.
      const auto [dObs, lObs] = piezo ? std::pair{0.0, 0.0} : screen(keys, "obs");
      const double z = piezo ? depth(keys, "piezo") : 0.0;
      if (name == "PARTH") {
        geo.leakBeta = static_cast<float>(number(keys, "rb", std::nullopt));
        geo.rAnisoOverB = static_cast<float>(number(keys, "a", std::nullopt));
        geo.pumpTopRel = static_cast<float>(d);
        geo.pumpBottomRel = static_cast<float>(l);
        geo.obsTopRel = static_cast<float>(piezo ? z : dObs);
        geo.obsBottomRel = static_cast<float>(piezo ? z : lObs);
        f = [&](double u) {
          return static_cast<double>(PARTH(static_cast<float>(u), geo, 0.001f));
        };
      } else {
        geo.nSigma = number(keys, "sigma", std::nullopt);
        geo.nBeta = number(keys, "beta", std::nullopt);
        if (geo.nSigma <= 0.0 || geo.nBeta <= 0.0)
          throw UsageError{"sigma and beta must be positive"};
        geo.nSqrtBeta = std::sqrt(geo.nBeta);
        geo.nPumpTop = d;
        geo.nPumpBottom = l;
        geo.nObsTop = dObs;
        geo.nObsBottom = lObs;
        geo.nPiezoDepth = z;
        // For XNEU75 a 0,0 screen is what piezo= sets, so the same values from obs= could not be
        // told apart from a piezometer at depth 0.
        if (!piezo && dObs == 0.0 && lObs == 0.0)
          throw UsageError{"obs=0,0 is no screen; use piezo=0"};
        f = [&](double ts) {
          return static_cast<double>(XNEU75(static_cast<float>(ts), geo, hooks, neumanCache));
        };
      }
    }
  } catch (const UsageError& e) {
    std::cerr << "veldo-curves: " << e.text << '\n' << kUsage;
    return 2;
  }

  int status = 0;
  std::string line;
  long lineNo = 0;
  while (std::getline(std::cin, line)) {
    ++lineNo;
    // Blank lines print nothing but have already been counted, so the line numbers in messages
    // match the input.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    double x = 0.0;
    if (!parseNumber(line, x)) {
      std::cerr << "veldo-curves: line " << lineNo << ": not a number: " << line << '\n';
      // A bad line does not end the run: the later lines are still computed, and the exit status
      // of 1 tells that a line was left out.
      status = 1;
      continue;
    }
    // Nine significant digits are enough to tell any two float values apart.
    std::printf("%.9g\t%.9g\n", x, f(x));
  }
  return status;
}
