#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "plot/DataPlot.h"
#include "plot/Plate.h"

namespace veldo {
namespace {

using test::PlotBench;

// A log-log constant-rate test from 1 to 1000 min and 0.1 to 10 ft, worked out by hand:
// x: decades 10^0..10^4 (an exact power of ten opens a new decade), 8.5/4 = 2.125 inch
// each; y: decades 10^-2..10^2, 5/4 = 1.25 inch; origin (1.125, 1.25); ticks 0.12 inch
// (0.025 sqrt(8.5 x 5) = 0.163 cut to the 0.12 label limit).
TEST(PLOTD, LogLogConstantRateAxes) {
  PlotBench b;
  b.setPoints({1, 10, 100, 1000}, {0.1f, 1, 3, 10});
  PLOTD(b.pc, false, false, true, "");
  const AxisSettings& a = b.ds.axes;
  EXPECT_EQ(a.xMinorCount, 0);
  EXPECT_EQ(a.xDivCount, 4);
  EXPECT_FLOAT_EQ(a.xDivSize, 2.125f);
  EXPECT_EQ(a.yMinorCount, -2);
  EXPECT_EQ(a.yDivCount, 4);
  EXPECT_FLOAT_EQ(a.yDivSize, 1.25f);

  ASSERT_GE(b.findPen(1.125f, 1.25f, -3), 0);  // data plot origin
  const int frame = b.findPen(0, 0, 3);
  ASSERT_GE(frame, 0);
  EXPECT_EQ(b.findPen(0, 5, 2, frame), frame + 1);   // left edge, upwards
  EXPECT_GE(b.findPen(2.125f, 5.0f - 0.12f, 3), 0);  // inner tick at the top
  const PenEvent* one = b.findText("1");             // the decade 10^0 ...
  ASSERT_NE(one, nullptr);
  EXPECT_NEAR(one->x, -0.559f * 0.12f, 1e-5f);
  EXPECT_NEAR(one->y, -0.12f - 3.9f * 0.12f, 1e-5f);
  EXPECT_NEAR(one->height, 1.3f * 0.12f, 1e-5f);
  EXPECT_NE(b.findText("1000"), nullptr);  // ... plain up to 10^3
  EXPECT_NE(b.findText("4"), nullptr);     // 10^4 as a raised exponent
  EXPECT_NE(b.findText("0.01"), nullptr);
  EXPECT_NE(b.findText("Drawdown (feet)"), nullptr);
  EXPECT_NE(b.findText("Time (min)"), nullptr);
  // The point at (10 min, 1 ft) is a square of half-size 0.03 round (2.125, 2.5).
  EXPECT_GE(b.findPen(2.125f - 0.03f, 2.5f - 0.03f, 3), 0);
  // The plot ends (pen 0) since it is not on a plate.
  ASSERT_FALSE(b.recorder.events.empty());
  EXPECT_EQ(b.events(PenEvent::Kind::Pen).back().pen, 0);
}

TEST(PLOTD, DrawsWhatItCanOfDegenerateData) {
  struct Case {
    const char* what;
    std::vector<float> t, s;
    int active;
  } cases[] = {
      {"no points", {}, {}, -1},
      {"one point", {5}, {0.5f}, -1},
      {"all masked", {1, 2, 3}, {1, 2, 3}, 0},
      {"zero and negative on log axes", {0, -1, 10}, {0, -2, 1}, -1},
      {"equal times", {3, 3, 3}, {1, 2, 3}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlotBench b;
    b.setPoints(c.t, c.s, c.active);
    b.flags.modelComputed = true;
    for (int i = 0; i < b.ds.nPointsTotal; ++i) b.ds.calcDrawdown[i] = b.ds.obsDrawdown[i] * 1.1f;
    PLOTD(b.pc, false, false, true, "");
    ASSERT_FALSE(b.recorder.events.empty());
    EXPECT_EQ(b.events(PenEvent::Kind::Pen).back().pen, 0);
    for (const auto& e : b.recorder.events) {
      EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y));
    }
  }
}

TEST(GNPLOT, ClipsAndBreaksTheCurve) {
  PlotBench b;
  AxisSettings& a = b.ds.axes;
  a.xDivSize = 1;
  a.xDivCount = 4;
  a.yDivSize = 1;
  a.yDivCount = 4;
  a.xLog = a.yLog = false;
  a.xScale = a.yScale = 1;
  a.xOffset = a.yOffset = 0;
  b.pen.outputMode = 1;  // plotter side only: pen commands are recorded, nothing drawn
  const float x[] = {1, 2, 2, 3, 9, 3.5f};
  const float y[] = {1, 1, 2, 2, 2, 3};
  GNPLOT(b.pc, x, y, 6, false);
  const auto pens = b.events(PenEvent::Kind::Pen);
  ASSERT_EQ(pens.size(), 5u);  // the point at x = 9 is outside
  EXPECT_EQ(pens[0].pen, 3);
  EXPECT_EQ(pens[1].pen, 2);
  EXPECT_EQ(pens[2].pen, 3);  // equal times lift the pen
  EXPECT_EQ(pens[3].pen, 2);
  EXPECT_EQ(pens[4].pen, 3);  // after the clipped point a new piece starts
}

TEST(PLTMDL, BoxOfTwoParametersIsThirtyOneCellsWide) {
  PlotBench b;
  b.ds.model.nParams = 2;
  b.ds.model.param[0] = 1.0e-4f;
  b.ds.model.param[1] = 2170;
  b.ds.plate.borderLines = 1;
  b.pen.outputMode = 1;
  PLTMDL(b.pc, false);
  const PlotPlate& p = b.ds.plate;
  const float hwIn = (p.modelRight - p.modelLeft) / 2, hhIn = (p.modelTop - p.modelBottom) / 2;
  const float h = std::min(hwIn / (0.43f * 31), 1.2f * hhIn / 3);
  const float cx = (p.modelLeft + p.modelRight) / 2, cy = (p.modelBottom + p.modelTop) / 2;
  // The outer frame: lower left corner of a box 31 cells wide and 5 h high.
  EXPECT_GE(b.findPen(cx - 0.43f * h * 31, cy - 0.8333f * h * 3, 3), 0);
}

TEST(SHRINK, ReducesAPlateThatDoesNotFitTheScreen) {
  PlotBench b;
  b.pen.screen.pixelsPerInchX = 64;
  b.pen.screen.pixelsPerInchY = 64;
  SHRINK(b.pc);
  EXPECT_NEAR(b.ds.plate.shrinkFactor, 9.9f / 14.9f, 1e-5f);
  EXPECT_NEAR(b.pen.screen.pixelsPerInchX, 64 * 9.9f / 14.9f, 1e-3f);
  b.ds.plate.borderRight = b.ds.plate.dataRight = b.ds.plate.modelRight = 10.5f;
  b.ds.plate.borderTop = b.ds.plate.dataTop = 7.5f;
  b.pen.screen.pixelsPerInchX = 64;
  SHRINK(b.pc);
  EXPECT_FLOAT_EQ(b.ds.plate.shrinkFactor, 1.0f);
  EXPECT_FLOAT_EQ(b.pen.screen.pixelsPerInchX, 64);
}

}  // namespace
}  // namespace veldo

