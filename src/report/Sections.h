#pragma once
// The report sections. Each writes its block of lines to a listing the caller has opened
// with SOPINT and closes with SOPTRM. Lines are built in an 80-column buffer whose columns
// count from 1; unit names take the places of "#" and "$" (see data/Units.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "data/DataSet.h"
#include "data/RunFlags.h"
#include "report/Listing.h"
#include "text/FixedText.h"

namespace veldo {

struct ReportContext {
  ListingContext& listing;
  DataSet& ds;      // INFOUT cleans the description texts in place
  RunFlags& flags;  // modelComputed, resolutionValid, equivalenceValid; MODOUT refreshes modelValid
};

// Test description: name, texts, well geometry, test values, fitting error.
void INFOUT(ReportContext& ctx);
// Model name and parameters with their FIXED/FREE marks.
void MODOUT(ReportContext& ctx);
// Data table of points 1..nPoints (the caller has made every point active).
// timeTitle 10, timeHeading 10, dataTitle 22 characters (the first 20 are printed).
void DATOUT(ReportContext& ctx, std::string_view timeTitle, std::string_view timeHeading,
            std::string_view dataTitle);
// The four heading lines of the data table; line is the caller's buffer, left blank.
void DAHEAD(ReportContext& ctx, std::string_view timeTitle, std::string_view timeHeading,
            FixedText<80>& line, std::string_view dataTitle);
// The data table's number form: value into text (15 characters), returns how many of its
// leading characters to print (8 to 12).
std::int16_t FMTFN(FixedText<15>& text, float value);
// Parameter bounds from the equivalence analysis.
void PRBOUT(ReportContext& ctx);
// Equivalent models with their errors (or the NOT ANALYZED line).
void EQMOUT(ReportContext& ctx);
// The parameter resolution matrix (or the NOT AVAILABLE line).
void RESOUT(ReportContext& ctx);

// The titles that SHOW DATA and PRINTER hand to DATOUT, with their units filled in.
struct DataTitles {
  std::string timeTitle;    // "   TIME   "
  std::string timeHeading;  // "  (min)   "
  std::string dataTitle;    // "DRAWDOWN (feet)       ", "FLOW RATE (gal/min)   ", ...
};
DataTitles dataTableTitles(const DataSet& ds);

// The data table of every point, masked ones included, in time order, with the titles of
// dataTableTitles. The data set itself is left as it is (the table is made from a copy in
// which every point is active).
void allPointsTable(ReportContext& ctx);

// The whole printed report: INFOUT, MODOUT, PRBOUT and EQMOUT when the equivalence results
// are current, the data table of every point, RESOUT. The caller opens and closes the listing.
void fullReport(ReportContext& ctx);

}  // namespace veldo
