// The screen line drawer and the pen commands, checked pixel by pixel on the surface.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "DeviceTestSupport.h"

namespace veldo {
namespace {

using test::DeviceBench;
using Pixels = std::set<std::pair<int, int>>;  // (column, row up from the bottom)

// Every lit pixel of the surface, rows counted upwards as PLOTI counts them.
Pixels lit(const Surface& s) {
  Pixels out;
  // Surface rows count down from the top, so they are turned over: on a 350-row screen y = 349
  // becomes row 0.
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) != 0) out.insert({x, s.height() - 1 - y});
  return out;
}

// One line from (x0, y0) to (x1, y1), rows counted up from the bottom. The order of the expected
// pixels does not matter, as the test compares them as a set.
struct LineCase {
  const char* name;
  int x0, y0, x1, y1;
  std::vector<std::pair<int, int>> expected;
};

// Pixels of a shallow line, one per column from x0 on: columnRun(0, {0, 0, 1}) gives (0,0), (1,0)
// and (2,1).
std::vector<std::pair<int, int>> columnRun(int x0, std::vector<int> rows) {
  std::vector<std::pair<int, int>> v;
  for (std::size_t i = 0; i < rows.size(); ++i) v.push_back({x0 + static_cast<int>(i), rows[i]});
  return v;
}
// The counterpart for steep lines, one pixel per row from y0 upwards: rowRun(3, {7, 7}) gives
// (7,3) and (7,4).
std::vector<std::pair<int, int>> rowRun(int y0, std::vector<int> cols) {
  std::vector<std::pair<int, int>> v;
  for (std::size_t i = 0; i < cols.size(); ++i) v.push_back({cols[i], y0 + static_cast<int>(i)});
  return v;
}

class PlotiLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(PlotiLines, SetsExactlyThePixelsOfTheRule) {
  const LineCase& c = GetParam();
  DeviceBench b;
  b.begin();
  PLOTI(b.dc, c.x0, c.y0, pen::Move);
  PLOTI(b.dc, c.x1, c.y1, pen::Draw);
  // Equal sets mean that no pixel is missing and none is extra, and both ends of the line are
  // included.
  EXPECT_EQ(lit(b.surface()), Pixels(c.expected.begin(), c.expected.end()));
  EXPECT_EQ(b.pen.lastIX, c.x1);
}

