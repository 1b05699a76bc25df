// The stroke font: the strokes the text routine hands to the line drawer.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "device/Plotter.h"
#include "device/StrokeFont.h"

namespace veldo {
namespace {

struct Stroke {
  int x, y, pen;
  friend bool operator==(const Stroke&, const Stroke&) = default;
};
std::ostream& operator<<(std::ostream& o, const Stroke& s) {
  return o << (s.pen == 2 ? "D(" : "M(") << s.x << "," << s.y << ")";
}

// Catches what the line drawer receives: with videoMode 32000 every point goes, unturned,
// to the stroke entry of the plotter side.
class StrokeLog : public PlotterSide {
 public:
  std::vector<Stroke> strokes;
  int IPLSET(DeviceContext&, bool, FixedText<16>&) override { return 99; }
  void forgetSelection(DeviceContext&) override {}
  void openPort(DeviceContext&, const FixedText<16>&) override {}
  void penCommand(DeviceContext&, int, float, float, int) override {}
  void text(DeviceContext&, int, float, float, float, std::string_view, float, int) override {}
  void strokeEntry(DeviceContext&, int ix, int iy, int pen) override {
    strokes.push_back({ix, iy, pen});
  }
};

struct FontBench : test::DeviceBench {
  std::shared_ptr<StrokeLog> log = std::make_shared<StrokeLog>();
  FontBench() {
    pen.screen = adapterTarget(3);  // 62.16 x 46.9 pixels per inch
    pen.screen.videoMode = 32000;
    pen.plotter = log;
  }
  std::vector<Stroke> draw(float x, float y, float height, std::string_view text, float angle,
                           int n) {
    log->strokes.clear();
    SYMBLI(dc, x, y, height, text, angle, n);
    return log->strokes;
  }
};

int glyphLength(int code) {
  const StrokeFontTable& f = strokeFont();
  int n = 0;
  for (std::size_t k = f.glyphStart[code];; ++k) {
    ++n;
    if (f.glyphStrokes[k] >= 192) return n;
  }
}

TEST(Symbli, LetterAFromTheFirstMove) {
  FontBench b;
  const auto s = b.draw(1, 1, 0.14f, "A", 0, 1);  // one unit is 0.02 inch
  const std::vector<Stroke> expected = {{62, 47, 3}, {62, 51, 2}, {65, 53, 2}, {67, 51, 2},
                                        {67, 47, 2}, {62, 49, 3}, {67, 49, 2}, {70, 47, 3}};
  EXPECT_EQ(s, expected);
}

TEST(Symbli, TheNextLetterStartsSixUnitsFurtherOn) {
  FontBench b;
  const auto s = b.draw(1, 1, 0.14f, "AA", 0, 2);
  ASSERT_EQ(s.size(), 15u);
  // The second A draws its first stroke from 1.12 inches across.
  EXPECT_EQ(s[8], (Stroke{70, 51, 2}));
  EXPECT_EQ(s.back(), (Stroke{77, 47, 3}));  // 1.24 * 62.16 = 77.08
}

TEST(Symbli, TextAtNinetyDegreesRunsUpwards) {
  FontBench b;
  const auto s = b.draw(1, 1, 0.14f, "A", 90, 1);
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s[1], (Stroke{57, 47, 2}));      // the first stroke goes 4 units to the left
  EXPECT_EQ(s.back(), (Stroke{62, 53, 3}));  // and the letter advances 6 units up
}

TEST(Symbli, SymbolIsCentredOnThePoint) {
  FontBench b;
  // Code 4, the diagonal cross, 4 units (0.4 inch) wide and high, centred on (2, 2).
  const auto s = b.draw(2, 2, 0.7f, std::string(1, '\x04'), 0, -1);
  const std::vector<Stroke> expected = {{124, 94, 3},  {112, 84, 3}, {137, 103, 2},
                                        {112, 103, 3}, {137, 84, 2}, {124, 94, 3}};
  EXPECT_EQ(s, expected);
}

TEST(Symbli, SymbolWithALineFromThePen) {
  FontBench b;
  const auto s = b.draw(2, 2, 0.7f, std::string(1, '\x03'), 0, -2);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), (Stroke{124, 94, 2}));
  EXPECT_EQ(s.back(), (Stroke{124, 94, 3}));
}

