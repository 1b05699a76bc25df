// The report sections. Columns in the comments count from 1, as the buffer does.

#include "report/Sections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "data/DataSetOps.h"
#include "data/Units.h"
#include "report/NumberForms.h"
#include "report/ReportLine.h"

namespace veldo {

namespace {

// Default number of columns written from the 80-column buffer. The data table writes 75, and some
// lines pass a smaller length to cut off their right-hand part.
constexpr int kLineLength = 78;

std::string_view lengthName(int code) { return unitName(UnitTable::Length, code); }
std::string_view timeName(int code) { return unitName(UnitTable::Time, code); }
std::string_view volumeName(int code) { return unitName(UnitTable::Volume, code); }
std::string_view areaName(int code) { return unitName(UnitTable::Area, code); }

// Parameters a section may list: a count read from a damaged file stays inside the arrays.
int paramCount(const DataSet& ds) { return std::clamp<int>(ds.model.nParams, 0, kMaxModelParams); }

// Works in place and puts one blank for each byte outside 32 to 126, so the length and columns of
// a text do not change. The cast makes bytes from 128 up compare as 128 to 255 whether or not char
// is signed.
void cleanText(std::span<char> text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = ' ';
  }
}

// The transmissivity unit into line: either the area name for "#" (m or feet for both
// volume and length) or, for the pattern "<blank>#", the volume name, "/" and the length
// name; then "$" becomes the time name.
void putTransmissivityUnit(ReportLine& line, const DataSet& ds, std::string_view volumePattern) {
  // Volume over length reduces to an area only when both are built on the same length unit. Codes
  // that differ, such as tl 1 with tv 3, go to the else branch and are written out as
  // volume/length.
  const int tl = ds.unitTransLength, tv = ds.unitTransVolume;
  if ((tl == 1 || tl == 3) && tv == tl) {
    line.replace("#", areaName(tl));
  } else {
    std::string unit(volumeName(tv));
    unit += '/';
    unit += lengthName(tl);
    // With the pattern " #" the blank in front is replaced as well, which leaves the longer name
    // one more column. The area branch replaces the "#" alone and keeps that blank.
    line.replace(volumePattern, unit);
  }
  line.replace("$", timeName(ds.unitTransTime));
  line.tidyUnits();
}

// A mark line: T or F at the given columns, then "     T " becomes " FIXED " and
// "     F " becomes "  FREE ".
void writeMarkLine(ListingContext& out, std::initializer_list<std::pair<int, bool>> marks,
                   int length) {
  // Pattern and replacement are both seven characters, so nothing to the right moves and the word
  // ends in the mark's column: a T at column 28 gives FIXED in 24 to 28, an F gives FREE in 25 to
  // 28. A mark needs five blanks before it and one after it to match.
  ReportLine line;
  for (auto [col, fixed] : marks) line.put(col, fixed ? "T" : "F");
  line.replace("     T ", " FIXED ");
  line.replace("     F ", "  FREE ");
  line.write(out, length);
}

// The result is exactly w characters wide: 7 in width 3 gives "  7". A number that does not fit
// becomes asterisks, so 1000 in width 3 gives "***" instead of pushing the next columns aside.
std::string rightAligned(int value, int w) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// INFOUT

void INFOUT(ReportContext& ctx) {
  DataSet& ds = ctx.ds;
  ListingContext& out = ctx.listing;
  // data() carries no length, so the 30 is spelled out here; each of these four fields must hold
  // at least 30 characters.
  for (auto* text : {ds.client.data(), ds.location.data(), ds.county.data(), ds.project.data()})
    cleanText(std::span<char>(text, 30));
  cleanText(std::span<char>(ds.obsWellNo.c));
  cleanText(std::span<char>(ds.pumpWellNo.c));
  cleanText(std::span<char>(ds.testDate.c));

  // Positions 0, 2 and 3 of the test code steer the layout: the kind of test value, the kind of
  // well that was measured, and whether the pumping duration is printed.
  const char testType = ds.testCode[0], wellType = ds.testCode[2];
  const bool recovery = ds.testCode[3] == 'R';
  const std::string_view distance = lengthName(ds.unitDistance);
  const std::string_view radius = lengthName(ds.unitRadius);
  const std::string_view dataTime = timeName(ds.unitTime);

  // The user's texts are put into their columns after the unit marks are replaced and the
  // line is tidied: every mark stands to the right of them, so their columns are the same,
  // and a "#", "$" or " /" typed in a description is printed as typed.
  ReportLine line;
  // One buffer serves all the lines and is not cleared here between them, so each block relies on
  // write leaving it blank for the next put.
  writeEmptyLine(out);
  line.put(29, "DATA SET: ").put(39, ds.dataSetName.view());
  line.write(out, kLineLength);
  writeEmptyLine(out);

  line.put(8, "   CLIENT: ").put(19, ds.client.view());
  line.put(51, "     DATE: ").put(62, ds.testDate.view());
  line.write(out, kLineLength);

  line.put(8, " LOCATION: ").put(19, ds.location.view());
  line.put(51, " WELL NO.: ").put(62, ds.obsWellNo.view());
  line.write(out, kLineLength);

  line.put(8, "   COUNTY: ");
  line.put(51, "FLOW RATE: ").put(62, fixedForm(ds.testRate, 8, 2)).put(70, " #/$");
  // For D and S tests the test value is a length, not a rate. Both new titles have nine characters
  // like "FLOW RATE", so the colon and the value keep their columns. The whole "#/$" is replaced
  // at once, so no "/" or "$" is left over.
  if (testType == 'D' || testType == 'S') {
    line.replace("FLOW RATE", testType == 'D' ? " DRAWDOWN" : "SLUG HEAD");
    line.replace("#/$", lengthName(ds.unitDrawdown));
  } else {
    line.replace("#", volumeName(ds.unitFlowVolume));
    line.replace("$", timeName(ds.unitFlowTime));
  }
  line.tidyUnits();
  line.put(19, ds.county.view());
  line.write(out, kLineLength);

  line.put(8, "  PROJECT: ");
  line.put(50, "WELL DEPTH: ").put(62, fixedForm(ds.wellDepth, 8, 2)).put(70, " #");
  line.replace("#", distance);
  line.put(19, ds.project.view());
  line.write(out, kLineLength);

  line.put(8, "  AQUIFER: ");
  line.put(51, "THICKNESS: ").put(62, fixedForm(ds.aquiferThickness, 8, 2)).put(70, " #");
  line.replace("#", distance);
  line.put(19, ds.aquiferName.view());
  line.write(out, kLineLength);

  // Here "$" stands for the distance unit and "#" for the time unit, because one line needs two
  // independent units; the two replace calls below must keep that pairing.
  line.put(6, "WATER TABLE: ").put(19, fixedForm(ds.waterTable, 8, 2)).put(27, " $");
  line.put(38, "DURATION OF PUMPING: ").put(59, fixedForm(ds.pumpDuration, 8, 2)).put(67, " #");
  line.replace("$", distance);
  line.replace("#", dataTime);
  // Only a recovery test shows the pumping duration. Otherwise the line stops at column 33: the
  // water table value ends at 26, its unit starts at 28, and the duration text at 38 is cut off.
  line.write(out, recovery ? kLineLength : 33);

  if (wellType == 'F') {
    line.put(19, "RADIUS FROM PUMPED WELL: ").put(44, fixedForm(ds.obsRadius, 10, 3)).put(54, " #");
    // The first text shrinks from 11 to 10 characters and the next replace widens "RADIUS" from 6
    // to 7, so together they leave the value and its unit in the same columns.
    line.replace("FROM PUMPED", "OF FLOWING");
    line.replace("RADIUS", " RADIUS");
    line.replace("#", radius);
  } else {
    line.put(6, "PUMPING WELL No: ");
    line.put(37, "RADIUS FROM PUMPED WELL: ").put(62, fixedForm(ds.obsRadius, 8, 2));
    line.put(70, " ").put(71, distance);
    line.put(23, ds.pumpWellNo.view());
  }
  line.write(out, kLineLength);

  line.put(21, "RADIUS OF WELL CASING: ").put(44, fixedForm(ds.casingRadius, 10, 3)).put(54, " #");
  line.replace("#", radius);
  line.write(out, kLineLength);

  line.put(16, "The following depths are from top of Aquifer:");
  line.write(out, kLineLength);

  line.put(1, "     PUMPING WELL: SCREENED FROM ").put(34, fixedForm(ds.pumpScreenTop, 8, 2));
  line.put(42, " TO ").put(46, fixedForm(ds.pumpScreenBottom, 8, 2)).put(54, " #");
  line.replace("#", distance);
  line.write(out, kLineLength);

  // Each of the three branches writes one line, so the block keeps its height for every well type.
  // A piezometer has a single depth, which is held in obsScreenTop.
  if (wellType == 'O') {
    line.put(1, " OBSERVATION WELL: SCREENED FROM ").put(34, fixedForm(ds.obsScreenTop, 8, 2));
    line.put(42, " TO ").put(46, fixedForm(ds.obsScreenBottom, 8, 2));
    line.put(54, " ").put(55, distance);
    line.write(out, kLineLength);
  } else if (wellType == 'P') {
    line.put(16, "PIEZOMETER DEPTH: ").put(34, fixedForm(ds.obsScreenTop, 8, 2));
    line.put(42, " ").put(43, distance);
    line.write(out, kLineLength);
  } else {
    writeEmptyLine(out);
  }
  writeEmptyLine(out);

  // The fitting error is printed only when a model curve has been computed.
  if (ctx.flags.modelComputed) {
    writeEmptyLine(out);
    line.put(25, "FITTING ERROR: ").put(40, fixedForm(ds.fitErrorPercent, 10, 3));
    line.put(50, " PERCENT");
    line.write(out, kLineLength);
  }
}

// ---------------------------------------------------------------------------------------
// MODOUT

void MODOUT(ReportContext& ctx) {
  DataSet& ds = ctx.ds;
  ListingContext& out = ctx.listing;
  // A reference and not a copy: it shows the model as it stands after the TIPEIO call below, which
  // is handed the same modelCode.
  const ModelParameters& m = ds.model;
  FixedText<80> text;

  writeEmptyLine(out);
  TIPEIO(text, ds.model.modelCode, ctx.flags);
  SOPOUT(out, text.view(), kLineLength);
  writeEmptyLine(out);
  ReportLine line;
  line.put(33, "MODEL PARAMETERS:");
  line.write(out, kLineLength);
  writeEmptyLine(out);

  // This view points into the data set's own model code, so the comparisons below read the field
  // directly. Slot 2 of param has two meanings: it is printed as BETA for HT60 and HT64 and as
  // SPECIFIC YIELD for NU75.
  const std::string_view code = m.modelCode.view();
  const bool withBeta = code == "HT60" || code == "HT64";
  line.put(8, "STORAGE COEF:").put(21, exponentForm(m.param[0], 11, 3));
  line.put(32, " TRANSM:").put(40, fixedForm(m.param[1], 10, 3));
  line.put(50, " #/$ BETA:").put(60, fixedForm(m.param[2], 10, 5));
  putTransmissivityUnit(line, ds, " #");
  // The cut is searched for after the units are filled in, because a unit name longer or shorter
  // than its mark can move " BETA". In the raw template that blank stands at column 54.
  int length = kLineLength;
  if (!withBeta) {
    // Theis and Neuman have no leakage factor: the line ends before " BETA".
    const int beta = line.find(" BETA");
    if (beta > 0) length = beta;
  }
  line.write(out, length);
  // The same length is used as for the values. When BETA was cut off, its mark at column 75 lies
  // beyond the end and disappears with it.
  writeMarkLine(out, {{28, m.paramFixed[0]}, {47, m.paramFixed[1]}, {75, m.paramFixed[2]}}, length);

  if (code == "HT64" || code == "NU75") {
    line.put(14, "ANISOTROPY [SQRT(Kz/Kr)]: ").put(40, fixedForm(m.param[3], 10, 5));
    line.write(out, kLineLength);
    writeMarkLine(out, {{47, m.paramFixed[3]}}, kLineLength);
  }
  // For NU75 the value and mark of slot 2, cut from the line above, are printed here under their
  // own title.
  if (code == "NU75") {
    line.put(19, "SPECIFIC YIELD: ").put(35, exponentForm(m.param[2], 11, 3));
    line.write(out, kLineLength);
    writeMarkLine(out, {{47, m.paramFixed[2]}}, kLineLength);
  }

  writeEmptyLine(out);
  TIPEIO(text, ds.model.modelCode, ctx.flags);
  writeEmptyLine(out);
}

// ---------------------------------------------------------------------------------------
// DATOUT, DAHEAD, FMTFN

void DAHEAD(ReportContext& ctx, std::string_view timeTitle, std::string_view timeHeading,
            FixedText<80>& lineBuffer, std::string_view dataTitle) {
  // Writes a blank line, two title lines and a blank line. The column starts 16, 35 and 61 belong
  // to the value columns 13, 29 and 58 in DATOUT, so the two must be changed together.
  ListingContext& out = ctx.listing;
  ReportLine line;
  auto cut = [](std::string_view s, std::size_t n) { return s.substr(0, std::min(s.size(), n)); };
  writeEmptyLine(out);
  line.put(9, "No.").put(16, cut(timeTitle, 10)).put(35, cut(dataTitle, 20)).put(61, "DIFFERENCE");
  line.write(out, 75);
  line.put(16, cut(timeHeading, 10)).put(35, "DATA").put(46, "SYNTHETIC").put(61, " (percent)");
  line.write(out, 75);
  writeEmptyLine(out);
  lineBuffer.fill(' ');
}

// The value is formatted once with five decimals in 12 columns, which puts the decimal point at
// column 7. The returned length then decides how many decimals show: 8 gives one, 9 gives two, up
// to 12 for all five. Points therefore line up in a table column, and surplus digits are cut, not
// rounded: 12.349 prints as 12.34.
std::int16_t FMTFN(FixedText<15>& text, float value) {
  text.fill(' ');
  auto exponent = [&]() -> std::int16_t {
    text.assign(exponentForm(value, 12, 3));
    return 12;
  };
  const std::string fixed = fixedForm(value, 12, 5);
  // Asterisks mean that the value does not fit 12 columns with five decimals, as with 1000000, so
  // it is shown with an exponent.
  if (fixed.find('*') != std::string::npos) return exponent();
  text.assign(fixed);
  // Zero is handled before the size tests; otherwise it would count as smaller than 0.001 and get
  // an exponent.
  if (value == 0.0f) return 8;
  const std::size_t p = fixed.find_first_not_of(' ') + 1;  // 1-based
  const bool negative = fixed.find('-') != std::string::npos;
  // A number starting at column 4 or earlier has at least three digits before the point, and one
  // decimal is enough: 123.45678 prints as 123.4. A minus sign takes a column of its own, so the
  // limit for negative values is 3.
  if ((p <= 4 && !negative) || (p <= 3 && negative)) return 8;
  // Smaller values keep more decimals so that significant digits survive: 0.5 shows three
  // decimals, 0.05 four and 0.005 five. Below 0.001 five decimals would show too little, so the
  // exponent form takes over.
  const float a = std::fabs(value);
  if (a < 0.001f) return exponent();
  if (a >= 1.0f) return 9;
  if (a >= 0.1f) return 10;
  if (a >= 0.01f) return 11;
  return 12;
}

void DATOUT(ReportContext& ctx, std::string_view timeTitle, std::string_view timeHeading,
            std::string_view dataTitle) {
  const DataSet& ds = ctx.ds;
  ListingContext& out = ctx.listing;
  FixedText<80> buffer;
  DAHEAD(ctx, timeTitle, timeHeading, buffer, dataTitle);
  // A point count read from a damaged file stays inside the arrays.
  const int n = std::clamp<int>(ds.nPoints, 0, kMaxPoints);
  ReportLine row;
  FixedText<15> text;
  // All columns share the one text buffer, so each value is copied into the row before the next
  // call overwrites it. FMTFN's length cuts off the unwanted decimals.
  auto putValue = [&](int col, float value) {
    const std::int16_t k = FMTFN(text, value);
    row.put(col, text.view().substr(0, static_cast<std::size_t>(k)));
  };
  for (int i = 0; i < n; ++i) {
    // The page is checked before each row, so the headings are written again as soon as the page's
    // line count is used up, and never after the last row.
    if (out.channel.listLines >= out.channel.listPageLength)
      DAHEAD(ctx, timeTitle, timeHeading, buffer, dataTitle);
    row.put(8, rightAligned(i + 1, 3));
    putValue(13, ds.obsTime[static_cast<std::size_t>(i)]);
    const float obs = ds.obsDrawdown[static_cast<std::size_t>(i)];
    putValue(29, obs);
    if (ctx.flags.modelComputed) {
      const float calc = ds.calcDrawdown[static_cast<std::size_t>(i)];
      // The difference is relative to the observed value: 4 observed and 3 computed give (4 - 3) *
      // 100 / 4 = 25. For positive data a positive figure means that the model lies below the
      // observation.
      putValue(43, calc);
      // No percentage of an observed zero: the column stays blank.
      if (obs != 0.0f) putValue(58, (obs - calc) * 100.0f / obs);
    }
    row.write(out, 75);
  }
  writeEmptyLine(out);
}

// ---------------------------------------------------------------------------------------
// PRBOUT

void PRBOUT(ReportContext& ctx) {
  const DataSet& ds = ctx.ds;
  ListingContext& out = ctx.listing;
  ReportLine line;
  writeEmptyLine(out);
  line.put(14, "PARAMETER BOUNDS FROM EQUIVALENCE ANALYSIS");
  line.write(out, kLineLength);
  writeEmptyLine(out);
  line.put(26, "MINIMUM").put(40, "BEST").put(49, "MAXIMUM");
  line.write(out, kLineLength);
  writeEmptyLine(out);

  // NU75 uses parameter slot 2 for the specific yield, so the label of that row depends on the
  // model.
  const bool neuman = ds.model.modelCode == "NU75";
  const int n = paramCount(ds);
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    std::string_view label;
    switch (i) {
      case 0:
        label = "            STORAGE:  ";
        break;
      case 1:
        label = "             TRANSM:  ";
        break;
      case 2:
        label = neuman ? "         SPC. YIELD:  " : "               BETA:  ";
        break;
      default:
        label = "           ANISOTR.:  ";
        break;
    }
    // Every label is 22 characters long, so the three 11-column values follow directly from column
    // 23.
    line.put(1, label);
    // The storage coefficient in slot 0 gets an exponent; three fixed decimals would show a small
    // one as zero.
    auto form = [&](float v) { return i == 0 ? exponentForm(v, 11, 3) : fixedForm(v, 11, 3); };
    line.put(23, form(ds.paramLow[k]))
        .put(34, form(ds.model.param[k]))
        .put(45, form(ds.paramHigh[k]));
    line.write(out, kLineLength);
  }
}