namespace veldo {
namespace {

using test::PlotBench;

// Index of the first text event with this text after event `from`, or -1.
int textAfter(const PlotBench& b, const std::string& text, int from) {
  for (int i = from; i < static_cast<int>(b.recorder.events.size()); ++i)
    if (b.recorder.events[i].kind == PenEvent::Kind::Text && b.recorder.events[i].text == text)
      return i;
  return -1;
}

// Variable rate, 1..100 min: three decades of 8.5/3 inch; data 0.5..5 ft in decades
// 10^-1..10^1 of 3.0/2 inch; the schedule 100..200 gal/min in the decade 10^2..10^3 of
// 2 inch under it. The data plot stands on the flow plot: origins 1.25 and 1.25 + 2.
TEST(PLOTD, VariableRateTestGetsItsFlowRatePlot) {
  PlotBench b;
  b.ds.testCode = "VCON";
  b.ds.unitFlowVolume = 4;  // gal
  b.ds.unitFlowTime = 2;    // min
  b.setPoints({1, 10, 100}, {0.5f, 2, 5});
  b.ds.flowTime[0] = 10;
  b.ds.flowRate[0] = 100;
  b.ds.flowTime[1] = 50;
  b.ds.flowRate[1] = 200;
  b.ds.nFlow = b.ds.nFlowTotal = 2;
  PLOTD(b.pc, false, false, true, "");
  const AxisSettings& a = b.ds.axes;
  EXPECT_EQ(a.xDivCount, 3);
  EXPECT_EQ(a.yDivCount, 2);
  EXPECT_FLOAT_EQ(a.yDivSize, 1.5f);
  EXPECT_TRUE(a.altYLog);
  EXPECT_EQ(a.altYMinorCount, 2);
  EXPECT_EQ(a.altYDivCount, 1);
  EXPECT_FLOAT_EQ(a.altYDivSize, 2.0f);

  const int dataOrigin = b.findPen(1.125f, 3.25f, -3);
  const int flowOrigin = b.findPen(1.125f, 1.25f, -3);
  ASSERT_GE(dataOrigin, 0);
  ASSERT_GT(flowOrigin, dataOrigin);
  // The time numbers and title belong to the flow plot only.
  EXPECT_EQ(textAfter(b, "100", 0), textAfter(b, "100", flowOrigin));
  EXPECT_GT(textAfter(b, "Time (min)", flowOrigin), flowOrigin);
  EXPECT_GT(textAfter(b, "FLOW RATE(gal/min)", flowOrigin), flowOrigin);
  // The schedule point (10 min, 100 gal/min) sits on the flow plot's lower edge.
  EXPECT_GT(b.findPen(8.5f / 3 - 0.03f, -0.03f, 3, flowOrigin), flowOrigin);
  // Both axis sets are back in place afterwards.
  EXPECT_FLOAT_EQ(b.ds.axes.yDivSize, 1.5f);
}

// Linear axes 0..7.3 min and 0..1.2 ft: 8 steps of 1 min (8.5/8 inch), 5 of 0.25 ft (1 inch).
TEST(PLOTD, LinearAxesCarryTheirNumbers) {
  PlotBench b;
  b.ds.axes.xLog = b.ds.axes.yLog = false;
  b.setPoints({0.5f, 3, 7.3f}, {0.1f, 0.7f, 1.2f});
  PLOTD(b.pc, false, false, true, "");
  const AxisSettings& a = b.ds.axes;
  EXPECT_EQ(a.xDivCount, 8);
  EXPECT_FLOAT_EQ(a.xStep, 1.0f);
  EXPECT_EQ(a.yDivCount, 5);
  EXPECT_FLOAT_EQ(a.yStep, 0.25f);
  const PenEvent* one = b.findText("1");
  ASSERT_NE(one, nullptr);
  EXPECT_NEAR(one->x, 1.0625f - 0.645f * 0.12f, 1e-5f);
  EXPECT_NEAR(one->y, -0.12f - 2.7f * 0.12f, 1e-5f);
  const PenEvent* quarter = b.findText("0.25");
  ASSERT_NE(quarter, nullptr);
  EXPECT_NEAR(quarter->x, -0.12f - 4.5f * 1.29f * 0.12f, 1e-5f);
  EXPECT_NEAR(quarter->y, 1.0f - 0.75f * 0.12f, 1e-5f);
  EXPECT_NE(b.findText("0.75"), nullptr);
  // A minor tick (5 per division) halfway between 0 and 1 min: at 0.2 x 1.0625.
  EXPECT_GE(b.findPen(0.2125f, 0, 3), 0);
}

// The log y axis increasing downwards: the frame hangs below the origin, which moves up
// by the plot height.
TEST(PLOTD, DownwardAxisHangsTheFrameBelowTheOrigin) {
  PlotBench b;
  b.ds.axes.yDown = true;
  b.setPoints({1, 10, 100, 1000}, {0.1f, 1, 3, 10});
  PLOTD(b.pc, false, false, true, "");
  EXPECT_FLOAT_EQ(b.ds.axes.yDivSize, -1.25f);
  ASSERT_GE(b.findPen(1.125f, 6.25f, -3), 0);
  const PenEvent* one = b.findText("1");
  ASSERT_NE(one, nullptr);
  EXPECT_NEAR(one->y, -5.0f - 0.12f - 3.9f * 0.12f, 1e-5f);  // under the lower edge
  // (10 min, 1 ft) lies two decades below the top.
  EXPECT_GE(b.findPen(2.125f - 0.03f, -2.5f - 0.03f, 3), 0);
}

TEST(PLOTD, MaskedPointsAreCrosses) {
  PlotBench b;
  b.setPoints({1, 10, 100, 1000}, {0.1f, 1, 3, 10}, 2);
  PLOTD(b.pc, false, false, true, "");
  const float px = 2 * 2.125f, py = (std::log10(3.0f) + 2) * 1.25f;
  const int cross = b.findPen(px - 0.03f, py + 0.03f, 3);
  ASSERT_GE(cross, 0);
  EXPECT_EQ(b.findPen(px + 0.03f, py - 0.03f, 2, cross), cross + 1);
  // No square there: a square would start with its lower edge.
  const int lowerLeft = b.findPen(px - 0.03f, py - 0.03f, 3);
  ASSERT_GE(lowerLeft, 0);
  EXPECT_LT(b.findPen(px + 0.03f, py - 0.03f, 2, lowerLeft), 0);
}

TEST(PLOTD, CtrlKStopsTheDrawing) {
  PlotBench b;
  b.setPoints({1, 10, 100, 1000}, {0.1f, 1, 3, 10});
  b.console.LKILL(1);
  b.keys->press(key::ctrl('K'));  // pressed while the plot is being drawn
  PLOTD(b.pc, false, false, true, "");
  b.console.LKILL(-1);
  // The grid stopped after its first horizontal line: no axis numbers, but the plot ended.
  EXPECT_EQ(b.findText("1000"), nullptr);
  EXPECT_EQ(b.events(PenEvent::Kind::Pen).back().pen, 0);
}

}  // namespace
}  // namespace veldo

