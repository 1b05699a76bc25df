// Plots in a terminal through Chafa: the symbols of small known surfaces, and which output
// the environment of a terminal chooses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/graphics/ChafaRender.h"
#include "console/graphics/Surface.h"

namespace veldo {
namespace {

// The braille character with the given dots set (bit k is dot k + 1: dots 1 2 3 of the left
// column top down, 4 5 6 of the right, 7 and 8 the bottom row left and right).
std::string braille(int dots) {
  const char32_t u = 0x2800 + static_cast<char32_t>(dots);
  std::string s;
  s += static_cast<char>(0xE0 | (u >> 12));
  s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  s += static_cast<char>(0x80 | (u & 0x3F));
  return s;
}

TEST(ChafaSymbols, AnEmptySurfaceIsBlank) {
  Surface s(640, 480);
  const auto cells = renderSurfaceAsSymbols(s, 80, 25);
  ASSERT_EQ(cells.size(), 80u * 25u);
  for (const SymbolCell& c : cells) EXPECT_EQ(c.utf8, " ");
}

// A surface of exactly the dot grid: 4 x 2 cells, 8 x 8 dots. A white line along dot row 1
// is dots 2 and 5 in every cell of the first row; a red column along dot column 0 is dots
// 1, 2, 3 and 7 in the first cell of each row.
TEST(ChafaSymbols, OneDotAPixelGivesTheBrailleOfThePixels) {
  Surface line(8, 8);
  for (int x = 0; x < 8; ++x) line.setPixel(x, 1, 15);
  auto cells = renderSurfaceAsSymbols(line, 4, 2);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(cells[static_cast<std::size_t>(c)].utf8, braille(0x02 | 0x10)) << c;
    EXPECT_EQ(cells[static_cast<std::size_t>(c)].fg, 15) << c;
    EXPECT_EQ(cells[static_cast<std::size_t>(4 + c)].utf8, " ") << c;
  }
  Surface column(8, 8);
  for (int y = 0; y < 8; ++y) column.setPixel(0, y, 12);
  cells = renderSurfaceAsSymbols(column, 4, 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(cells[static_cast<std::size_t>(r * 4)].utf8, braille(0x01 | 0x02 | 0x04 | 0x40)) << r;
    EXPECT_EQ(cells[static_cast<std::size_t>(r * 4)].fg, 12) << r;
    for (int c = 1; c < 4; ++c) EXPECT_EQ(cells[static_cast<std::size_t>(r * 4 + c)].utf8, " ");
  }
}

// Shrunk to the dots of a small terminal, a line one pixel wide stays (the most visible
// colour of the pixels under a dot wins), here a frame around a VGA screen in 80 x 25.
TEST(ChafaSymbols, ThinLinesSurviveTheReduction) {
  Surface s(640, 480);
  for (int x = 0; x < 640; ++x) s.setPixel(x, 240, 14);
  const auto cells = renderSurfaceAsSymbols(s, 80, 25);
  // Pixel row 240 is dot row 240 * 100 / 480 = 50: cell row 12, dot row 2 (dots 3 and 6).
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(cells[static_cast<std::size_t>(12 * 80 + c)].utf8, braille(0x04 | 0x20)) << c;
    EXPECT_EQ(cells[static_cast<std::size_t>(12 * 80 + c)].fg, 14) << c;
  }
  for (int r : {0, 11, 13, 24})
    EXPECT_EQ(cells[static_cast<std::size_t>(r * 80 + 40)].utf8, " ") << r;
}

struct Terminal {
  std::vector<std::string> environment;
  TerminalGraphics expected;
};

TEST(TerminalGraphicsChoice, FromTheTerminalsEnvironment) {
  const std::vector<Terminal> terminals = {
      {{"TERM=xterm-kitty", "KITTY_WINDOW_ID=1"}, TerminalGraphics::Kitty},
      {{"TERM=mlterm"}, TerminalGraphics::Sixels},
      {{"TERM=foot"}, TerminalGraphics::Sixels},
      {{"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, TerminalGraphics::Sixels},
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, TerminalGraphics::Iterm2},
      {{"TERM=xterm-256color"}, TerminalGraphics::Symbols},
      {{"TERM=linux"}, TerminalGraphics::Symbols},
      {{"TERM=screen-256color"}, TerminalGraphics::Symbols},
      {{}, TerminalGraphics::Symbols},
      // The setting overrides what the terminal seems to be.
      {{"TERM=xterm-256color", "VELDO_TERMINAL_GRAPHICS=sixels"}, TerminalGraphics::Sixels},
      {{"TERM=xterm-kitty", "VELDO_TERMINAL_GRAPHICS=symbols"}, TerminalGraphics::Symbols},
  };
  for (const Terminal& t : terminals) {
    std::string name;
    for (const auto& e : t.environment) name += e + " ";
    EXPECT_EQ(detectTerminalGraphics(t.environment), t.expected) << name;
  }
}

// Answers of real terminals to ESC [ c, as they were recorded.
TEST(TerminalGraphicsChoice, SixelsFromTheDeviceAttributes) {
  struct Answer {
    const char* terminal;
    const char* reply;
    bool sixels;
  };
  const Answer answers[] = {
      {"xterm -ti vt340", "\x1b[?63;1;2;4;6;9;15;22c", true},
      {"xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false},
      {"foot", "\x1b[?62;4;22c", true},
      {"mlterm", "\x1b[?63;1;2;3;4;7;29c", true},
      {"tmux", "\x1b[?1;2c", false},
      {"linux console", "\x1b[?6c", false},
      {"a VT220 class 4 with no attribute 4", "\x1b[?4;6c", false},
      {"no answer", "", false},
      {"cut short", "\x1b[?63;1;2;4", false},
  };
  for (const Answer& a : answers)
    EXPECT_EQ(deviceAttributesListSixels(a.reply), a.sixels) << a.terminal;
}

TEST(ChafaImage, EachProtocolHasItsSequence) {
  Surface s(64, 48);
  for (int x = 0; x < 64; ++x) s.setPixel(x, 20, 15);
  const std::string sixels = renderSurfaceAsImage(s, TerminalGraphics::Sixels, 8, 3, 8, 16);
  ASSERT_GE(sixels.size(), 4u);
  EXPECT_EQ(sixels.substr(0, 2), "\x1bP");  // device control string
  EXPECT_NE(sixels.find('q'), std::string::npos);
  EXPECT_EQ(sixels.substr(sixels.size() - 2), "\x1b\\");
  EXPECT_EQ(renderSurfaceAsImage(s, TerminalGraphics::Kitty, 8, 3, 8, 16).substr(0, 3), "\x1b_G");
  EXPECT_EQ(renderSurfaceAsImage(s, TerminalGraphics::Iterm2, 8, 3, 8, 16).substr(0, 4), "\x1b]13");
  EXPECT_EQ(renderSurfaceAsImage(s, TerminalGraphics::Symbols, 8, 3, 8, 16), "");
}

}  // namespace
}  // namespace veldo