TEST(Symbli, DescendingLetterSitsTwoUnitsLower) {
  FontBench b;
  // One unit is 0.1 inch; two units are 9.38 pixels up the screen, 9 when rounded.
  const auto s = b.draw(1, 1, 0.7f, "aga", 0, 3);
  const int na = glyphLength('a'), ng = glyphLength('g');
  ASSERT_EQ(s.size(), static_cast<std::size_t>(1 + na + ng + na));
  auto lowest = [&](std::size_t from, std::size_t to) {
    int y = 1 << 30;
    for (std::size_t i = from; i < to; ++i) y = std::min(y, s[i].y);
    return y;
  };
  const std::size_t a1 = 1, g = a1 + na, a2 = g + ng;
  EXPECT_EQ(lowest(a1, g - 1), 47);      // a stands on the baseline
  EXPECT_EQ(lowest(g, a2 - 1), 47 - 9);  // g reaches two units below it
  EXPECT_EQ(s[g - 1].y, 47 - 9);         // the move into the g is lowered too
  EXPECT_EQ(s[a2 - 1].y, 47);            // the move after it is back on the baseline
  EXPECT_EQ(lowest(a2, s.size()), 47);
}

TEST(Symbli, EmptyCodesDrawNothingAndDoNotMoveThePen) {
  FontBench b;
  const auto plain = b.draw(1, 1, 0.14f, "A", 0, 1);
  for (int code = 18; code <= 31; ++code) {
    std::string text(1, static_cast<char>(code));
    const auto s = b.draw(1, 1, 0.14f, text, 0, 1);
    for (const Stroke& st : s) {
      EXPECT_EQ(st.pen, 3) << code;
      EXPECT_EQ(st, (Stroke{62, 47, 3})) << code;
    }
    // A letter after it starts where the text started.
    const auto withA = b.draw(1, 1, 0.14f, text + "A", 0, 2);
    EXPECT_EQ(std::vector<Stroke>(withA.end() - static_cast<long>(plain.size()) + 1, withA.end()),
              std::vector<Stroke>(plain.begin() + 1, plain.end()))
        << code;
  }
}

TEST(Symbli, CodesAbove127AreBlanksAndZeroCountDrawsNothing) {
  FontBench b;
  const auto s = b.draw(1, 1, 0.14f, "\xC8", 0, 1);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1], (Stroke{70, 47, 3}));
  EXPECT_TRUE(b.draw(1, 1, 0.14f, "A", 0, 0).empty());
}

TEST(Symbli, TextIsRecordedForTests) {
  FontBench b;
  PenRecorder rec;
  b.pen.recorder = &rec;
  b.draw(0.5f, 0.25f, 0.14f, "TIME (MIN)", 90, 4);
  ASSERT_EQ(rec.events.size(), 1u);
  EXPECT_EQ(rec.events[0].kind, PenEvent::Kind::Text);
  EXPECT_EQ(rec.events[0].text, "TIME");
  EXPECT_FLOAT_EQ(rec.events[0].angle, 90);
}

