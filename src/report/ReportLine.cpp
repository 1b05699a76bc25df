/*
 * Fills and edits the fixed line buffer in place and passes it to the listing.
 */
#include "report/ReportLine.h"

#include "data/Units.h"
#include "text/Words.h"

namespace veldo {

ReportLine& ReportLine::put(int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    // Tested per character, so text may overhang either edge: "ABC" at column 79 keeps "AB".
    if (c >= 1 && c <= kWidth) buf[static_cast<std::size_t>(c - 1)] = text[i];
  }
  return *this;
}

int ReportLine::replace(std::string_view pat, std::string_view rep) {
  return IRPLPT(chars(), pat, rep);
}

int ReportLine::find(std::string_view pat) const { return IFNDPT(view(), pat); }

void ReportLine::tidyUnits() { FXUNIT(chars()); }

void ReportLine::write(ListingContext& out, int length) {
  // The view points into the buffer, so it must be written before the buffer is blanked.
  SOPOUT(out, view(), length);
  clear();
}

}  // namespace veldo
