// The text grid: teletype writes, scrolling, attributes, cursor and video modes.

#include "ConsoleFixture.h"
#include "console/graphics/Surface.h"

namespace veldo::test {
namespace {

using GridTest = ConsoleTest;

// Writes text, attributes and cursor moves through the fixture's console and reads the results
// back from the cells, the cursor and, in graphics modes, the pixel surface. Text goes into a grid
// of 80 columns by 25 rows, where each write moves the cursor on and may scroll the rows up. A
// graphics mode adds a surface, which lasts until the console goes back to text mode. The last
// test reads the transcript that mem keeps of the same writes.
TEST_F(GridTest, ClearScreenFillsWithClearAttributeAndHomesCursor) {
  con->writeText(5, 5, "X");
  con->setClearAttribute(0x30);
  con->clearScreen();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) ASSERT_EQ(con->grid().cells[r][c], (Cell{' ', 0x30}));
  int row = -1, col = -1;
  con->getCursor(row, col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
}

TEST_F(GridTest, TeletypeKeepsAttributesAndLeavesCursorAfterText) {
  // Covers columns 10 to 14 of row 3. The text then changes only the characters, and column 15
  // still has the default 0x07.
  con->paintAttributes(3, 10, 5, 0x4A);
  con->writeText(3, 10, "ABC");
  EXPECT_EQ(con->readText(3, 10, 4), "ABC ");
  EXPECT_EQ(con->grid().cells[3][10].attr, 0x4A);
  EXPECT_EQ(con->grid().cells[3][13].attr, 0x4A);
  EXPECT_EQ(con->grid().cells[3][15].attr, 0x07);
  int row, col;
  con->getCursor(row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 13);
}

TEST_F(GridTest, ControlCharactersActAsOnATerminal) {
  // ABCD leaves the cursor at column 4, two backspaces bring it to 2 and x replaces C. The CR
  // returns to column 0, where y replaces A, giving yBxD. The bell sounds without moving the
  // cursor.
  con->writeText(2, 0, "ABCD\b\bx\ry\nz\a");
  EXPECT_EQ(con->readText(2, 0, 4), "yBxD");
  // LF moves down keeping the column (1 after the CR and y), then z at column 1.
  EXPECT_EQ(con->readText(3, 0, 2), " z");
  EXPECT_EQ(mem->beeps(), 1);
  int row, col;
  con->getCursor(row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 2);
  // Backspace at column 0 stays there.
  con->writeText(4, 0, "\bQ");
  EXPECT_EQ(con->readText(4, 0, 1), "Q");
}

TEST_F(GridTest, WritingPastTheLastColumnWrapsAndTheBottomRowScrolls) {
  con->writeText(0, 0, "TOP");
  // A and B fill columns 78 and 79 of the last row, so C has no row left to wrap to and the grid
  // scrolls.
  con->writeText(24, 78, "ABCD");
  // C and D wrapped onto a new bottom line; everything moved up one row.
  EXPECT_EQ(con->readText(23, 78, 2), "AB");
  EXPECT_EQ(con->readText(24, 0, 3), "CD ");
  EXPECT_EQ(con->readText(0, 0, 3), "   ");
  // The LF on the bottom row scrolls as well, which lifts LAST to row 23.
  con->writeText(24, 0, "LAST\r\n");
  EXPECT_EQ(con->readText(23, 0, 4), "LAST");
  EXPECT_EQ(con->readText(24, 0, 4), "    ");
}

TEST_F(GridTest, FillRectScrollsUpAndDownWithinTheRectangle) {
  for (int r = 0; r < 6; ++r)
    con->writeText(r, 0, std::string(1, static_cast<char>('0' + r)) + "XYZ");
  // The corners are given column first, then row, the reverse of writeText.
  con->fillRect(1, 1, 2, 4, 2, 0x1F);         // rows 1..4, columns 1..2, up by 2
  EXPECT_EQ(con->readText(1, 0, 4), "1XYZ");  // row 1 received row 3's cells
  EXPECT_EQ(con->readText(1, 1, 2), "XY");
  // Rows 3 and 4 are vacated by the scroll and blanked with the new attribute, but only in columns
  // 1 and 2; the 3 and the Z lie outside.
  EXPECT_EQ(con->readText(3, 0, 4), "3  Z");
  EXPECT_EQ(con->grid().cells[3][1].attr, 0x1F);
  EXPECT_EQ(con->grid().cells[3][0].attr, 0x07);
  EXPECT_EQ(con->readText(5, 0, 4), "5XYZ");

  for (int r = 0; r < 6; ++r)
    con->writeText(r, 0, std::string(1, static_cast<char>('a' + r)) + "pqr");
  // Rows 1 to 3 move to 2 to 4, so the old row 4 is lost, row 1 becomes blank and row 5 is
  // untouched.
  con->fillRect(0, 1, 3, 4, -1, 0x70);  // down by 1
  EXPECT_EQ(con->readText(1, 0, 4), "    ");
  EXPECT_EQ(con->grid().cells[1][0].attr, 0x70);
  EXPECT_EQ(con->readText(2, 0, 4), "bpqr");
  EXPECT_EQ(con->readText(4, 0, 4), "dpqr");
  EXPECT_EQ(con->readText(5, 0, 4), "fpqr");

  con->fillRect(0, 0, 79, 24, 0, 0x20);  // lines 0 blanks it all
  EXPECT_EQ(con->grid().cells[12][40], (Cell{' ', 0x20}));
}

TEST_F(GridTest, CursorRow25IsHiddenAndWritesThereChangeNothing) {
  // A copy, not a reference, so that it keeps the state from before the write.
  const TextGrid before = con->grid();
  // Row 24 is the last visible one, so 25 lies just below the grid.
  con->setCursor(25, 0);
  con->write("HIDDEN");
  int row, col;
  con->getCursor(row, col);
  EXPECT_EQ(row, 25);
  EXPECT_EQ(con->grid().cells, before.cells);
}

TEST_F(GridTest, CellAndAttributeReadBackAtTheCursor) {
  con->setCursor(7, 9);
  con->writeCell(Cell{'Q', 0x5F});
  EXPECT_EQ(con->readCell(), (Cell{'Q', 0x5F}));
  EXPECT_EQ(con->readAttribute(), 0x5F);
  con->setVideoMode(0x12, 640, 480);
  EXPECT_EQ(con->readAttribute(), 7);  // graphics modes report 7
}

TEST_F(GridTest, VideoModesCreateTheSurfaceAndTextModeClears) {
  con->setClearAttribute(0x30);
  con->writeText(4, 4, "KEEP");
  con->setVideoMode(0x10, 640, 350);
  ASSERT_NE(con->surface(), nullptr);
  EXPECT_EQ(con->surface()->width(), 640);
  EXPECT_EQ(con->surface()->height(), 350);
  EXPECT_EQ(con->physicalRows(), 25);
  // No size is passed, and the mode supplies its own: 480 lines at 16 to a character give 30 rows.
  con->setVideoMode(0x12);
  ASSERT_NE(con->surface(), nullptr);
  EXPECT_EQ(con->surface()->height(), 480);
  EXPECT_EQ(con->physicalRows(), 30);
  // Row 18 keeps its place, while 19 and 24 are both moved down by 5, so that the last logical row
  // falls on the last physical one, 29.
  EXPECT_EQ(con->physicalRow(18), 18);
  EXPECT_EQ(con->physicalRow(19), 24);
  EXPECT_EQ(con->physicalRow(24), 29);
  // Clearing the screen also leaves the graphics mode: the surface is dropped, and KEEP is
  // replaced by blanks in the clear attribute.
  con->clearScreen();  // back to text mode
  EXPECT_EQ(con->surface(), nullptr);
  EXPECT_EQ(con->videoMode(), 2);
  EXPECT_EQ(con->grid().cells[4][4], (Cell{' ', 0x30}));
}

TEST_F(GridTest, TextInGraphicsModesIsPaintedOntoTheSurface) {
  int calls = 0;
  int lastX = -1, lastY = -1, lastFg = -1;
  // The painter holds references to the locals above, so it may be called only while this test
  // body is running.
  con->glyphPainter = [&](Surface&, int x, int y, int w, int h, unsigned char ch, int fg, int) {
    ++calls;
    lastX = x;
    lastY = y;
    lastFg = fg;
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(ch, 'A');
  };
  con->setVideoMode(0x12, 640, 480);
  con->setTextColour(14);
  con->writeText(20, 3, "A");  // logical row 20 is physical row 25
  EXPECT_EQ(calls, 1);
  // Column 3 at 8 pixels a character.
  EXPECT_EQ(lastX, 24);
  EXPECT_EQ(lastY, 25 * 16);
  EXPECT_EQ(lastFg, 14);
}

TEST_F(GridTest, WindowOverAPlotGivesThePixelsBack) {
  con->setVideoMode(0x12, 640, 480);
  Surface& s = *con->surface();
  // Neighbouring pixels differ in value, so a saved area put back one pixel out of place would be
  // noticed.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) s.setPixel(x, y, static_cast<std::uint8_t>((x + y) % 16));
  const auto before = s.pixels();
  int slot = -1;
  Attr attr = 0x4F;
  ASSERT_EQ(con->openWindow(10, 17, 40, 21, slot, attr), 0);
  // Proves that the window did paint over the plot; otherwise the comparison after closing would
  // show nothing.
  EXPECT_NE(s.pixels(), before);
  con->closeWindow(slot);
  EXPECT_EQ(s.pixels(), before);
}

TEST_F(GridTest, TranscriptBreaksLinesWhereOutputMovesToAnotherRow) {
  // ONE and TWO share a row and so join into one line; writeLine moves to the next row, which
  // breaks it.
  con->writeText(3, 1, "ONE");
  con->write(" TWO");
  con->writeLine("");
  con->write("THREE");
  EXPECT_EQ(mem->transcript, "ONE TWO\nTHREE");
}

}  // namespace
}  // namespace veldo::test