namespace veldo {
namespace {

using test::PlotBench;

// The interpretation screen forces binary log axes: 1..100 min gives powers of two 2^0..2^7
// (factor axis, start 1, step 2, all 7 divisions numbered), 0.3..6 ft gives 2^-2..2^3 on
// 4.7 inches; the user's axes are kept, and the plot stays open for the trial curves.
TEST(PLOTD, InterpretationScreenDrawsBinaryAxes) {
  PlotBench b;
  b.flags.equivRequested = true;
  b.ds.axes.xLog = b.ds.axes.yLog = false;  // the user's own choice, kept aside
  b.setPoints({1, 4, 100}, {0.3f, 1, 6});
  PLOTD(b.pc, false, false, true, "");
  const AxisSettings& a = b.ds.axes;
  EXPECT_FALSE(b.plot.savedAxes.xLog);
  EXPECT_TRUE(b.plot.quickPlot);
  EXPECT_EQ(a.xDivCount, 7);
  EXPECT_FLOAT_EQ(a.xStart, 1.0f);
  EXPECT_FLOAT_EQ(a.xStep, 2.0f);
  EXPECT_EQ(a.yMinorCount, -2);
  EXPECT_EQ(a.yDivCount, 5);
  EXPECT_FLOAT_EQ(a.yStart, 0.25f);
  EXPECT_FLOAT_EQ(a.yDivSize, 4.7f / 5);
  ASSERT_GE(b.findPen(1.125f, 2.25f, -3), 0);
  for (const char* t : {"1", "2", "4", "8", "16", "32", "64", "128", "0.25", "0.5"})
    EXPECT_NE(b.findText(t), nullptr) << t;
  // (4 min, 1 ft): two divisions right, two up.
  const float dx = 8.5f / 7, dy = 4.7f / 5;
  EXPECT_GE(b.findPen(2 * dx - 0.03f, 2 * dy - 0.03f, 3), 0);
  EXPECT_NE(b.events(PenEvent::Kind::Pen).back().pen, 0);
  for (const auto& e : b.events(PenEvent::Kind::Text))
    EXPECT_LT(e.height, 0.275f) << e.text;  // no name
}

}  // namespace
}  // namespace veldo

