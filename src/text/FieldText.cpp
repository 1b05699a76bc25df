/*
 * Turns numbers into field texts of an exact width and trims trailing characters. Reals go through
 * their shortest decimal form, then get an exponent, plain decimals or the word NONE by size, and
 * are finally justified.
 */
#include "text/FieldText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace veldo {

namespace {

// The shortest decimal that reads back as this single-precision value, as a double: the
// value as the user sees it, so that 0.005 is written 0.005 and not 0.0049999999.
double asDecimal(float value) {
  char buf[64];
  // One byte of the buffer is held back for the terminator that strtod needs.
  const auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

std::string justified(std::string text, int width, FieldAlign align) {
  if (width <= 0) return {};
  if (static_cast<int>(text.size()) > width) text.resize(width);
  const int lead = width - static_cast<int>(text.size());
  // An odd blank goes to the left when centring: three spare columns split into 2 and 1. Text that
  // is too long loses its right end.
  const int left = align == FieldAlign::Centre ? lead - lead / 2 : lead;
  return std::string(left, ' ') + text + std::string(lead - left, ' ');
}

}  // namespace

std::string FPNTXT(float value, int width, FieldAlign align) {
  const double v = asDecimal(value);
  const double a = std::fabs(v);
  char buf[400];
  std::string s;
  if (a > 0 && a < 0.00099) {
    std::snprintf(buf, sizeof buf, "%.4E", v);
    s = buf;
    for (const char* e : {"E-0", "E+0"}) {
      const auto p = s.find(e);
      if (p != std::string::npos) s.erase(p + 2, 1);
    }
    // Drops mantissa digits, without rounding, until the text fits: 0.0005 is "5.0000E-4" and
    // becomes "5.00E-4" in width 7. Five removals take the four decimals and the point.
    for (int removed = 0; removed < 5 && static_cast<int>(s.size()) > width; ++removed) {
      const auto e = s.find('E');
      if (e == std::string::npos || e == 0) break;
      s.erase(e - 1, 1);
    }
  } else if (value < kNoneShownReal) {
    std::snprintf(buf, sizeof buf, a < 0.01 ? "%.10f" : "%.4f", v);
    s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  } else {
    s = "NONE";
  }
  return justified(s, width, align);
}

std::string INTTXT(int ivalue, int width) {
  std::string s = ivalue >= kNoneShownInt ? std::string("NONE") : std::to_string(ivalue);
  if (width <= 0) return {};
  // Too long a number loses its leading characters, so 1234 in width 3 gives "234".
  if (static_cast<int>(s.size()) > width) s.erase(0, s.size() - width);
  return std::string(width - s.size(), ' ') + s;
}

int NTRAIL(std::span<char> str, char ch) {
  int n = static_cast<int>(str.size());
  while (n > 0 && str[n - 1] == ch) str[--n] = ' ';
  return n;
}

}  // namespace veldo
