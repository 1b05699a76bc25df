// Texts the stroke font draws on the graphics screen are kept with the surface, and the
// braille picture of a terminal writes them as characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "console/graphics/ChafaRender.h"
#include "device/StrokeFont.h"

namespace veldo {
namespace {

// The characters of one terminal row from column col, n cells.
std::string cellsAt(const std::vector<SymbolCell>& cells, int cols, int row, int col, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += cells[static_cast<std::size_t>(row) * cols + col + i].utf8;
  return out;
}

// U+2801..U+28FF: E2 A0 81 .. E2 A3 BF.
bool isBraille(const std::string& utf8) {
  return utf8.size() == 3 && utf8[0] == '\xe2' && utf8[1] >= '\xa0' && utf8[1] <= '\xa3';
}

struct ScreenText : ::testing::Test {
  test::DeviceBench b{8, '8'};  // VGA 640 x 480, 62.16 x 64.8 pixels per inch
  void SetUp() override { b.begin(); }
};

// "0.01" at (1, 1) inch, 0.12 inch high, on 640 x 480 shown as 80 x 25 cells (8 x 19.2
// pixels a cell). By hand: the baseline starts at pixel column 62, row 479 - 65 = 414; a
// character advances 6/7 x 0.12 x 62.16 = 6.4 -> 6 pixels, capitals stand 8 pixels high:
// the box is columns 62..85, rows 406..413, its centre (74, 410) in cell column 9, row 21;
// four characters centred there start at column 8.
TEST_F(ScreenText, AHorizontalTextIsWrittenInTheCellsNearestItsPlace) {
  PENCLR(b.dc, 14);
  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "0.01", 0.0f, 4);
  ASSERT_EQ(b.surface().texts().size(), 1u);
  const SurfaceText& t = b.surface().texts()[0];
  EXPECT_EQ(t.x, 62);
  EXPECT_EQ(t.y, 414);
  EXPECT_EQ(t.advance, 6);
  EXPECT_EQ(t.height, 8);
  const auto cells = renderSurfaceAsSymbols(b.surface(), 80, 25);
  EXPECT_EQ(cellsAt(cells, 80, 21, 8, 4), "0.01");
  EXPECT_EQ(cells[21 * 80 + 8].fg, colourMap(14));
  // The strokes are gone from the braille round the characters.
  EXPECT_EQ(cellsAt(cells, 80, 21, 7, 1), " ");
  EXPECT_EQ(cellsAt(cells, 80, 21, 12, 1), " ");
  EXPECT_EQ(cellsAt(cells, 80, 20, 8, 4), "    ");
  EXPECT_EQ(cellsAt(cells, 80, 22, 8, 4), "    ");
}

// A window opened over the plot hides the texts under it; closing it gives them back, as it
// gives back the pixels, and takes away what was lettered inside it meanwhile.
TEST_F(ScreenText, AWindowOverAPlotGivesItsTextsBackWhenItCloses) {
  auto names = [&] {
    std::vector<std::string> out;
    for (const SurfaceText& t : b.surface().texts()) out.push_back(t.text);
    return out;
  };
  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "0.01", 0.0f, 4);  // cell row 21 (as above)
  SYMBLI(b.dc, 1.0f, 6.0f, 0.12f, "TOP", 0.0f, 3);   // pixel row 479 - 389: cell row 4
  int slot = 0;
  Attr attr = 7;
  ASSERT_EQ(b.console.openWindow(0, 15, 79, 24, slot, attr), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"TOP"});
  SYMBLI(b.dc, 1.0f, 0.5f, 0.12f, "NEW", 0.0f, 3);  // inside the window
  b.console.closeWindow(slot);
  EXPECT_EQ(names(), (std::vector<std::string>{"TOP", "0.01"}));
  const auto cells = renderSurfaceAsSymbols(b.surface(), 80, 25);
  EXPECT_EQ(cellsAt(cells, 80, 21, 8, 4), "0.01");
}

// Lines next to a text stay braille; blanks at either end of a text are not written.
TEST_F(ScreenText, LinesStayBrailleAndBlanksAreNoText) {
  PLOTXY(b.dc, 0.5f, 3.0f, pen::Move);
  PLOTXY(b.dc, 9.5f, 3.0f, pen::Draw);
  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "  T  ", 0.0f, 5);
  ASSERT_EQ(b.surface().texts().size(), 1u);
  EXPECT_EQ(b.surface().texts()[0].text, "T");
  const auto cells = renderSurfaceAsSymbols(b.surface(), 80, 25);
  // The line at 3 inch: pixel row 479 - 194 = 285, cell row 14.
  int braille = 0;
  for (int c = 10; c < 70; ++c) braille += isBraille(cells[14 * 80 + c].utf8);
  EXPECT_EQ(braille, 60);
  // "T" from pixel 62 + 2 x 6 = 74 to 79: centre 77, cell 9.
  EXPECT_EQ(cellsAt(cells, 80, 21, 9, 1), "T");
}