// Rows of y = y0 + (dy/dx)(x - x0) rounded (columns likewise for steep lines), worked out
// by hand on screen rows and given here as rows up from the bottom.
INSTANTIATE_TEST_SUITE_P(
    Rule, PlotiLines,
    ::testing::Values(
        LineCase{"horizontal", 10, 20, 14, 20, columnRun(10, {20, 20, 20, 20, 20})},
        LineCase{"horizontalLeftwards", 14, 20, 10, 20, columnRun(10, {20, 20, 20, 20, 20})},
        LineCase{"vertical", 7, 3, 7, 6, rowRun(3, {7, 7, 7, 7})},
        LineCase{"verticalDownwards", 7, 6, 7, 3, rowRun(3, {7, 7, 7, 7})},
        LineCase{"shallow", 0, 0, 7, 3, columnRun(0, {0, 0, 1, 1, 2, 2, 3, 3})},
        LineCase{"shallowBackwards", 7, 2, 0, 0, columnRun(0, {0, 0, 1, 1, 1, 1, 2, 2})},
        // Halves round towards the bottom of the screen: the rule works on screen rows,
        // which count downwards.
        LineCase{"shallowFalling", 100, 10, 104, 8, columnRun(100, {10, 9, 9, 8, 8})},
        LineCase{"steep", 0, 0, 3, 7, rowRun(0, {0, 0, 1, 1, 2, 2, 3, 3})},
        LineCase{"steepBackwards", 2, 7, 0, 0, rowRun(0, {0, 0, 1, 1, 1, 1, 2, 2})},
        LineCase{"diagonal", 5, 5, 8, 8, columnRun(5, {5, 6, 7, 8})},
        LineCase{"point", 9, 9, 9, 9, {{9, 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ploti, RowsCountUpwardsAndPointsAreKeptOnTheScreen) {
  DeviceBench b;  // 640 x 350
  b.begin();
  PLOTI(b.dc, 0, 0, pen::Move);
  // A draw to the point where the pen already stands still sets that one pixel.
  PLOTI(b.dc, 0, 0, pen::Draw);
  EXPECT_NE(b.surface().pixel(0, 349), 0);  // plate row 0 is the bottom screen row
  // Each coordinate is limited on its own: (-50, 5000) becomes the top left corner and (9000,
  // 5000) the top right, so the line runs along the whole top row.
  PLOTI(b.dc, -50, 5000, pen::Move);
  PLOTI(b.dc, 9000, 5000, pen::Draw);
  for (int x = 0; x < 640; ++x) ASSERT_NE(b.surface().pixel(x, 0), 0) << x;
}

TEST(Ploti, ExclusiveOrTwiceLeavesTheSurfaceAsItWas) {
  DeviceBench b;
  b.begin();
  Surface& s = *b.console.surface();
  // A background of mixed colours, so that restoring it needs the exact old value of each pixel
  // and not just black.
  for (int y = 0; y < s.height(); y += 3)
    for (int x = 0; x < s.width(); x += 5)
      s.setPixel(x, y, static_cast<std::uint8_t>((x + y) % 16));
  const auto before = s.pixels();
  b.pen.penXor = true;
  PENCLR(b.dc, 9);
  // Consecutive legs share their end pixels, which one pass may therefore flip twice. The second
  // pass flips every pixel as often as the first, so the total is even and the old colours return.
  auto polyline = [&] {
    PLOTI(b.dc, 10, 10, pen::Move);
    PLOTI(b.dc, 300, 40, pen::Draw);
    PLOTI(b.dc, 20, 300, pen::Draw);
    PLOTI(b.dc, 20, 5, pen::Draw);
    PLOTI(b.dc, 600, 200, pen::Draw);
  };
  polyline();
  // Without this check a drawer that did nothing would pass the comparison below.
  EXPECT_NE(s.pixels(), before);
  polyline();
  EXPECT_EQ(s.pixels(), before);
}

TEST(Ploti, EraseDrawsTheBackground) {
  DeviceBench b;
  b.begin();
  PLOTI(b.dc, 0, 10, pen::Move);
  PLOTI(b.dc, 50, 10, pen::Draw);
  b.pen.penErase = true;
  PLOTI(b.dc, 10, 10, pen::Move);
  PLOTI(b.dc, 20, 10, pen::Draw);
  // Plate row 10 counted from the bottom is surface row 339 of 350.
  const int row = 349 - 10;
  // Columns 9 and 21 lie just outside the erased stretch and must keep the first line's colour.
  EXPECT_NE(b.surface().pixel(9, row), 0);
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(b.surface().pixel(x, row), 0) << x;
  EXPECT_NE(b.surface().pixel(21, row), 0);
}

TEST(Ploti, ColoursGoThroughTheMapAndMonochromeScreensDrawWhite) {
  DeviceBench colour;
  colour.begin();
  PENCLR(colour.dc, 4);
  EXPECT_EQ(colour.pen.currentColour, 9);
  PLOTI(colour.dc, 1, 1, pen::Move);
  PLOTI(colour.dc, 1, 1, pen::Draw);
  EXPECT_EQ(colour.surface().pixel(1, 348), 9);
  // A colour past the end of the map gives palette 2.
  PENCLR(colour.dc, 17);
  EXPECT_EQ(colour.pen.currentColour, 2);
  TXTCLR(colour.dc, 12);
  EXPECT_EQ(colour.console.textColour(), 4);

  DeviceBench mono(4);
  mono.begin();
  const int textBefore = mono.console.textColour();
  PENCLR(mono.dc, 4);
  PLOTI(mono.dc, 1, 1, pen::Move);
  PLOTI(mono.dc, 1, 1, pen::Draw);
  // The one-colour screen gets 15 here, where the map would give 9 for the same pen colour.
  EXPECT_EQ(mono.surface().pixel(1, 348), 15);
  TXTCLR(mono.dc, 12);  // no effect on a one-colour screen
  EXPECT_EQ(mono.console.textColour(), textBefore);
}

TEST(ColourMap, ProgramColoursToPalette) {
  // Indexed by program colour 0 to 16: colour 4 is palette 9 and colour 12 is palette 4. Anything
  // above 16 gives 2.
  const int expected[] = {0, 1, 5, 13, 9, 3, 11, 2, 10, 14, 6, 12, 4, 8, 7, 15, 2};
  for (int c = 0; c <= 16; ++c) EXPECT_EQ(colourMap(c), expected[c]) << c;
  EXPECT_EQ(colourMap(17), 2);
  EXPECT_EQ(colourMap(200), 2);
}

TEST(Plotxy, OriginMoveThenDrawIsALineOnThePlate) {
  DeviceBench b;  // 62.16 x 46.9 pixels per inch
  b.begin();
  // Pen code -3 moves to the point and makes it the new origin. The next call counts from there,
  // so x = 1.0 ends at 2.5 + 1.0 = 3.5 on the plate.
  PLOTXY(b.dc, 2.5f, 1.0f, -3);
  EXPECT_FLOAT_EQ(b.pen.originX, 2.5f);
  PLOTXY(b.dc, 1.0f, 0.0f, pen::Draw);
  EXPECT_FLOAT_EQ(b.pen.lastPlateX, 3.5f);
  EXPECT_FLOAT_EQ(b.pen.lastPlateY, 1.0f);
  // Columns 2.5 * 62.16 = 155.4 and 3.5 * 62.16 = 217.56, row 46.9 (rounded).
  Pixels expected;
  for (int x = 155; x <= 218; ++x) expected.insert({x, 47});
  EXPECT_EQ(lit(b.surface()), expected);
}

TEST(Plotxy, BeginChoosesTheOutputs) {
  struct Case {
    float x, y;
    int mode;
    bool screen;
  };
  // At Begin x asks for the screen and y for the plotter. The resulting mode is -1 for the screen
  // alone, 1 for the plotter alone and 0 for both; a graphics surface exists only when the screen
  // is asked for.
  for (const Case& c : {Case{1, 0, -1, true}, Case{0, 1, 1, false}, Case{1, 1, 0, true}}) {
    DeviceBench b;
    PLOTXY(b.dc, c.x, c.y, pen::Begin);
    EXPECT_EQ(b.pen.outputMode, c.mode);
    EXPECT_EQ(b.console.surface() != nullptr, c.screen);
    if (c.mode >= 0) {
      EXPECT_EQ(b.pen.activePlotter, 99);  // no plotter side: the null device
    }
  }
}

TEST(Plotxy, PointsOffThePlateLandOnTheNearestEdge) {
  DeviceBench b;
  b.begin();
  PLOTXY(b.dc, -3, -3, pen::Move);
  // Columns are held at 639 and rows at the top, which is surface row 0, so the line ends in the
  // top right corner.
  PLOTXY(b.dc, 40, 40, pen::Draw);
  EXPECT_NE(b.surface().pixel(0, 349), 0);
  EXPECT_NE(b.surface().pixel(639, 0), 0);
}

TEST(Plotxy, EndShowsThePictureUntilAKeyThenReturnsToText) {
  DeviceBench b;
  // The bench turns the wait off. With it on, End reads a key, so one has to be queued before that
  // call.
  b.pen.waitAtEnd = true;
  int frames = 0;
  std::size_t litAtEnd = 0;
  b.pen.frameSink = [&](const Surface& s) {
    ++frames;
    litAtEnd = lit(s).size();
  };
  PenRecorder rec;
  // Set before begin so that Begin is recorded too: the four events are begin, move, draw and end.
  b.pen.recorder = &rec;
  b.begin();
  PLOTXY(b.dc, 1, 1, pen::Move);
  PLOTXY(b.dc, 2, 1, pen::Draw);
  b.keys->type("x");
  PLOTXY(b.dc, 0, 0, pen::End);
  EXPECT_EQ(frames, 1);
  // One inch at 62.16 pixels per inch runs from column 62 to 124, which is 63 pixels.
  EXPECT_GT(litAtEnd, 50u);
  EXPECT_EQ(b.keys->pendingKeys(), 0u);
  EXPECT_EQ(b.console.surface(), nullptr);
  EXPECT_EQ(b.pen.screen.videoMode, 0);
  ASSERT_EQ(rec.events.size(), 4u);
  EXPECT_EQ(rec.events[2].pen, pen::Draw);
  EXPECT_FLOAT_EQ(rec.events[2].x, 2.0f);
}

TEST(Plotxy, RecorderSeesOriginsAndColours) {
  DeviceBench b;
  PenRecorder rec;
  b.pen.recorder = &rec;
  b.begin();
  PLOTXY(b.dc, 1.5f, 2.0f, -3);
  PENCLR(b.dc, 6);
  PLOTXY(b.dc, 0.5f, 0.25f, pen::Draw);
  ASSERT_EQ(rec.events.size(), 4u);
  EXPECT_EQ(rec.events[1].pen, -3);
  EXPECT_FLOAT_EQ(rec.events[1].originX, 1.5f);
  EXPECT_EQ(rec.events[2].kind, PenEvent::Kind::PenColour);
  // The recorder keeps the program's colour number 6, not palette 11 to which the map turns it.
  EXPECT_EQ(rec.events[2].pen, 6);
  EXPECT_FLOAT_EQ(rec.events[3].originY, 2.0f);
}

}  // namespace
}  // namespace veldo

namespace veldo {
namespace {

TEST(Ichint, PlotterUnitsAreLimitedToThePlotter) {
  PenDevice p;
  p.plotterUnitsX = p.plotterUnitsY = 1021;  // HP 7475
  p.plotterLimitX = p.plotterLimitY = 16640;
  p.plotterMaxIX = p.plotterMaxIY = 16640;
  p.originX = 1.0f;
  p.originY = 0.5f;
  ICHINT(p, 2.0f, 0.25f);
  EXPECT_EQ(p.plotterIX, 3063);  // 3 inches: 3063 units
  EXPECT_EQ(p.plotterIY, 766);   // 0.75 inch: 765.75, rounded
  EXPECT_NEAR(p.lastPlateX, 3.0f, 1e-5f);
  ICHINT(p, 40.0f, -5.0f);  // beyond the paper on both sides
  EXPECT_EQ(p.plotterIX, 16640);
  EXPECT_EQ(p.plotterIY, 0);
  // The plate position is worked back from the limited units, so it is about 16.3 inches and not
  // the 41 asked for.
  EXPECT_NEAR(p.lastPlateX, 16640.0f / 1021, 1e-4f);
  EXPECT_FLOAT_EQ(p.lastPlateY, 0.0f);
}

}  // namespace
}  // namespace veldo

#include <limits>

#include "device/StrokeFont.h"

namespace veldo {
namespace {

// A curve through log 0 or a division by zero hands over infinities and NaN: the pen
// lands on the screen edge and nothing breaks.
TEST(Plotxy, PointsThatAreNotNumbersLandOnTheEdge) {
  test::DeviceBench b;
  b.begin();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  PLOTXY(b.dc, 1, 1, pen::Move);
  // Not-a-number goes to column 0, while an infinity goes to the edge on its own side.
  PLOTXY(b.dc, nan, 1, pen::Draw);
  EXPECT_EQ(b.pen.lastIX, 0);
  PLOTXY(b.dc, inf, -inf, pen::Draw);
  EXPECT_EQ(b.pen.lastIX, 639);
  EXPECT_EQ(b.pen.lastIY, 349);  // the bottom screen row
  // Nothing is checked after these two calls; they only have to return with such positions, sizes
  // and angles.
  SYMBLI(b.dc, nan, inf, 0.2f, "AB", nan, 2);
  SYMBLI(b.dc, 1e30f, -1e30f, 1e30f, "g", 0, 1);
  PenDevice p;
  p.plotterUnitsX = p.plotterUnitsY = 1000;
  p.plotterLimitX = p.plotterLimitY = 48000;
  p.plotterMaxIX = p.plotterMaxIY = 48000;
  // The plotter side follows the same rule: not-a-number gives 0 and plus infinity gives the
  // limit, 48000.
  ICHINT(p, nan, inf);
  EXPECT_EQ(p.plotterIX, 0);
  EXPECT_EQ(p.plotterIY, 48000);
}

}  // namespace
}  // namespace veldo