namespace veldo {
namespace {

using test::PlotBench;

// The pen commands of the computed curve: those after its colour (9) up to the next colour.
std::vector<PenEvent> curvePens(const PlotBench& b) {
  std::vector<PenEvent> out;
  bool inCurve = false;
  for (const auto& e : b.recorder.events) {
    if (e.kind == PenEvent::Kind::PenColour)
      inCurve = e.pen == 9;
    else if (inCurve && e.kind == PenEvent::Kind::Pen)
      out.push_back(e);
  }
  return out;
}

// A curve far below the data widens the log scale only to a tenth of the smallest
// observation (0.1 ft: decades from 10^-3, not 10^-5); its times are drawn in order.
TEST(PLOTD, ComputedCurveIsSortedAndLimitsTheScale) {
  PlotBench b;
  b.setPoints({100, 1, 1000, 10}, {3, 0.1f, 10, 1});
  const float calc[] = {2, 1.0e-4f, 9, 0.8f};
  std::copy(std::begin(calc), std::end(calc), b.ds.calcDrawdown.begin());
  b.flags.modelComputed = true;
  PLOTD(b.pc, false, false, true, "");
  EXPECT_EQ(b.ds.axes.yMinorCount, -3);
  const auto pens = curvePens(b);
  ASSERT_GE(pens.size(), 3u);  // 1e-4 ft at 1 min lies below the axis: clipped
  EXPECT_EQ(pens[0].pen, 3);
  for (std::size_t i = 1; i < pens.size(); ++i) {
    EXPECT_EQ(pens[i].pen, 2);
    EXPECT_GT(pens[i].x, pens[i - 1].x);
  }
  EXPECT_NEAR(pens[0].x, 2.125f, 1e-5f);  // the first point inside is the one at 10 min
}

// On a log axis the curve is interrupted where its values change sign.
TEST(GNPLOT, SignChangeOnALogAxisLiftsThePen) {
  PlotBench b;
  AxisSettings& a = b.ds.axes;
  a.xDivSize = a.yDivSize = 1;
  a.xDivCount = a.yDivCount = 4;
  a.xLog = false;
  a.yLog = true;
  a.xScale = a.yScale = 1;
  a.xOffset = 0;
  a.yOffset = 2;  // 10^-2 at the bottom
  b.pen.outputMode = 1;
  const float x[] = {1, 2, 3};
  const float y[] = {1, -1, -2};  // magnitudes 1, 1, 2 all inside
  GNPLOT(b.pc, x, y, 3, false);
  const auto pens = b.events(PenEvent::Kind::Pen);
  ASSERT_EQ(pens.size(), 3u);
  EXPECT_EQ(pens[0].pen, 3);
  EXPECT_EQ(pens[1].pen, 2);  // the rules look at points 2..N-1 and their successors only,
  EXPECT_EQ(pens[2].pen, 2);  // so the change between points 1 and 2 draws through
  const float y2[] = {1, 1, -2};
  b.recorder.clear();
  GNPLOT(b.pc, x, y2, 3, false);
  const auto lifted = b.events(PenEvent::Kind::Pen);
  ASSERT_EQ(lifted.size(), 3u);
  EXPECT_EQ(lifted[2].pen, 3);
}

// The flow-rate plot belongs to a blank operand or MASK (down to M); any other word, as
// the interpretation screen passes, leaves it out.
TEST(PLOTD, OperandDecidesTheFlowRatePlot) {
  struct {
    const char* operand;
    bool interp;
    bool flowPlot;
  } cases[] = {{"", false, true},
               {"MASK", true, true},
               {"M", true, true},
               {"", true, false},
               {"TRIAL", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operand);
    PlotBench b;
    b.ds.testCode = "VCON";
    b.flags.equivRequested = c.interp;
    b.setPoints({1, 10, 100}, {0.5f, 2, 5});
    b.ds.flowTime[0] = 10;
    b.ds.flowRate[0] = 100;
    b.ds.nFlow = b.ds.nFlowTotal = 1;
    PLOTD(b.pc, false, false, true, c.operand);
    bool flowTitle = false;
    for (const auto& e : b.events(PenEvent::Kind::Text))
      flowTitle |= e.text.rfind("FLOW RATE(", 0) == 0;
    EXPECT_EQ(flowTitle, c.flowPlot);
  }
}

}  // namespace
}  // namespace veldo