// A text at 90 degrees (an axis title) runs upwards; it is written to be read top to
// bottom, one character a row. "TIME" at (1, 3) inch, 0.2 inch high: baseline from pixel (62, 285)
// upwards, 6/7 x 0.2 x 64.8 = 11 pixels a character, capitals 0.2 x 62.16 = 12 pixels to
// the left: box columns 50..61, rows 241..284, centre (56, 263) in cell column 7, row 13;
// four rows centred there start at row 12.
TEST_F(ScreenText, AVerticalTextIsWrittenDownwardsOneCharacterARow) {
  SYMBLI(b.dc, 1.0f, 3.0f, 0.2f, "TIME", 90.0f, 4);
  const auto cells = renderSurfaceAsSymbols(b.surface(), 80, 25);
  std::string column;
  for (int r = 12; r < 16; ++r) column += cells[static_cast<std::size_t>(r) * 80 + 7].utf8;
  EXPECT_EQ(column, "TIME");
}

// The texts follow the size of the terminal: at 200 x 60 a cell is 3.2 x 8 pixels.
TEST_F(ScreenText, ALargerTerminalPlacesTheTextByItsCells) {
  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "0.01", 0.0f, 4);
  const auto cells = renderSurfaceAsSymbols(b.surface(), 200, 60);
  // Centre (74, 410): column 23, row 51; four characters from column 22.
  EXPECT_EQ(cellsAt(cells, 200, 51, 22, 4), "0.01");
}

// Bold lettering strokes a text four times; it is kept once.
TEST_F(ScreenText, BoldLetteringIsKeptOnce) {
  for (float d : {-0.004f, 0.004f})
    for (float e : {-0.004f, 0.004f}) SYMBLI(b.dc, 1.0f + d, 1.0f + e, 0.12f, "0.01", 0.0f, 4);
  EXPECT_EQ(b.surface().texts().size(), 1u);
}

// Drawn twice by exclusive-or, a text is off the screen and out of the list; the pixels
// agree.
TEST_F(ScreenText, ExclusiveOrTwiceTakesTheTextAway) {
  b.pen.penXor = true;
  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "X=1.5", 0.0f, 5);
  EXPECT_EQ(b.surface().texts().size(), 1u);
  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "X=1.5", 0.0f, 5);
  EXPECT_TRUE(b.surface().texts().empty());
  for (auto p : b.surface().pixels()) ASSERT_EQ(p, 0);
}

// What takes the pixels away takes the text away: a new plot, the erasing pen, a cleared
// surface, text rows painted over.
TEST_F(ScreenText, TheTextGoesWithItsPixels) {
  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "0.01", 0.0f, 4);
  b.pen.penErase = true;
  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "0.01", 0.0f, 4);
  EXPECT_TRUE(b.surface().texts().empty());
  b.pen.penErase = false;

  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "0.01", 0.0f, 4);
  b.begin();
  EXPECT_TRUE(b.surface().texts().empty());

  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "0.01", 0.0f, 4);
  SYMBLI(b.dc, 1.0f, 6.0f, 0.12f, "TOP", 0.0f, 3);
  b.console.surface()->clear();
  EXPECT_TRUE(b.surface().texts().empty());

  SYMBLI(b.dc, 1.0f, 1.0f, 0.12f, "0.01", 0.0f, 4);
  SYMBLI(b.dc, 1.0f, 6.0f, 0.12f, "TOP", 0.0f, 3);
  // Blanking text row 20 (shown at row 25 of the 30 on this screen: pixel rows 400..415)
  // paints over the bottom text (rows 406..416), not over the one at 6 inch (rows 82..92).
  b.console.fillRect(0, 20, 79, 20, 0, 0x07);
  ASSERT_EQ(b.surface().texts().size(), 1u);
  EXPECT_EQ(b.surface().texts()[0].text, "TOP");
}

// Text the program writes on the graphics screen as text: the terminal writes the
// characters, so their glyph pixels are left out of the braille (a text row of the 640 x 480
// screen is 16 pixels, a terminal row 19.2: the glyphs would show as dots in the row
// below). Blank cells keep their pixels.
TEST_F(ScreenText, GridTextIsLeftOutOfTheBraille) {
  b.console.setTextColour(14);
  b.console.writeText(20, 2, "P > REPLOT");
  // Row 20 of the grid is row 25 of the 30 on this screen: pixel rows 400..415.
  Surface& s = *b.console.surface();
  s.setPixel(100, 405, 9);  // column 12, a blank cell
  const Surface out = surfaceWithoutGridText(s, b.console.grid());
  int lit = 0;
  for (int y = 400; y < 416; ++y)
    for (int x = 16; x < 96; ++x) lit += out.pixel(x, y) != 0;
  EXPECT_EQ(lit, 0);
  EXPECT_EQ(out.pixel(100, 405), 9);
  int litBefore = 0;
  for (int y = 400; y < 416; ++y)
    for (int x = 16; x < 96; ++x) litBefore += s.pixel(x, y) != 0;
  EXPECT_GT(litBefore, 0) << "the font paints no glyphs here; the check above proves nothing";
}

}  // namespace
}  // namespace veldo
