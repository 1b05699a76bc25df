// EDIT DATA (with TYPE, PARAMETERS and VALUES), EDIT MODEL and FIX: the forms and the
// worksheet run on the current data set, and what the worksheet gives back is checked
// before it replaces the observations. EDIT UNITS is with the data commands.
//
// Where we deviate: points that the worksheet adds beyond the old number of points come in
// unmasked. The mask flags of those rows are whatever an earlier masking left there, so
// new points could otherwise arrive masked.

#include <algorithm>
#include <array>
#include <string>

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "data/DataSetOps.h"
#include "data/Masking.h"
#include "data/Units.h"
#include "dialogs/DataSetForms.h"
#include "dialogs/MaskTotals.h"
#include "dialogs/ModelMenu.h"
#include "dialogs/UnitForm.h"
#include "forms/Worksheet.h"

namespace veldo {

namespace {

constexpr int kWorksheetColumns = 3;

// The worksheet's columns: times, drawdowns (heads, or flows of a constant-drawdown test)
// and, for a variable-rate test, the rates.
struct WorksheetSetup {
  std::array<FixedText<10>, kWorksheetColumns> titles;
  int nColumns = 2;
};

// A title with its unit names: filled in wide and tidied before it is cut to its 10
// characters, so that "Q(gal/min)" keeps its closing parenthesis.
FixedText<10> columnTitle(std::string_view label, std::string_view hashName,
                          std::string_view dollarName = "    ") {
  return FixedText<10>(fillUnitPlaceholders(std::string(label) + "      ", hashName, dollarName));
}

WorksheetSetup worksheetSetup(const DataSet& ds) {
  WorksheetSetup w;
  const std::string_view timeUnit = unitName(UnitTable::Time, ds.unitTime);
  const std::string_view drawdownUnit = unitName(UnitTable::Length, ds.unitDrawdown);
  const std::string_view volumeUnit = unitName(UnitTable::Volume, ds.unitFlowVolume);
  const std::string_view flowTimeUnit = unitName(UnitTable::Time, ds.unitFlowTime);
  w.titles[0] = columnTitle(" t (#)    ", timeUnit);
  switch (ds.testCode[0]) {
    case 'D':
      w.titles[1] = columnTitle("Q(#/$)    ", volumeUnit, flowTimeUnit);
      break;
    case 'S':
      w.titles[1] = columnTitle("  H (#)   ", drawdownUnit);
      break;
    case 'V':
      w.titles[2] = columnTitle("Q(#/$)    ", volumeUnit, flowTimeUnit);
      w.nColumns = 3;
      [[fallthrough]];
    default:
      w.titles[1] = columnTitle("  s (#)   ", drawdownUnit);
      break;
  }
  return w;
}

std::string trimmedBothSides(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// The message for worksheet columns that cannot be the observations; empty when they can.
// On success nPoints and nFlow hold the number of rows.
std::string worksheetProblem(DataSet& ds,
                             const std::array<float, kWorksheetColumns * kMaxPoints>& v,
                             const std::array<std::int16_t, kWorksheetColumns>& lengths,
                             int nColumns) {
  if (lengths[0] != lengths[1] || (nColumns == 3 && lengths[0] != lengths[2]))
    return " ALL DATA COLUMNS MUST BE OF EQUAL LENGTH; PRESS ANY KEY TO CONTINUE EDITING";
  ds.nPoints = ds.nFlow = lengths[0];
  for (int r = 0; r < lengths[0]; ++r) {
    const float t = v[static_cast<std::size_t>(r)];
    const float s = v[static_cast<std::size_t>(kMaxPoints + r)];
    if (!(t > 0) || !(s > 0))
      return "BOTH TIME AND HEAD VALUES MUST BE POSITIVE;PRESS ANY KEY TO CONTINUE EDITING";
    if (r > 0 && t < v[static_cast<std::size_t>(r - 1)])
      return "TIME VALUES MUST BE IN INCREASING ORDER;PRESS ANY KEY TO CONTINUE EDITING";
  }
  return {};
}

// The worksheet of EDIT DATA: every point shown, edited until the values are valid, then
// stored and masked again.
LoopEntry editDataValues(RunState& rs) {
  DataSet& ds = rs.dataSet;
  const WorksheetSetup setup = worksheetSetup(ds);
  showScheduleTotals(rs.console, ds);
  DEMASK(ds, rs.mask);
  const int oldPoints = ds.nPoints;
  const int oldFlow = ds.nFlow;

  std::array<float, kWorksheetColumns * kMaxPoints> values{};
  std::copy(ds.obsTime.begin(), ds.obsTime.end(), values.begin());
  std::copy(ds.obsDrawdown.begin(), ds.obsDrawdown.end(), values.begin() + kMaxPoints);
  std::copy(ds.flowRate.begin(), ds.flowRate.end(), values.begin() + 2 * kMaxPoints);
  std::array<std::int16_t, kWorksheetColumns> lengths;
  lengths.fill(ds.nPoints);
  ds.nFlow = ds.nFlowTotal = ds.nPoints;
  const std::array<std::int16_t, kWorksheetColumns> minRows{1, 1, 1};

  FixedText<80> modelLine;
  TIPEIO(modelLine, ds.model.modelCode, rs.flags);
  const std::string title = trimmedBothSides(modelLine.view());

  for (;;) {
    EFSN(rs.keyboard, values, setup.titles, minRows, kMaxPoints, lengths, setup.nColumns, title);
    const std::string problem = worksheetProblem(ds, values, lengths, setup.nColumns);
    if (problem.empty()) break;
    rs.console.message(problem);
  }

  rs.console.clearScreen();
  const auto n = static_cast<std::size_t>(ds.nPoints);
  std::copy_n(values.begin(), n, ds.obsTime.begin());
  std::copy_n(values.begin() + kMaxPoints, n, ds.obsDrawdown.begin());
  std::copy_n(values.begin() + 2 * kMaxPoints, n, ds.flowRate.begin());
  std::copy_n(values.begin(), n, ds.flowTime.begin());
  ds.nPointsTotal = ds.nPoints;
  ds.nFlowTotal = ds.nFlow;
  if (ds.nPoints > oldPoints)
    COPLOG(rs.mask.pointMasked.data() + oldPoints, false, ds.nPoints - oldPoints);
  if (ds.nFlow > oldFlow) COPLOG(rs.mask.flowMasked.data() + oldFlow, false, ds.nFlow - oldFlow);
  REMASK(ds, rs.mask);
  return LoopEntry::ResultsInvalid;
}

// The description form alone, then the check of the well screens.
LoopEntry editDataParameters(RunState& rs) {
  INFEFS(rs.keyboard, rs.dataSet, rs.flags, false);
  CHEKPAR(rs.console, rs.dataSet);
  return LoopEntry::ResultsInvalid;
}

// The whole sequence: units, test type and description, then the worksheet. Esc in a form
// leaves the rest out.
LoopEntry editDataAll(RunState& rs) {
  UNITFS(rs.console, rs.dataSet);
  if (rs.console.lastKey == key::scan::Esc) return LoopEntry::ResultsInvalid;
  INFEFS(rs.keyboard, rs.dataSet, rs.flags, true);
  const int ended = rs.console.lastKey;
  CHEKPAR(rs.console, rs.dataSet);
  if (ended == key::scan::Esc) return LoopEntry::ResultsInvalid;
  return editDataValues(rs);
}

LoopEntry editData(RunState& rs) {
  rs.flags.invalidateResults();
  WORDIN(rs.keyboard, rs.cmdOperand, false);
  if (rs.cmdOperand.blank()) return editDataAll(rs);
  if (isWord(rs, rs.cmdOperand, "TYPE")) {
    TYPEFS(rs.console, rs.dataSet.testCode);
    return LoopEntry::ResultsInvalid;
  }
  if (isWord(rs, rs.cmdOperand, "PARAMETERS")) return editDataParameters(rs);
  if (isWord(rs, rs.cmdOperand, "VALUES")) return editDataValues(rs);
  reportInvalid(rs.console, rs.cmdOperand);
  return LoopEntry::Top;
}

// The model menu, then the model's parameters.
LoopEntry editModel(RunState& rs) {
  TIPEIO(rs.console, rs.dataSet.model.modelCode);
  MODEFS(rs.keyboard, rs.dataSet, rs.flags);
  return LoopEntry::ResultsInvalid;
}

// Which parameters the fit may change; the curve itself stays valid.
LoopEntry fixCommand(RunState& rs) {
  FIXFS(rs.keyboard, rs.dataSet, rs.flags);
  rs.flags.resolutionValid = false;
  rs.flags.equivalenceValid = false;
  return LoopEntry::Top;
}

}  // namespace

void registerEditCommands(CommandRegistry& registry) {
  registry.add("EDIT DATA", editData);
  // READ of a plain table goes on with the description form.
  registry.add("EDIT DATA PARAMETERS", editDataParameters);
  registry.add("EDIT MODEL", editModel);
  registry.add("FIX", fixCommand);
}

}  // namespace veldo
