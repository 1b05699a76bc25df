// The running error line: one line per data set with the percent error of every step, and
// the text of one value on it.

#include <cmath>
#include <cstdio>

#include "fit/Inversion.h"

namespace veldo {

// Fortran's Ew.d: "0.12E+06", leading zero before the point, at least two exponent digits.
static std::string fortranE(float value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  double v = value, mant = 0.0;
  int exp10 = 0;
  if (v != 0.0) {
    exp10 = static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1;
    mant = v / std::pow(10.0, exp10);
    // Rounding may carry the mantissa to 1.0.
    const double scale = std::pow(10.0, decimals);
    if (std::round(std::fabs(mant) * scale) >= scale) {
      ++exp10;
      mant = v / std::pow(10.0, exp10);
    }
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(mant));
  std::string m = buf;
  if (m.rfind("0.", 0) == 0) m.erase(0, 1);  // ".12"
  char ebuf[16];
  std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
  std::string text = (v < 0 ? "-" : "") + std::string("0") + m + ebuf;
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string errorText(float percent) {
  std::string s;
  if (percent <= 99999.0f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.1f", percent);
    s = buf;
    if (s.size() > 7) s = std::string(7, '*');
  } else {
    s = fortranE(percent, 9, 2);
  }
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return " ";
  return s.substr(first == 0 ? 0 : first - 1);
}

void ERROUT(FitContext& fc, const FixedText<8>& name, int k) {
  if (k <= 0)
    fc.observer().errorLineStarted(name.trimmed());
  else
    fc.observer().errorLineValue(fc.ds().fitErrorPercent);
}

}  // namespace veldo
