#pragma once
// Small helpers for the text lines of the plots.

#include <span>
#include <string>
#include <string_view>

#include "plot/NumberText.h"
#include "text/TextUtil.h"

namespace veldo::plottext {

// Length of s without trailing blanks.
inline int trimmedLength(std::string_view s) {
  return lastNonBlank(std::span<const char>(s.data(), s.size()), static_cast<int>(s.size()));
}

// Writes s into line at 0-based column col, growing the line with blanks as needed.
inline void putAt(std::string& line, std::size_t col, std::string_view s) {
  if (line.size() < col + s.size()) line.resize(col + s.size(), ' ');
  line.replace(col, s.size(), s);
}

// A value as the plate writes it: about 3 significant digits in at most 8 columns.
inline std::string value3(float v) {
  int digits = 3;
  return GFORMT(v, digits, 8);
}

}  // namespace veldo::plottext