// ---------------------------------------------------------------------------------------
// EQMOUT

void EQMOUT(ReportContext& ctx) {
  const DataSet& ds = ctx.ds;
  ListingContext& out = ctx.listing;
  ReportLine line;
  writeEmptyLine(out);
  // fullReport calls this section only when the flag is set, so this line appears only for other
  // callers.
  if (!ctx.flags.equivalenceValid) {
    line.put(8, "EQUIVALENCE NOT ANALYZED");
    line.write(out, kLineLength);
    return;
  }
  writeEmptyLine(out);
  line.put(11, "EQUIVALENT MODELS:");
  line.write(out, kLineLength);
  writeEmptyLine(out);

  const int n = paramCount(ds);
  std::string_view heading;
  // The model code is tested first because it fixes the meaning of the third and fourth columns;
  // the parameter count only separates the remaining models with and without a BETA column.
  if (ds.model.modelCode == "NU75")
    heading = "           STORAGE    TRANSMISS.     SPC. YIELD  ANISOTR.    FIT";
  else if (ds.model.modelCode == "HT64")
    heading = "          STORAGE   TRANSMISSIVITY     BETA      ANISOTR.    FIT";
  else if (n == 2)
    heading = "          STORAGE     TRANSMISSIVITY     FIT";
  else
    heading = "         STORAGE   TRANSMISSIVITY      BETA        FIT";
  line.put(1, heading);
  line.write(out, kLineLength);

  // The unit line: the heading with its words blanked, "(%)" under FIT and the
  // transmissivity unit centred under its word.
  ReportLine unit;
  // The unit is built in a scratch line so that its final length is known before it is centred.
  unit.put(1, "(#/$)");
  putTransmissivityUnit(unit, ds, "#");
  std::string unitText(unit.view().substr(0, 20));
  // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the text
  // becomes empty.
  unitText.erase(unitText.find_last_not_of(' ') + 1);
  const int u = static_cast<int>(unitText.size());

  line.put(1, heading);
  const std::string word = line.find("TRANSMISS.") > 0 ? "TRANSMISS." : "TRANSMISSIVITY";
  const int w = static_cast<int>(word.size());
  // Pads on the right and never shortens: a text longer than width comes back unchanged.
  auto padded = [](std::string s, int width) {
    s.resize(static_cast<std::size_t>(std::max(width, static_cast<int>(s.size()))), ' ');
    return s;
  };
  // A unit wider than the word also takes s blanks on each side, and the replacement has the same
  // total width, so later columns stay put. With w 14 and u 17, s is 2 and 18 characters are
  // exchanged. The pattern matches only if the heading has s blanks on both sides, so keep that
  // spacing when editing a heading.
  if (w + 1 < u) {
    const int s = (u - w + 1) / 2;
    const std::string blanks(static_cast<std::size_t>(s), ' ');
    line.replace(blanks + word + blanks, padded(unitText, w + 2 * s));
  } else if (w - 1 > u) {
    // A narrower unit is centred inside the word's width: with w 14 and u 9, s is 3, giving three
    // blanks, the unit and two blanks.
    const int s = (w - u + 1) / 2;
    line.replace(word, padded(std::string(static_cast<std::size_t>(s), ' ') + unitText, w));
  } else if (u == w + 1) {
    // One character wider than the word: cut to the word's width it would lose its closing
    // parenthesis, so it takes the blank behind the word as well (every heading has one).
    line.replace(word + " ", unitText);
  } else {
    line.replace(word, padded(unitText, w));
  }
  // Each word gives way to a text of its own length, so the unit and the "(%)" stay under their
  // headings.
  line.replace("STORAGE", "       ");
  line.replace("BETA", "    ");
  line.replace("ANISOTR.", "        ");
  line.replace("SPC. YIELD", "          ");
  line.replace("FIT", "(%)");
  line.write(out, kLineLength);

  // Width and decimals for the columns after transmissivity. They belong to the column position,
  // not to a parameter, so the fit error takes the form of whichever column it lands in.
  const std::array<std::pair<int, int>, 3> columnForms{{{10, 5}, {10, 3}, {10, 3}}};
  const std::array<int, 3> columnStarts{36, 46, 56};
  // There are two equivalent models per parameter: rows 0 and 1 belong to parameter 0, rows 2 and
  // 3 to parameter 1. Rows of a fixed parameter are skipped.
  for (int r = 0; r < 2 * n; ++r) {
    const auto rk = static_cast<std::size_t>(r);
    const auto k = static_cast<std::size_t>(r / 2);  // parameter of rows 2k-1 and 2k
    if (ds.model.paramFixed[k]) continue;
    writeEmptyLine(out);
    const auto& model = ds.eqModel[rk];
    line.put(8, exponentForm(model[0], 11, 3)).put(22, fixedForm(model[1], 10, 3));
    std::size_t c = 0;
    for (int j = 2; j < n && c < columnStarts.size(); ++j, ++c)
      line.put(columnStarts[c], fixedForm(model[static_cast<std::size_t>(j)], columnForms[c].first,
                                          columnForms[c].second));
    // The error goes into the first column left free: column 36 for two parameters, 46 for three,
    // 56 for four. The test keeps c inside both arrays.
    if (c < columnStarts.size())
      line.put(columnStarts[c],
               fixedForm(ds.eqModelError[rk], columnForms[c].first, columnForms[c].second));
    line.write(out, kLineLength);
  }
}

