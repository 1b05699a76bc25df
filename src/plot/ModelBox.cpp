/*
 * Fits a table of model parameters into the plate's model window and, for test codes beginning
 * with F or D, writes a rate or drawdown line under it. PLTMDL derives one character height h from
 * the window, shrinks the box to the text around the window's centre and works downwards from its
 * top. The header and value rows are strings drawn from the same left edge, so headerText and
 * valueLine must keep to the same columns, counted from c0.
 */
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "data/PlateLimits.h"
#include "data/Units.h"
#include "plot/DataPlot.h"
#include "plot/NumberText.h"
#include "plot/Plate.h"
#include "plot/PlotText.h"
#include "plot/Symbol.h"
#include "text/Words.h"

namespace veldo {

namespace {

using plottext::putAt;
using plottext::value3;

// The header band: column titles with the transmissivity unit filled in. c0 is the first
// value column counted from 1, as all the columns of the box's lines.
std::string headerText(const DataSet& ds, int c0) {
  std::string text(58, ' ');
  putAt(text, c0 - 3, "     S       T(#/$)   BETA       ANISOT.     ");
  std::string hash;
  if ((ds.unitTransLength == 1 || ds.unitTransLength == 3) &&
      ds.unitTransLength == ds.unitTransVolume)
    hash = std::string(unitName(UnitTable::Area, ds.unitTransLength));  // m3/m is m2
  else
    hash = std::string(unitName(UnitTable::Volume, ds.unitTransVolume)) + "/" +
           std::string(unitName(UnitTable::Length, ds.unitTransLength));
  IRPLPT(std::span<char>(text.data(), text.size()), "#", hash);
  IRPLPT(std::span<char>(text.data(), text.size()), "$",
         unitName(UnitTable::Time, ds.unitTransTime));
  FXUNIT(std::span<char>(text.data(), text.size()));
  // A long unit name would push the closing parenthesis into the next column: the text
  // from column c0 + 5 closes up so that it stands at column c0 + 21.
  const auto paren = text.find(')');
  if (paren != std::string::npos && static_cast<int>(paren) + 1 >= c0 + 24) {
    // With c0 = 6, a parenthesis in column 32 gives a shift of 5 and ends up in column 27. The
    // titles after it move left by the same 5 columns.
    const std::size_t shift = paren + 1 - (c0 + 21);
    text.erase(c0 + 4, shift);
    text.resize(58, ' ');
  }
  if (ds.model.modelCode == "NU75") {
    const auto beta = text.find(" BETA  ");
    // Both strings have 7 characters, so the title after this one keeps its column.
    if (beta != std::string::npos) text.replace(beta, 7, "SPC YLD");
  }
  return text;
}

}  // namespace

void PLTMDL(PlotContext& pc, bool showEquivalence) {
  const DataSet& ds = pc.ds;
  const PlotPlate& p = ds.plate;
  PENCLR(pc.dc, 6);
  const int c0 = showEquivalence ? 12 : 6;
  const float cx = (p.modelLeft + p.modelRight) / 2.0f, cy = (p.modelBottom + p.modelTop) / 2.0f;
  float hw = (p.modelRight - p.modelLeft) / 2.0f, hh = (p.modelTop - p.modelBottom) / 2.0f;
  if (p.borderLines <= 0 || (hw < 0.1f && hh < 0.1f)) return;

  const int nParams = std::clamp<int>(ds.model.nParams, 0, kMaxModelParams);
  // Each parameter takes 12 columns. Four of them with the row labels give w = 48 + 3 + 6 = 57,
  // and the w + 1 characters drawn of the header are then its full 58.
  const int w = 12 * nParams + 3 + (showEquivalence ? 6 : 0);
  const int L = showEquivalence ? 5 : 3;
  // The tighter of width and height decides h. Without equivalence the box becomes about 5 * h
  // high: 1.5 * h each for title and header, and 2 * h for the single value line.
  const float h =
      std::min(hw / (0.43f * static_cast<float>(w + 4)), 1.2f * hh / static_cast<float>(L));
  hw = 0.43f * h * static_cast<float>(w + 4);
  hh = 0.8333f * h * static_cast<float>(L);

  for (int k = 0; k < std::min<int>(p.borderLines, kMaxBorderLines); ++k)
    BOXIT(pc, cx, cy, hw + static_cast<float>(k) * p.borderSpacing,
          hh + static_cast<float>(k) * p.borderSpacing);
  const float top = cy + hh;

  std::string title(80, ' ');
  putAt(title, (w - 16) / 2 + 1, "MODEL PARAMETERS");
  BOXIT(pc, cx, top - 0.75f * h, hw, 0.75f * h);
  SYMBOL(pc, cx - hw, top - 0.75f * h - h / 2.0f, h, title, 0.0f, w);
  if (pc.stopRequested()) return;

  const std::string header = headerText(ds, c0);
  BOXIT(pc, cx, top - 2.25f * h, hw, 0.75f * h);
  SYMBOL(pc, cx - hw, top - 2.25f * h - h / 2.0f, h, header, 0.0f, w + 1);
  if (pc.stopRequested()) return;

  // A value row is 1.65 * h high, so the first is centred 0.825 * h below the two bands. valueLine
  // moves centre down one row per call, which makes the call order the order on the plot, and
  // returns false on a stop request.
  float centre = top - 3.0f * h - 0.825f * h;
  auto valueLine = [&](std::string_view label, const float* values) {
    std::string line(80, ' ');
    putAt(line, 0, label);
    for (int j = 0; j < nParams; ++j) putAt(line, c0 - 1 + 12 * j, value3(values[j]));
    SYMBOL(pc, cx - hw, centre - h / 2.0f, h, line, 0.0f, w);
    centre -= 1.65f * h;
    return !pc.stopRequested();
  };
  if (showEquivalence && !valueLine("  MIN   ", ds.paramLow.data())) return;
  if (!valueLine(showEquivalence ? "  BEST  " : "", ds.model.param.data())) return;
  if (showEquivalence && !valueLine("  MAX   ", ds.paramHigh.data())) return;

  // The rate line under the box: its centre 1.8 times the usual half line (0.825 h) below
  // the bottom of the last value line, so that it clears the box's frame.
  const char letter = ds.testCode[0];
  if (letter != 'F' && letter != 'D') return;
  // centre already stands one row below the last one written, so 1.65 * h first goes back to that
  // row.
  const float lastBottom = centre + 1.65f * h - 0.825f * h;
  centre = lastBottom - 1.485f * h;
  std::string line(38, ' ');
  std::string unit;
  if (letter == 'F') {
    putAt(line, 0, "PUMPING RATE:");
    putAt(line, 14, value3(ds.testRate));
    unit = std::string(unitName(UnitTable::Volume, ds.unitFlowVolume)) + "/" +
           std::string(unitName(UnitTable::Time, ds.unitFlowTime)) + ")";
  } else {
    putAt(line, 0, "DRAWDOWN:");
    putAt(line, 10, value3(ds.testRate));
    unit = std::string(unitName(UnitTable::Length, ds.unitDrawdown)) + ")";
  }
  unit.resize(10, ' ');
  // The unit opens one blank after the last character in the first 27 columns: a value ending at
  // index 16 puts the parenthesis at 18. The resize below then restores the 38 characters that
  // SYMBOL is told to draw.
  const std::string first27 = line.substr(0, 27);
  const auto last = first27.find_last_not_of(' ');
  const std::size_t open = last == std::string::npos ? 0 : last + 2;
  putAt(line, open, "(" + unit);
  line.resize(38, ' ');
  FXUNIT(std::span<char>(line.data(), line.size()));
  SYMBOL(pc, cx - hw, centre - h / 2.0f, h, line, 0.0f, 38);
}

}  // namespace veldo