// The font table keeps the rules of the grid for every glyph.
TEST(StrokeFontTable, EveryGlyphFollowsTheGridRules) {
  const StrokeFontTable& f = strokeFont();
  for (int code = 0; code < 128; ++code) {
    std::vector<int> bytes;
    for (std::size_t k = f.glyphStart[code];; ++k) {
      ASSERT_LT(k, f.glyphStrokes.size()) << code;
      bytes.push_back(f.glyphStrokes[k]);
      if (bytes.back() >= 192) break;
    }
    const int end = bytes.back() - 192;
    if (code < 32) {
      EXPECT_EQ(end, 3 * 8 + 2) << "symbol " << code << " must end at (2, 3)";
      if (code >= 18) {
        EXPECT_EQ(bytes.size(), 1u) << code;
      } else {
        EXPECT_TRUE(bytes[0] >= 64 && bytes[0] < 192) << "symbol " << code << " begins with a move";
      }
    } else {
      EXPECT_EQ(end, 6) << "character " << code << " must end at (6, 0)";
    }
    const bool letterOrDigit = std::isalnum(code) != 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
      const int h = bytes[i] % 8, v = (bytes[i] / 8) % 8;
      if (letterOrDigit) {
        EXPECT_LE(h, 4) << static_cast<char>(code);
        EXPECT_LE(v, 6) << static_cast<char>(code);
      }
    }
    if (code > 32 && code < 127) {
      EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](int b) { return b < 64; }))
          << "character " << code << " draws nothing";
    }
  }
}

// The glyphs whose strokes are fixed, byte for byte: M move, D draw, E the closing move,
// each to (column, row).
TEST(StrokeFontTable, FixedGlyphsByteForByte) {
  const StrokeFontTable& f = strokeFont();
  auto glyph = [&](int code) {
    std::vector<int> v;
    for (std::size_t k = f.glyphStart[code];; ++k) {
      v.push_back(f.glyphStrokes[k]);
      if (v.back() >= 192) return v;
    }
  };
  // "M23 D25 E23" -> the bytes of the table.
  auto bytes = [](std::string_view strokes) {
    std::vector<int> v;
    for (std::size_t i = 0; i + 2 < strokes.size(); i += 4) {
      const int point = (strokes[i + 2] - '0') * 8 + (strokes[i + 1] - '0');
      v.push_back(strokes[i] == 'D' ? point : strokes[i] == 'M' ? 64 + point : 192 + point);
    }
    return v;
  };
  struct Fixed {
    int code;
    const char* strokes;
  };
  const Fixed fixed[] = {
      {0, "M23 D25 D05 D01 D41 D45 D25 E23"},
      {1, "M23 D25 D15 D04 D02 D11 D31 D42 D44 D35 D25 E23"},
      {2, "M23 D25 D01 D41 D25 E23"},
      {3, "M25 D21 M03 D43 E23"},
      {4, "M01 D45 M05 D41 E23"},
      {5, "M23 D25 D03 D21 D43 D25 E23"},
      {11, "M01 D45 M05 D41 M21 D25 M03 D43 E23"},
      {' ', "E60"},
      {'A', "D04 D26 D44 D40 M02 D42 E60"},
      {'1', "M10 D30 M20 D26 D15 E60"},
      {'-', "M03 D43 E60"},
      {'.', "M10 D10 E60"},
      {'(', "M36 D14 D12 D30 E60"},
  };
  for (const Fixed& g : fixed) EXPECT_EQ(glyph(g.code), bytes(g.strokes)) << "code " << g.code;
  for (int code = 18; code <= 31; ++code) EXPECT_EQ(glyph(code), bytes("E23")) << code;
  // Spot checks of the decoding itself: D(0, 4) is byte 32, M(0, 2) 80, E(6, 0) 198.
  EXPECT_EQ(glyph('A')[0], 32);
  EXPECT_EQ(glyph('A')[4], 80);
  EXPECT_EQ(glyph('A')[6], 198);
}

TEST(Symbli, DrawsOnTheScreenSurface) {
  test::DeviceBench b;
  b.begin();
  SYMBLI(b.dc, 1, 1, 0.5f, "VELDO 1.0", 0, 9);
  int lit = 0;
  for (auto p : b.surface().pixels()) lit += p != 0;
  EXPECT_GT(lit, 100);
}

}  // namespace
}  // namespace veldo