// ---------------------------------------------------------------------------------------
// RESOUT

void RESOUT(ReportContext& ctx) {
  const DataSet& ds = ctx.ds;
  ListingContext& out = ctx.listing;
  ReportLine line;
  if (!ctx.flags.resolutionValid) {
    line.put(9, "CURRENT RESOLUTION MATRIIX NOT AVAILABLE");
    line.write(out, kLineLength);
    return;
  }
  writeEmptyLine(out);
  // Keep the table on one page. A dropped line (Esc on the screen, a write error) does not
  // count, so stop then instead of waiting for a page that never comes.
  ListingChannel& ch = out.channel;
  // Eight lines hold the two titles, four parameter rows, the blank line and the row of letters.
  while (ch.listPageLength - ch.listLines < 8) {
    // Both counters are kept because after a page change the line count alone could equal its old
    // value.
    const auto before = ch.listLines;
    const auto page = ch.listPage;
    writeEmptyLine(out);
    if (ch.listLines == before && ch.listPage == page) break;
  }
  line.put(1, "        PARAMETER RESOLUTION MATRIX:");
  line.write(out, kLineLength);
  line.put(1, "        \"*\" INDICATES FIXED PARAMETER");
  line.write(out, kLineLength);

  // Indexed by parameter slot, so the parameter count must not exceed these five letters.
  static constexpr char kLetters[] = {'S', 'T', 'B', 'A', 'D'};
  const int n = paramCount(ds);
  for (int i = 1; i <= n; ++i) {
    line.put(9, std::string(1, kLetters[i - 1]));
    line.put(11, ds.model.paramFixed[static_cast<std::size_t>(i - 1)] ? "*" : " ");
    for (int k = 1; k <= i; ++k) {
      // The matrix is stored as a packed lower triangle, row after row. Row i is preceded by i *
      // (i - 1) / 2 values, so row 3, column 2 is at index 3 + 1 = 4.
      const float r = ds.resolution[static_cast<std::size_t>(i * (i - 1) / 2 + k - 1)];
      line.put(12 + 6 * (k - 1), fixedForm(r, 6, 2));
    }
    line.write(out, kLineLength);
  }
  writeEmptyLine(out);
  // The letters fall at columns 16, 22, 28 and so on, within the six-column value fields that
  // start at 12, 18 and 24.
  for (int i = 0; i < n; ++i) line.put(13 + 6 * i, std::string("   ") + kLetters[i] + "  ");
  line.write(out, kLineLength);
}

