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
  const std::vector<Stroke> expected = {{124, 94, 3}, {112, 84, 3}, {137, 103, 2},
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
  EXPECT_EQ(lowest(a1, g - 1), 47);       // a stands on the baseline
  EXPECT_EQ(lowest(g, a2 - 1), 47 - 9);   // g reaches two units below it
  EXPECT_EQ(s[g - 1].y, 47 - 9);          // the move into the g is lowered too
  EXPECT_EQ(s[a2 - 1].y, 47);             // the move after it is back on the baseline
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
      }
    } else {
      EXPECT_EQ(end, 6) << "character " << code << " must end at (6, 0)";
    }
    const bool letterOrDigit = std::isalnum(code) != 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
      const int h = bytes[i] % 8, v = (bytes[i] / 8) % 8;
      if (letterOrDigit) {
        EXPECT_LE(h, 4) << static_cast<char>(code);
        EXPECT_LE(v, code == 'j' ? 7 : 6) << static_cast<char>(code);
      }
    }
    if (code > 32 && code < 127) {
      EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](int b) { return b < 64; }))
          << "character " << code << " draws nothing";
    }
  }
  // The glyphs given exactly.
  auto glyph = [&](int code) {
    std::vector<int> v;
    for (std::size_t k = f.glyphStart[code];; ++k) {
      v.push_back(f.glyphStrokes[k]);
      if (v.back() >= 192) return v;
    }
  };
  auto M = [](int h, int v) { return 64 + v * 8 + h; };
  auto D = [](int h, int v) { return v * 8 + h; };
  auto E = [](int h, int v) { return 192 + v * 8 + h; };
  EXPECT_EQ(glyph('A'), (std::vector<int>{D(0, 4), D(2, 6), D(4, 4), D(4, 0), M(0, 2), D(4, 2),
                                          E(6, 0)}));
  EXPECT_EQ(glyph('1'), (std::vector<int>{M(1, 0), D(3, 0), M(2, 0), D(2, 6), D(1, 5), E(6, 0)}));
  EXPECT_EQ(glyph('('), (std::vector<int>{M(3, 6), D(1, 4), D(1, 2), D(3, 0), E(6, 0)}));
  EXPECT_EQ(glyph(0), (std::vector<int>{M(2, 3), D(2, 5), D(0, 5), D(0, 1), D(4, 1), D(4, 5),
                                        D(2, 5), E(2, 3)}));
  EXPECT_EQ(glyph(11), (std::vector<int>{M(0, 1), D(4, 5), M(0, 5), D(4, 1), M(2, 1), D(2, 5),
                                         M(0, 3), D(4, 3), E(2, 3)}));
  EXPECT_EQ(glyph(' '), (std::vector<int>{E(6, 0)}));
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
