/*
 * Formats numbers for fixed report columns with snprintf, then pads on the left or fills with
 * asterisks, so the result is exactly w characters, or empty when w is not positive.
 */
#include "report/NumberForms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace veldo {

namespace {

std::string fitted(std::string s, int w) {
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

}  // namespace

std::string fixedForm(double value, int w, int d) {
  if (w <= 0) return {};
  if (!std::isfinite(value) || std::fabs(value) >= 1e30)
    return std::string(static_cast<std::size_t>(w), '*');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", d, value);
  std::string s = buf;
  // A value that rounds to zero prints without a sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  // With w 4 and d 3, 0.125 prints as "0.125", one too long, and becomes ".125"; -0.125 would
  // still need five columns and turns into asterisks.
  if (static_cast<int>(s.size()) > w) {
    if (s.rfind("0.", 0) == 0)
      s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
      s.erase(1, 1);
  }
  return fitted(s, w);
}

std::string exponentForm(double value, int w, int d) {
  if (w <= 0) return {};
  if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(w), '*');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", d, value);
  std::string s = buf;
  // Negative zero would otherwise print as -0.000E+00.
  if (s[0] == '-' && std::strtod(buf, nullptr) == 0.0) s.erase(0, 1);
  return fitted(s, w);
}

}  // namespace veldo
