// The dot-matrix printer: the byte stream of a small plot, read back by a small Epson
// interpreter, equals the bitmap the test draws itself, for each density; the settings
// boxes; no output, Ctrl-K and a plot wider than the paper.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "PlotterBench.h"

namespace veldo {
namespace {

using test::PlotterBench;
using Dots = std::set<std::pair<int, int>>;  // (row along the paper, column across it)

constexpr char kESC = 27;

// What an Epson printer puts on the paper: ESC "K" and ESC "Z" print 8 pins, one byte per
// column, top pin first; the pins are 1 dot row apart in low density and 3 in the
// interleaved high densities; LF feeds 8 rows (ESC "A" 8), ESC "J" n feeds n rows.
Dots printed(const std::string& s, int pinStep, std::string& setup, std::string& end) {
  Dots dots;
  std::size_t i = 0;
  // The set-up bytes before the first line and the end bytes after the last one.
  while (i < s.size() && s[i] == kESC && (s[i + 1] == '@' || s[i + 1] == 'A')) {
    setup += s.substr(i, s[i + 1] == '@' ? 2 : 3);
    i += s[i + 1] == '@' ? 2 : 3;
  }
  int row = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\f') {
      end = s.substr(i);
      break;
    }
    if (c == '\r') {
      ++i;
    } else if (c == '\n') {
      row += 8;
      ++i;
    } else if (c == kESC && s[i + 1] == 'J') {
      row += static_cast<unsigned char>(s[i + 2]);
      i += 3;
    } else if (c == kESC && (s[i + 1] == 'K' || s[i + 1] == 'Z')) {
      const int n =
          static_cast<unsigned char>(s[i + 2]) + 256 * static_cast<unsigned char>(s[i + 3]);
      for (int col = 0; col < n; ++col) {
        const auto byte = static_cast<unsigned char>(s[i + 4 + static_cast<std::size_t>(col)]);
        for (int pin = 0; pin < 8; ++pin)
          if (byte & (0x80 >> pin)) dots.insert({row + pin * pinStep, col});
      }
      i += 4 + static_cast<std::size_t>(n);
    } else {
      ADD_FAILURE() << "unexpected byte " << static_cast<int>(c) << " at " << i;
      break;
    }
  }
  return dots;
}

int dot(float inches, float perInch) { return static_cast<int>(inches * perInch + 0.5f); }

struct Density {
  char key;
  float along, across;  // dots per inch
  std::string setup, end;
};

TEST(Raster, ByteStreamIsTheBitmapOfThePlotForEachDensity) {
  const Density densities[] = {
      {'1', 72, 60,
       "\x1b@\x1b"
       "A\x08",
       "\f\a\x1b@"},
      {'2', 180, 240,
       "\x1b@\x1b"
       "A\x07",
       "\f\a\x1b@"},
      {'3', 216, 240,
       "\x1b@\x1b"
       "A\x07",
       "\f\a\x1b@"},
      {'P', 100, 100, "", "\f"},
  };
  for (const Density& d : densities) {
    PlotterBench b(8);
    b.plotters->raster.densityKey = d.key;
    b.plotters->raster.sizeKey = 'N';
    b.plotters->raster.portKey = '4';  // to a file
    b.defaults.rasterParams = {d.key, 'N', '4', 0, 0};
    PLOTXY(b.dc, 0, 1, pen::Begin);
    PLOTXY(b.dc, 0.5f, 0.5f, pen::Move);
    PLOTXY(b.dc, 1.5f, 0.5f, pen::Draw);  // along the paper
    PLOTXY(b.dc, 1.5f, 1.0f, pen::Draw);  // across it
    PLOTXY(b.dc, 0.2f, 0.3f, pen::Move);
    PLOTXY(b.dc, 0.2f, 0.3f, pen::Draw);  // a single dot
    PLOTXY(b.dc, 0, 0, pen::End);

    // The bitmap drawn here: the rows along the paper are plate x, the columns plate y.
    Dots expected;
    for (int r = dot(0.5f, d.along); r <= dot(1.5f, d.along); ++r)
      expected.insert({r, dot(0.5f, d.across)});
    for (int c = dot(0.5f, d.across); c <= dot(1.0f, d.across); ++c)
      expected.insert({dot(1.5f, d.along), c});
    expected.insert({dot(0.2f, d.along), dot(0.3f, d.across)});

    // High densities print 24 rows in three passes: rows p, p + 3, ... after feeds of 1/216.
    const int pinStep = d.key == '2' || d.key == '3' ? 3 : 1;
    std::string setup, end;
    const Dots got = printed(b.bytes, pinStep, setup, end);
    EXPECT_EQ(got, expected) << "density " << d.key;
    EXPECT_EQ(setup, d.setup) << "density " << d.key;
    EXPECT_EQ(end, d.end) << "density " << d.key;
    const char letter = d.key == '2' || d.key == '3' ? 'Z' : 'K';
    EXPECT_NE(b.bytes.find(std::string{kESC, letter}), std::string::npos) << d.key;
    EXPECT_EQ(b.extensions, (std::vector<std::string>{"PRN"}));
  }
}

