#include "plot/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace veldo {

std::int16_t JSIG(float v) {
  const float a = std::fabs(v);
  if (a == 0.0f) return -1;
  // The whole-number test truncates a + 1e-5; beyond the integer range a float is whole.
  if (a >= 2.0e9f || static_cast<float>(static_cast<long>(a + 1.0e-5f)) == a) return -1;
  if (a >= 100.0f) return 0;
  if (a >= 10.0f) return 1;
  if (a >= 1.0f) return 2;
  return 3;
}

namespace {

// Fixed notation as a Fortran F edit descriptor writes it: `decimals` decimals, the point
// always written (also for zero decimals), right-justified in `width` columns, and
// asterisks when it does not fit.
std::string fortranFixed(double v, int decimals, int width) {
  char buf[512];
  std::snprintf(buf, sizeof buf, decimals == 0 ? "%#.*f" : "%.*f", decimals, v);
  std::string s = buf;
  if (s == "-0" || (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos))
    s.erase(0, 1);  // no sign for a value that prints as zero
  if (static_cast<int>(s.size()) > width) return std::string(width, '*');
  return std::string(width - s.size(), ' ') + s;
}

// The scientific form of a 1P E15.8 edit descriptor: one digit before the point,
// 8 decimals, a signed two-digit exponent.
std::string fortranScientific(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.8E", v);
  std::string s = buf;  // d.ddddddddE+xx
  return std::string(s.size() < 15 ? 15 - s.size() : 0, ' ') + s;
}

}  // namespace

std::string MAKNUM(float v, int& n) {
  const bool dropPoint = n < 0;
  n = std::min(n, 9);
  const std::string field = "  " + fortranFixed(v, std::max(n, 0), 48);
  const auto first = field.find_first_not_of(' ');
  std::string word = field.substr(first, field.find(' ', first) - first);
  if (dropPoint && !word.empty() && word.back() == '.') word.pop_back();
  n = static_cast<int>(word.size());
  return word;
}

std::string GFORMT(float x, int& digits, int width) {
  if (x < 0.0f) ++digits;
  for (int attempt = 0; attempt < 40; ++attempt) {
    const float xr = x * (1.0f + 0.5f * std::pow(10.0f, static_cast<float>(-digits)));
    const float axr = std::fabs(xr);
    bool exponent = xr != 0.0f && axr < 1.0e-9f;
    if (!exponent && std::isfinite(xr)) {
      const std::string f40 = fortranFixed(xr, 18, 40);
      if (f40[0] == '*') {
        exponent = true;
      } else {
        const int f = static_cast<int>(f40.find_first_not_of(' ')) + 1;  // 1-based
        const int d = static_cast<int>(f40.find('.')) + 1;
        if (xr == 0.0f || axr >= 1.0f) {
          const int e = digits + f;
          if (e < d - 2) {
            exponent = true;
          } else if (e < d) {
            digits += d - e;
            continue;
          } else {
            std::string out = f40.substr(f - 1, e - f + 1);
            digits = static_cast<int>(out.size());
            return out;
          }
        } else {
          const auto point = f40.find('.');
          const auto nz = f40.find_first_not_of('0', point + 1);
          const int g = nz == std::string::npos ? 18 : static_cast<int>(nz - point);
          std::string out =
              xr > 0.0f ? f40.substr(point, g + digits) : "-" + f40.substr(point, g + digits - 1);
          if (static_cast<int>(out.size()) <= digits + 4) {
            digits = static_cast<int>(out.size());
            return out;
          }
          exponent = true;
        }
      }
    }
    // Exponent form.
    (void)width;  // the caller's field is blank before the text is placed in it
    if (!std::isfinite(xr)) {
      std::string out = xr != xr ? "NaN" : (xr > 0 ? "Inf" : "-Inf");
      digits = static_cast<int>(out.size());
      return out;
    }
    const std::string e15 = fortranScientific(xr);
    if (xr < 0.0f) --digits;
    const auto m0 = e15.find_first_not_of(' ');
    const auto epos = e15.find('E');
    std::string mant =
        e15.substr(m0, std::min<std::size_t>(xr > 0 ? digits + 1 : digits + 2, epos - m0));
    std::string ex = e15.substr(epos);  // E+05, E-05, E+15
    if (ex.compare(0, 3, "E+0") == 0)
      ex = "E" + ex.substr(3);
    else if (ex.compare(0, 3, "E-0") == 0)
      ex = "E-" + ex.substr(3);
    std::string out = mant + ex;
    digits = static_cast<int>(out.size());
    return out;
  }
  digits = 1;
  return "0";
}

}  // namespace veldo