// ---------------------------------------------------------------------------------------

DataTitles dataTableTitles(const DataSet& ds) {
  DataTitles t;
  t.timeTitle = "   TIME   ";
  t.timeHeading = fillUnitPlaceholders("  (#)     ", timeName(ds.unitTime));
  // The measured quantity depends on the test: for D tests the data are flow rates, while INFOUT
  // prints the drawdown as the test value. DATOUT reads obsDrawdown in every case, so only the
  // title tells which quantity it holds.
  switch (ds.testCode[0]) {
    case 'D':
      t.dataTitle = fillUnitPlaceholders("FLOW RATE (#/$)       ", volumeName(ds.unitFlowVolume),
                                         timeName(ds.unitFlowTime));
      break;
    case 'S':
      // Slug tests measure the head in the well.
      t.dataTitle = fillUnitPlaceholders("HEAD (#)              ", lengthName(ds.unitDrawdown));
      break;
    default:
      t.dataTitle = fillUnitPlaceholders("DRAWDOWN (#)          ", lengthName(ds.unitDrawdown));
      break;
  }
  return t;
}

void allPointsTable(ReportContext& ctx) {
  const DataSet& ds = ctx.ds;
  DataSet all = ds;
  // The larger of the two counts covers the masked points, and the clamp keeps a bad count inside
  // the arrays.
  const int total = std::clamp<int>(std::max(ds.nPoints, ds.nPointsTotal), 0, kMaxPoints);
  all.nPoints = all.nPointsTotal = static_cast<std::int16_t>(total);
  // Masked points stand behind the active ones; a stable sort by time puts every point in
  // its place and keeps the order of equal times as stored.
  std::array<int, kMaxPoints> order{};
  // Indices are sorted instead of values so that time, observed and computed data of a point move
  // together. Times 1, 3 and a masked 2 give the order 0, 2, 1.
  for (int i = 0; i < total; ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.begin() + total, [&](int a, int b) {
    return ds.obsTime[static_cast<std::size_t>(a)] < ds.obsTime[static_cast<std::size_t>(b)];
  });
  for (int i = 0; i < total; ++i) {
    const auto to = static_cast<std::size_t>(i);
    const auto from = static_cast<std::size_t>(order[to]);
    // Reading from ds and writing to the copy means that no value is overwritten before it has
    // been moved.
    all.obsTime[to] = ds.obsTime[from];
    all.obsDrawdown[to] = ds.obsDrawdown[from];
    all.calcDrawdown[to] = ds.calcDrawdown[from];
  }
  // Only the data set is swapped; the listing and flags are the caller's own, so page and line
  // counts carry on from the sections before.
  ReportContext view{ctx.listing, all, ctx.flags};
  const DataTitles titles = dataTableTitles(ds);
  DATOUT(view, titles.timeTitle, titles.timeHeading, titles.dataTitle);
}

void fullReport(ReportContext& ctx) {
  INFOUT(ctx);
  MODOUT(ctx);
  // The bounds and equivalent models are left out when they are not current, whereas RESOUT is
  // always called and prints its own line when there is no matrix.
  if (ctx.flags.equivalenceValid) {
    PRBOUT(ctx);
    EQMOUT(ctx);
  }
  allPointsTable(ctx);
  RESOUT(ctx);
}

}  // namespace veldo