TEST(Raster, TextsAreDrawnWithTheScreenFont) {
  PlotterBench b(8);
  b.plotters->raster.portKey = '4';
  b.defaults.rasterParams = {'1', 'N', '4', 0, 0};
  PLOTXY(b.dc, 0, 1, pen::Begin);
  b.text(1, 1, 0.35f, "-", 0);  // M(0,3) D(4,3): across the paper at 1 + 3/7 x 0.35 inch
  PLOTXY(b.dc, 0, 0, pen::End);
  std::string setup, end;
  const Dots got = printed(b.bytes, 1, setup, end);
  Dots expected;
  for (int r = dot(1.0f, 72); r <= dot(1.2f, 72); ++r) expected.insert({r, dot(1.15f, 60)});
  EXPECT_EQ(got, expected);
}

TEST(Raster, SettingsBoxesKeepTheirAnswersInTheDefaults) {
  PlotterBench b(0);
  b.plotters->selected = 0;
  b.keys->type("83W4");
  FixedText<16> name;
  EXPECT_EQ(b.plotters->IPLSET(b.dc, true, name), 8);
  EXPECT_EQ(b.plotters->raster.densityKey, '3');
  EXPECT_EQ(b.plotters->raster.sizeKey, 'W');
  EXPECT_EQ(b.plotters->raster.portKey, '4');
  EXPECT_EQ(b.defaults.rasterParams[0], '3');
  EXPECT_EQ(b.defaults.plotterType, 8);
  // Enter keeps the density; Esc in the port box gives the plot up.
  b.keys->type("8\rN");
  b.keys->press(key::Esc);
  EXPECT_EQ(b.plotters->IPLSET(b.dc, true, name), 0);
  EXPECT_EQ(b.plotters->raster.densityKey, '3');
}

TEST(Raster, NoPrinterOutputSendsNothing) {
  PlotterBench b(8);
  b.defaults.rasterParams = {'1', 'N', 'N', 0, 0};
  b.smallPlot();
  EXPECT_TRUE(b.bytes.empty());
  EXPECT_TRUE(b.extensions.empty());
}

TEST(Raster, CtrlKSendsNothingAndSaysSo) {
  PlotterBench b(8);
  b.defaults.rasterParams = {'1', 'N', '4', 0, 0};
  b.console.LKILL(1);
  PLOTXY(b.dc, 0, 1, pen::Begin);
  PLOTXY(b.dc, 1, 1, pen::Draw);
  b.keys->pressAhead(key::ctrl('K'));
  b.keys->type(" ");  // closes the message
  PLOTXY(b.dc, 0, 0, pen::End);
  b.console.LKILL(-1);
  EXPECT_TRUE(b.bytes.empty());
  EXPECT_NE(b.keys->transcript.find("PLOT ABORTED"), std::string::npos);
}

TEST(Raster, APlotWiderThanThePaperIsCut) {
  PlotterBench b(8);
  b.defaults.rasterParams = {'1', 'N', '4', 0, 0};
  b.keys->type(" ");
  PLOTXY(b.dc, 0, 1, pen::Begin);
  PLOTXY(b.dc, 0.1f, 7.5f, pen::Move);
  PLOTXY(b.dc, 0.1f, 9.0f, pen::Draw);  // narrow paper: 480 dots, 8 inches
  PLOTXY(b.dc, 0, 0, pen::End);
  EXPECT_NE(b.keys->transcript.find("Image too large for printer"), std::string::npos);
  std::string setup, end;
  const Dots got = printed(b.bytes, 1, setup, end);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.rbegin()->second, 479);  // the last column of the paper
}

// Only a text that reaches across the edge of the paper makes the plot too large: a
// horizontal title near the edge rises only by its height.
TEST(Raster, ATextIsTooLargeOnlyWhereItCrossesTheEdgeOfThePaper) {
  struct Case {
    float y, angle;
    bool tooLarge;
  } cases[] = {
      {7.5f, 0.0f, false},   // 0.35 inch high: up to 7.85 of the 8 inches
      {7.0f, 90.0f, true},   // seven letters upwards: about 2.1 inches
      {5.0f, 90.0f, false},  // the same, ending below 7.5 inches
  };
  for (const Case& c : cases) {
    PlotterBench b(8);
    b.defaults.rasterParams = {'1', 'N', '4', 0, 0};  // narrow paper: 480 dots, 8 inches
    b.keys->type(" ");
    PLOTXY(b.dc, 0, 1, pen::Begin);
    b.text(3.0f, c.y, 0.35f, "OUDEKOR", c.angle);
    PLOTXY(b.dc, 0, 0, pen::End);
    EXPECT_EQ(b.keys->transcript.find("Image too large for printer") != std::string::npos,
              c.tooLarge)
        << "text at " << c.y << " inches, " << c.angle << " degrees";
  }
}

}  // namespace
}  // namespace veldo
