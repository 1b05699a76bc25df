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

  ASSERT_GE(b.findPen(1.125f, 1.25f, -3), 0);             // data plot origin
  const int frame = b.findPen(0, 0, 3);
  ASSERT_GE(frame, 0);
  EXPECT_EQ(b.findPen(0, 5, 2, frame), frame + 1);         // left edge, upwards
  EXPECT_GE(b.findPen(2.125f, 5.0f - 0.12f, 3), 0);        // inner tick at the top
  const PenEvent* one = b.findText("1");                    // the decade 10^0 ...
  ASSERT_NE(one, nullptr);
  EXPECT_NEAR(one->x, -0.559f * 0.12f, 1e-5f);
  EXPECT_NEAR(one->y, -0.12f - 3.9f * 0.12f, 1e-5f);
  EXPECT_NEAR(one->height, 1.3f * 0.12f, 1e-5f);
  EXPECT_NE(b.findText("1000"), nullptr);                   // ... plain up to 10^3
  EXPECT_NE(b.findText("4"), nullptr);                      // 10^4 as a raised exponent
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
