#pragma once
// The 80-column line buffer in which the report sections build their lines. Columns count
// from 1; text put past column 80 is lost.

#include <span>
#include <string_view>

#include "report/Listing.h"
#include "text/FixedText.h"

namespace veldo {

class ReportLine {
 public:
  static constexpr int kWidth = 80;

  // Puts text at column col (1-based), overwriting what stands there.
  ReportLine& put(int col, std::string_view text);
  // Replaces every pat by rep, shifting the rest of the line; returns the count.
  int replace(std::string_view pat, std::string_view rep);
  // Position (1-based) of the first pat, 0 if none.
  int find(std::string_view pat) const;
  // Removes the blanks left before "/" and ")".
  void tidyUnits();
  void clear() { buf.fill(' '); }
  std::string_view view() const { return buf.view(); }
  std::span<char> chars() { return std::span<char>(buf.c); }

  // Hands the line to the listing with this length, then blanks it.
  void write(ListingContext& out, int length);

  FixedText<kWidth> buf;
};

// An empty line: the blank buffer written with length 1.
inline void writeEmptyLine(ListingContext& out) { SOPOUT(out, " ", 1); }

}  // namespace veldo
