#include "plot/DataPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/Sort.h"
#include "data/Units.h"
#include "plot/AxisMapping.h"
#include "plot/AxisScaling.h"
#include "plot/Grid.h"
#include "plot/Plate.h"
#include "plot/PlotText.h"
#include "plot/Symbol.h"
#include "text/Words.h"

namespace veldo {

namespace {

using plottext::trimmedLength;

std::string title24(std::string_view label, std::string_view hash, std::string_view dollar) {
  std::string padded(label);
  padded.resize(24, ' ');  // the titles are 24-character fields
  return fillUnitPlaceholders(padded, hash, dollar);
}

// Active points as squares, then the masked ones behind them as crosses.
void plotPoints(PlotContext& pc, const float* x, const float* y, int nActive, int nTotal) {
  pc.plot.symbolKind = 1;
  PENCLR(pc.dc, 4);
  GNPLOT(pc, x, y, nActive, true);
  if (nTotal > nActive) {
    pc.plot.symbolKind = 4;
    PENCLR(pc.dc, 4);
    GNPLOT(pc, x + nActive, y + nActive, nTotal - nActive, true);
  }
}

std::int16_t atLeast(int v, int least) { return static_cast<std::int16_t>(std::max(v, least)); }

}  // namespace

std::string yAxisTitle(const DataSet& ds) {
  switch (ds.testCode[0]) {
    case 'D':
      return title24("Flow Rate (#/$)", unitName(UnitTable::Volume, ds.unitFlowVolume),
                     unitName(UnitTable::Time, ds.unitFlowTime));
    case 'S':
      return title24("Head (#)", unitName(UnitTable::Length, ds.unitDrawdown), "    ");
    default:
      return title24("Drawdown (#)", unitName(UnitTable::Length, ds.unitDrawdown), "    ");
  }
}

std::string flowAxisTitle(const DataSet& ds) {
  return title24("FLOW RATE(#/$)", unitName(UnitTable::Volume, ds.unitFlowVolume),
                 unitName(UnitTable::Time, ds.unitFlowTime));
}

std::string timeAxisTitle(const DataSet& ds) {
  return title24("Time (#)", unitName(UnitTable::Time, ds.unitTime), "    ");
}

void BOX(PlotContext& pc, float x, float y, float w, float h, bool alternate) {
  DeviceContext& dc = pc.dc;
  auto outline = [&](std::initializer_list<std::array<float, 2>> pts) {
    bool first = true;
    for (const auto& p : pts) {
      PLOTXY(dc, p[0], p[1], first ? pen::Move : pen::Draw);
      first = false;
    }
  };
  auto square = [&] {
    outline({{x - w, y - h}, {x + w, y - h}, {x + w, y + h}, {x - w, y + h}, {x - w, y - h}});
  };
  auto diamond = [&] { outline({{x - w, y}, {x, y - h}, {x + w, y}, {x, y + h}, {x - w, y}}); };
  auto plus = [&] {
    outline({{x - w, y}, {x + w, y}});
    outline({{x, y - h}, {x, y + h}});
  };
  auto cross = [&] {
    outline({{x - w, y + h}, {x + w, y - h}});
    outline({{x - w, y - h}, {x + w, y + h}});
  };
  switch (pc.plot.symbolKind) {
    case 1:
      square();
      break;
    case 2:
      diamond();
      break;
    case 3:
      plus();
      break;
    case 4:
      cross();
      break;
    case 5:
      square();
      cross();
      break;
    case 6:
      diamond();
      square();
      break;
    case 7:
      plus();
      diamond();
      break;
    case 8:
      cross();
      plus();
      break;
    default:
      alternate ? diamond() : square();
      break;
  }
  PLOTXY(dc, x, y, pen::Move);
}

void GNPLOT(PlotContext& pc, const float* x, const float* y, int n, bool symbols) {
  const AxisSettings& a = pc.ds.axes;
  const float W = static_cast<float>(a.xDivCount) * a.xDivSize;
  const float H = static_cast<float>(a.yDivCount) * a.yDivSize;
  float yLow = -0.001f, yHigh = H;
  if (a.yDivSize < 0) {
    yLow = H;
    yHigh = -0.001f;
  }
  int penCode = pen::Move;
  for (int i = 0; i < n; ++i) {
    const float px = PLOFX(x[i], a.xDivSize, a.xOffset, a.xScale, a.xLog);
    const float py = PLOFX(y[i], a.yDivSize, a.yOffset, a.yScale, a.yLog);
    const bool inside =
        0.99f * px <= W && px >= -0.00099f && 0.99f * py <= yHigh && py >= 0.99f * yLow;
    if (inside) {
      if (symbols) {
        BOX(pc, px, py, 0.03f, 0.03f, a.yLog && y[i] < 0.0f);
      } else {
        PLOTXY(pc.dc, px, py, penCode);
        penCode = pen::Draw;
      }
      if (pc.stopRequested()) return;
    } else {
      penCode = pen::Move;
    }
    // Break rules (1-based i from 2 to n-1): the pen lifts before the next point where the
    // times turn back, repeat, or a log curve changes sign.
    if (i >= 1 && i <= n - 2) {
      const bool turnsBack = (x[n - 1] > x[0] && x[i] > x[i + 1] && x[i] > x[i - 1]) ||
                             (x[0] > x[n - 1] && x[i] < x[i + 1] && x[i] < x[i - 1]);
      const bool signChange = a.yLog && ((y[i] > 0.0f) != (y[i + 1] > 0.0f));
      if (turnsBack || x[i] == x[i + 1] || signChange) penCode = pen::Move;
    }
  }
}

namespace {

// What the steps of one data plot share.
struct PlotdFrame {
  bool interp = false;    // drawn on the interpretation screen
  bool plotFlow = false;  // a flow-rate plot under the data plot
  int nTotal = 0, nActive = 0, nFlowTotal = 0, nFlowActive = 0;
  float yFirst = 0.0f;                        // the first number of the y axis
  std::int16_t xMinorArg = 0, yMinorArg = 0;  // minor divisions as the grid takes them
};

// 1. What is plotted, and how.
PlotdFrame plotFlags(PlotContext& pc, std::string_view operand) {
  DataSet& ds = pc.ds;
  PlotState& st = pc.plot;
  PlotdFrame f;
  f.interp = pc.flags.equivRequested;
  std::string op(operand);
  op.resize(10, ' ');
  const bool isMask = LCUQEQ(op, "Mask      ", 10);
  const bool blankOperand = op.find_first_not_of(' ') == std::string::npos;
  st.quickPlot = f.interp || ds.plate.draftCopy || !ds.plate.plateEdited;
  f.plotFlow = ds.testCode[0] == 'V' && (isMask || (!f.interp && blankOperand));
  st.limitLabelHeight = true;
  st.maxLabelHeight = 0.12f;

  f.nTotal = std::clamp<int>(ds.nPointsTotal, 0, kMaxPoints);
  f.nActive = std::clamp<int>(ds.nPoints, 0, f.nTotal);
  f.nFlowTotal = std::clamp<int>(ds.nFlowTotal, 0, kMaxFlow);
  f.nFlowActive = std::clamp<int>(ds.nFlow, 0, f.nFlowTotal);
  return f;
}

// 2 to 5. The scales of the axes from the data (unless the user fixed them) and their
// division sizes in inches.
void scaleAxes(PlotContext& pc, const PlotdFrame& f) {
  DataSet& ds = pc.ds;
  AxisSettings& a = ds.axes;
  PlotPlate& plate = ds.plate;
  PlotState& st = pc.plot;
  const bool interp = f.interp, plotFlow = f.plotFlow;
  const int nTotal = f.nTotal, nFlowTotal = f.nFlowTotal;

  // 2. The interpretation screen forces log-log binary axes and keeps the user's own.
  bool automatic = true;
  if (interp) {
    // Only the first drawing of a screen saves them: a redraw would save the forced ones.
    if (!st.axesSaved) st.savedAxes = a;
    st.axesSaved = true;
    a.xLog = a.yLog = true;
    a.manualScale = false;
  } else if (a.manualScale) {
    automatic = false;
  }

  if (automatic) {
    // 3. x.
    a.altYDivCount = 0;
    float xMin = 1.0e30f, xMax = -1.0e30f;
    if (a.xLog)
      GETNX(ds.obsTime.data(), nTotal, xMin, xMax);
    else
      FINDNX(ds.obsTime.data(), nTotal, xMin, xMax);
    std::int16_t low = 0, high = 0;
    if (interp || a.xLog) {
      if (interp)
        LOG2NX(xMin, xMax, low, high);
      else
        LOGNX(xMin, xMax, low, high);
      a.xMinorCount = low;
      a.xDivCount = static_cast<std::int16_t>(high - low);
    } else {
      LINNX(xMin, xMax, a.xStart, a.xStep, a.xDivCount, a.xMinorCount);
    }
    a.xDivCount = atLeast(a.xDivCount, 1);

    // 4. y, and the flow rates.
    float yMin = 1.0e30f, yMax = -1.0e30f, fMin = 1.0e30f, fMax = -1.0e30f;
    if (a.yLog) {
      GETNX(ds.obsDrawdown.data(), nTotal, yMin, yMax);
      if (plotFlow) FINDNX(ds.flowRate.data(), nFlowTotal, fMin, fMax);
      const float obsMin = yMin;
      if (pc.flags.modelComputed) {
        GETNX(ds.calcDrawdown.data(), nTotal, yMin, yMax);
        // The computed curve never pushes the scale below a tenth of the data.
        if (yMin / obsMin < 0.1f) yMin = 0.1f * obsMin;
      }
    } else {
      FINDNX(ds.obsDrawdown.data(), nTotal, yMin, yMax);
      if (plotFlow) FINDNX(ds.flowRate.data(), nFlowTotal, fMin, fMax);
      if (pc.flags.modelComputed) FINDNX(ds.calcDrawdown.data(), nTotal, yMin, yMax);
    }
    if (interp) {
      LOG2NX(yMin, yMax, low, high);
      a.yMinorCount = low;
      a.yDivCount = atLeast(high - low, 1);
      if (plotFlow) {
        if (fMin > 0.0f) {
          LOG2NX(fMin, fMax, low, high);
          a.altYMinorCount = low;
          a.altYDivCount = atLeast(high - low, 1);
          a.altYLog = true;
        } else {
          LINNX(fMin, fMax, a.altYStart, a.altYStep, a.altYDivCount, a.altYMinorCount);
          a.altYLog = false;
        }
      }
    } else if (a.yLog) {
      LOGNX(yMin, yMax, low, high);
      a.yMinorCount = low;
      a.yDivCount = atLeast(high - low, 2);
      if (plotFlow) {
        a.altYLog = fMin > 0.0f;
        if (a.altYLog) {
          LOGNX(fMin, fMax, low, high);
          a.altYMinorCount = low;
          a.altYDivCount = static_cast<std::int16_t>(high - low);
        } else {
          LINNX(fMin, fMax, a.altYStart, a.altYStep, a.altYDivCount, a.altYMinorCount);
        }
      }
    } else {
      a.altYLog = false;
      LINNX(yMin, yMax, a.yStart, a.yStep, a.yDivCount, a.yMinorCount);
      if (plotFlow) LINNX(fMin, fMax, a.altYStart, a.altYStep, a.altYDivCount, a.altYMinorCount);
    }
    a.yDivCount = atLeast(a.yDivCount, 1);
    if (plotFlow) a.altYDivCount = atLeast(a.altYDivCount, 1);

    // 5. Division sizes in inches. Without a flow plot the data plot takes both windows.
    a.xDivSize = (plate.plateEdited ? plate.dataRight - plate.dataLeft : 8.5f) / a.xDivCount;
    float dataHeight, flowHeight = 0.0f;
    if (interp) {
      dataHeight = plotFlow ? 2.7f : 4.7f;
      flowHeight = plotFlow ? 2.0f : 0.0f;
    } else if (plate.plateEdited) {
      dataHeight = plotFlow ? plate.dataTop - plate.dataBottom : plate.dataTop - plate.flowBottom;
      flowHeight = plotFlow ? plate.flowTop - plate.flowBottom : 0.0f;
    } else {
      dataHeight = plotFlow ? 3.0f : 5.0f;
      flowHeight = plotFlow ? 2.0f : 0.0f;
    }
    a.yDivSize = dataHeight / a.yDivCount;
    a.altYDivSize = flowHeight > 0.0f ? flowHeight / a.altYDivCount : 0.0f;
  }
}

// 6. Begins the plot and places it on the plate.
void placePlot(PlotContext& pc, const PlotdFrame& f, bool toPlotter, bool toScreen) {
  AxisSettings& a = pc.ds.axes;
  PlotPlate& plate = pc.ds.plate;
  PlotState& st = pc.plot;
  PLOTXY(pc.dc, toScreen ? 1.0f : 0.0f, toPlotter ? 1.0f : 0.0f, pen::Begin);
  st.xOrigin = 1.125f;
  if (f.interp) {
    st.flowOrigin = 2.25f;
    st.dataOrigin = 2.25f + a.altYDivCount * a.altYDivSize;
  } else if (plate.plateEdited) {
    plate.shrinkFactor = 1.0f;
    if (toScreen) SHRINK(pc);
    st.flowOrigin = plate.flowBottom;
    st.dataOrigin = f.plotFlow ? plate.dataBottom : plate.flowBottom;
    st.xOrigin = plate.dataLeft;
  } else {
    st.flowOrigin = 1.25f;
    st.dataOrigin = 1.25f + a.altYDivCount * a.altYDivSize;
  }
}

// 7. Axis adaptation: the binary log axes of the interpretation screen, downward axes.
void adaptAxes(PlotContext& pc, PlotdFrame& f) {
  AxisSettings& a = pc.ds.axes;
  PlotState& st = pc.plot;
  f.yFirst = a.yStart;
  f.xMinorArg = a.xMinorCount;
  f.yMinorArg = a.yMinorCount;
  if (f.interp) {
    f.xMinorArg = -1;
    a.xStep = 2.0f;
    a.xStart = std::pow(2.0f, static_cast<float>(a.xMinorCount));
    if (a.yLog) {
      f.yMinorArg = -1;
      a.yStep = 2.0f;
      a.yStart = f.yFirst = std::pow(2.0f, static_cast<float>(a.yMinorCount));
    }
  } else {
    if (a.xLog) a.xStep = 0.0f;
    if (a.yLog) {
      a.yStep = 0.0f;
      if (a.yDown) {  // the log axis is drawn downwards from the top
        a.yDivSize = -std::fabs(a.yDivSize);
        st.dataOrigin += std::fabs(a.yDivSize) * a.yDivCount;
      }
    } else if (a.yDown) {  // the numbers decrease upwards
      f.yFirst = a.yStart + std::fabs(a.yStep) * a.yDivCount;
      a.yStep = -std::fabs(a.yStep);
    }
  }
}

// 8 to 11. The grid, the data set name, the y-axis title and the mapping of values into
// these axes.
void drawDataAxes(PlotContext& pc, const PlotdFrame& f) {
  DataSet& ds = pc.ds;
  AxisSettings& a = ds.axes;
  PlotPlate& plate = ds.plate;
  PlotState& st = pc.plot;
  const bool interp = f.interp;
  // 8. Grid; over a flow plot the time axis carries no numbers.
  PLOTXY(pc.dc, st.xOrigin, st.dataOrigin, -pen::Move);
  PENCLR(pc.dc, 6);
  GNGRID(pc, a.xDivSize, a.yDivSize, a.xDivCount, a.yDivCount, a.xStart, f.yFirst, a.xStep, a.yStep,
         f.xMinorArg, f.yMinorArg, !f.plotFlow);

  // 9. Data set name above a plain data plot.
  if (!interp && !plate.plateEdited) {
    const int n = trimmedLength(ds.dataSetName.view());
    const float H = a.yDivSize > 0 ? a.yDivCount * a.yDivSize : 0.0f;
    SYMBOL(pc, a.xDivCount * a.xDivSize / 2.0f - 0.11825f * static_cast<float>(n), H + 0.06875f,
           0.275f, ds.dataSetName.view(), 0.0f, n);
  }

  // 10. y-axis title.
  {
    const std::string title = yAxisTitle(ds);
    const int n = trimmedLength(title);
    SYMBOL(pc, st.yLabelLeft - 0.103125f,
           a.yDivCount * a.yDivSize / 2.0f - 0.059125f * static_cast<float>(n), 0.1375f, title,
           90.0f, n);
  }

  // 11. Mapping of values into these axes.
  FINDAS(a.xOffset, a.xScale, a.xStart, a.xDivSize, a.xStep, a.xMinorCount, a.xLog);
  FINDAS(a.yOffset, a.yScale, f.yFirst, a.yDivSize, a.yStep, a.yMinorCount, a.yLog);
  if (interp) {
    a.xScale = 1.0f / std::log10(a.xStep);
    a.yScale = 1.0f / std::log10(a.yStep);
  }
}

// 13. The computed curve in time order; masked points take part in it.
void plotModelCurve(PlotContext& pc, const PlotdFrame& f) {
  DataSet& ds = pc.ds;
  const int nTotal = f.nTotal;
  pc.dc.pen.penXor = f.interp;  // the interpretation screen removes it by drawing it again
  std::array<float, kMaxPoints> times{}, values{};
  std::copy_n(ds.obsTime.begin(), nTotal, times.begin());
  std::copy_n(ds.calcDrawdown.begin(), nTotal, values.begin());
  SORTL(times.data(), values.data(), nullptr, nullptr, nTotal, false);
  PENCLR(pc.dc, 9);
  GNPLOT(pc, times.data(), values.data(), nTotal, false);
  pc.dc.pen.penXor = false;
}

// 14. The flow-rate axes under the data plot (they stay swapped in until step 16).
void drawFlowAxes(PlotContext& pc, const PlotdFrame& f) {
  DataSet& ds = pc.ds;
  AxisSettings& a = ds.axes;
  PlotState& st = pc.plot;
  const bool interp = f.interp;
  PLOTXY(pc.dc, st.xOrigin, st.flowOrigin, -pen::Move);
  SWAPAX(a);
  std::int16_t flowMinorArg = a.yMinorCount;
  if (interp && a.yLog) {
    flowMinorArg = -1;
    a.yStep = 2.0f;
    a.yStart = std::pow(2.0f, static_cast<float>(a.yMinorCount));
  } else if (a.yLog) {
    a.yStep = 0.0f;
  }
  FINDAS(a.yOffset, a.yScale, a.yStart, a.yDivSize, a.yStep, a.yMinorCount, a.yLog);
  if (interp && a.yLog) a.yScale = 1.0f / std::log10(a.yStep);
  GNGRID(pc, a.xDivSize, a.yDivSize, a.xDivCount, a.yDivCount, a.xStart, a.yStart, a.xStep, a.yStep,
         f.xMinorArg, flowMinorArg, true);
  const std::string title = flowAxisTitle(ds);
  const int n = trimmedLength(title);
  SYMBOL(pc, st.yLabelLeft - 0.34375f,
         a.yDivCount * std::fabs(a.yDivSize) / 2.0f - 0.059125f * static_cast<float>(n), 0.1375f,
         title, 90.0f, n);
}

// 15. The x-axis title, in the frame that carries the time numbers.
void drawTimeTitle(PlotContext& pc) {
  DataSet& ds = pc.ds;
  AxisSettings& a = ds.axes;
  PlotState& st = pc.plot;
  const std::string title = timeAxisTitle(ds);
  const int n = trimmedLength(title);
  SYMBOL(pc, a.xDivCount * a.xDivSize / 2.0f - 0.059125f * static_cast<float>(n),
         st.xLabelBottom - 0.20625f, 0.1375f, title, 0.0f, n);
}

// 16. The flow-rate points, active then masked, and the data plot's axes back.
void plotFlowRates(PlotContext& pc, const PlotdFrame& f) {
  DataSet& ds = pc.ds;
  plotPoints(pc, ds.flowTime.data(), ds.flowRate.data(), f.nFlowActive, f.nFlowTotal);
  SWAPAX(ds.axes);
}

// 17. Back to the data plot's origin (and the plate's, for the border and the box).
void endPlot(PlotContext& pc, const PlotdFrame& f) {
  const PlotPlate& plate = pc.ds.plate;
  PLOTXY(pc.dc, pc.plot.xOrigin, pc.plot.dataOrigin, -pen::Move);
  if (plate.plateEdited) PLOTXY(pc.dc, 0.0f, 0.0f, -pen::Move);
  PLOTXY(pc.dc, 0.0f, 0.0f, pen::Move);
  if (!plate.plateEdited && !f.interp) PLOTXY(pc.dc, 0.0f, 0.0f, pen::End);
}

}  // namespace

void PLOTD(PlotContext& pc, bool toPlotter, bool /*reserved*/, bool toScreen,
           std::string_view operand) {
  PlotdFrame f = plotFlags(pc, operand);
  scaleAxes(pc, f);
  placePlot(pc, f, toPlotter, toScreen);
  adaptAxes(pc, f);
  drawDataAxes(pc, f);
  // 12. Observations, active then masked.
  plotPoints(pc, pc.ds.obsTime.data(), pc.ds.obsDrawdown.data(), f.nActive, f.nTotal);
  if (pc.flags.modelComputed) plotModelCurve(pc, f);
  PENCLR(pc.dc, 6);
  if (f.plotFlow) drawFlowAxes(pc, f);
  drawTimeTitle(pc);
  if (f.plotFlow) plotFlowRates(pc, f);
  endPlot(pc, f);
}

}  // namespace veldo
