// The frame, ticks and numbers of GNGRID and the axis routines, drawn on the screen with
// every pen command and text recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlotFixture.h"
#include "plot/Grid.h"

namespace veldo {
namespace {

using test::PlotBench;

struct GridBench : PlotBench {
  GridBench() {
    PLOTXY(dc, 1, 0, pen::Begin);  // the screen takes part, so texts are recorded
    recorder.clear();
    plot.quickPlot = true;  // one pass per text
    plot.limitLabelHeight = true;
    plot.maxLabelHeight = 0.12f;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& e : recorder.events)
      if (e.kind == PenEvent::Kind::Text) out.push_back(e.text);
    return out;
  }
  int countText(const std::string& t) const {
    int n = 0;
    for (const auto& s : texts()) n += s == t;
    return n;
  }
};

// A 6 x 4.5 inch plot: 0.025 sqrt(27) = 0.13 is cut to 0.12 by the label limit, and a
// division of 0.5 inch cuts it to 0.1 (the inner ticks at the top show it).
TEST(GNGRID, TickLengthIsLimitedByTheLabelHeightAndTheDivisions) {
  struct {
    float xDivSize;
    std::int16_t xDivCount;
    float tick;
  } cases[] = {{1.0f, 6, 0.12f}, {0.5f, 12, 0.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xDivSize);
    GridBench b;
    GNGRID(b.pc, c.xDivSize, 0.75f, c.xDivCount, 6, 0, 0, 1, 1, 5, 5, true);
    const int tick = b.findPen(c.xDivSize, 4.5f - c.tick, 3);
    ASSERT_GE(tick, 0);
    EXPECT_EQ(b.findPen(c.xDivSize, 4.5f, 2, tick), tick + 1);
    // The same length on the horizontal axis below the frame, and 1.5 times it as number height.
    EXPECT_GE(b.findPen(c.xDivSize, -c.tick, 2), 0);
    const PenEvent* one = b.findText("1");
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(one->height, 1.5f * c.tick, 1e-6f);
  }
}

// A 13 x 8 inch plate plot draws every frame line and inner tick twice, 0.01 inch to the
// right or higher; with quickPlot the same plot has single lines.
TEST(GNGRID, LargePlotsDoubleTheirFrameLines) {
  for (const bool quick : {false, true}) {
    SCOPED_TRACE(quick);
    GridBench b;
    b.plot.quickPlot = quick;
    GNGRID(b.pc, 1.3f, 2.0f, 10, 4, 0, 0, 1, 1, 5, 5, true);
    const float h = 0.12f;
    const bool doubled = !quick;
    EXPECT_GE(b.findPen(0, 8, 2), 0);                         // left edge
    EXPECT_EQ(b.findPen(0.01f, 0, 3) >= 0, doubled);          // ... and its twin
    EXPECT_EQ(b.findPen(13.01f, 0, 2) >= 0, doubled);         // right edge twin
    EXPECT_EQ(b.findPen(13.0f - h, 2.01f, 3) >= 0, doubled);  // inner tick twin
    EXPECT_EQ(b.findPen(2.61f, 8.0f - h, 3) >= 0, doubled);   // inner tick twin
    EXPECT_EQ(b.findPen(13.0f, 8.01f, 3) >= 0, doubled);      // top edge twin
    // Axis ticks (drawn by the axis routines) stay single.
    EXPECT_LT(b.findPen(1.31f, 0, 3), 0);
  }
  // 12 x 7 inches is still drawn with single lines.
  GridBench b;
  b.plot.quickPlot = false;
  GNGRID(b.pc, 1.2f, 1.75f, 10, 4, 0, 0, 1, 1, 5, 5, true);
  EXPECT_LT(b.findPen(0.01f, 0, 3), 0);
}

// A factor axis (minor count <= 0) of 12 divisions, start 1 and step 2: the horizontal axis
// numbers every other division from the first, the vertical axis every division.
TEST(GNGRID, FactorAxisOfTwelveDivisions) {
  GridBench b;
  GNGRID(b.pc, 0.5f, 0.4f, 12, 12, 1, 1, 2, 2, -1, -1, true);
  for (const char* every : {"1", "4", "16", "64", "256", "1024", "4096"})
    EXPECT_EQ(b.countText(every), 2) << every;
  for (const char* vertical : {"2", "8", "32", "128", "512", "2048"})
    EXPECT_EQ(b.countText(vertical), 1) << vertical;
  // No minor ticks on a factor axis: every tick below the frame is a full major tick.
  for (const auto& e : b.recorder.events) {
    if (e.kind == PenEvent::Kind::Pen && e.pen == 2 && e.y < 0) {
      EXPECT_NEAR(e.y, -0.08f, 1e-6f);
    }
  }
}

// Decades 10^-4 .. 10^4: -3..3 as plain numbers, -4 and 4 as a raised exponent after a 10.
TEST(LGHAX, PlainDecadesAndRaisedExponents) {
  GridBench b;
  const float h = 0.1f, tick = 0.1f;
  LGHAX(b.pc, 0, 0, h, 1.0f, tick, -4, 8);
  const std::vector<std::string> expected = {"-4", "10",  "0.001", "0.01", "0.1", "1",
                                             "10", "100", "1000",  "4",    "10"};
  EXPECT_EQ(b.texts(), expected);
  const PenEvent* minus4 = b.findText("-4");
  ASSERT_NE(minus4, nullptr);
  EXPECT_NEAR(minus4->x, 0.0f, 1e-6f);
  EXPECT_NEAR(minus4->y, -h - 2 * tick, 1e-6f);
  EXPECT_NEAR(minus4->height, tick, 1e-6f);
  const PenEvent* ten = b.findText("10");  // the 10 before the exponent -4
  EXPECT_NEAR(ten->x, -3 * tick, 1e-6f);
  EXPECT_NEAR(ten->y, -h - 4.1f * tick, 1e-6f);
  EXPECT_NEAR(ten->height, 1.5f * tick, 1e-6f);
  const PenEvent* milli = b.findText("0.001");
  EXPECT_NEAR(milli->x, 1.0f - 0.559f * 5 * tick, 1e-6f);
  EXPECT_NEAR(milli->y, -h - 3.9f * tick, 1e-6f);
  EXPECT_NEAR(b.plot.xLabelBottom, -h - 4.1f * tick, 1e-6f);
  // Eight minor ticks per decade: the one of 2 in the first decade.
  EXPECT_GE(b.findPen(std::log10(2.0f), -h / 2, 2), 0);
}

// The vertical decade axis: the end numbers are moved into the frame's height, and the
// power form sets the exponent one tick further left when it has two characters.
TEST(LGVAX, EndNumbersStayWithinTheFrame) {
  GridBench b;
  const float h = 0.1f, tick = 0.1f;
  LGVAX(b.pc, 0, 0, h, 1.0f, tick, 2, 3);  // 100, 1000, 10^4, 10^5
  const PenEvent* hundred = b.findText("100");
  ASSERT_NE(hundred, nullptr);
  EXPECT_NEAR(hundred->x, -h - 1.118f * 3 * tick, 1e-6f);
  EXPECT_NEAR(hundred->y, -0.75f * tick + 0.9375f * tick, 1e-6f);  // k = 0 raised
  const PenEvent* five = b.findText("5");
  ASSERT_NE(five, nullptr);
  EXPECT_NEAR(five->x, -h - 2 * tick, 1e-6f);
  EXPECT_NEAR(five->y, 3.0f - 0.9375f * tick, 1e-6f);  // k = count lowered, baseline at the tick
  // The 10 of the power form reaches further left than the plain "1000".
  EXPECT_NEAR(b.plot.yLabelLeft, -h - 5 * tick, 1e-6f);
}

}  // namespace
}  // namespace veldo
