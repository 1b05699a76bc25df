// Window slots, frames and the message windows at their exact places on the screen.

#include "ConsoleFixture.h"

namespace veldo::test {
namespace {

using WindowTest = ConsoleTest;

// Where a message window stood on the captured screen.
struct Box {
  // Zero-based columns and rows, all four inclusive: {27, 10, 50, 14} is 24 columns wide and 5
  // rows high.
  int left, top, right, bottom;
};

// Compares the border with the double-line characters of the PC character set, then probes one
// neighbour on each side. The screen around the window must be blank, or these probes fail.
void expectFrame(const TextGrid& g, Box b) {
  EXPECT_EQ(g.cells[b.top][b.left].ch, 201);
  EXPECT_EQ(g.cells[b.top][b.right].ch, 187);
  EXPECT_EQ(g.cells[b.bottom][b.left].ch, 200);
  EXPECT_EQ(g.cells[b.bottom][b.right].ch, 188);
  // The bottom border also carries the prompt, so only the top line is checked whole.
  for (int c = b.left + 1; c < b.right; ++c) EXPECT_EQ(g.cells[b.top][c].ch, 205) << c;
  EXPECT_EQ(g.cells[b.bottom][b.left + 1].ch, 205);
  for (int r = b.top + 1; r < b.bottom; ++r) {
    EXPECT_EQ(g.cells[r][b.left].ch, 186) << r;
    EXPECT_EQ(g.cells[r][b.right].ch, 186) << r;
  }
  // Nothing of the window outside the rectangle.
  if (b.left > 0) {
    EXPECT_EQ(g.cells[b.top][b.left - 1].ch, ' ');
  }
  // The edge tests keep the index inside the grid, since a box that touches an edge has no
  // neighbour there.
  if (b.right < kCols - 1) {
    EXPECT_EQ(g.cells[b.bottom][b.right + 1].ch, ' ');
  }
  if (b.top > 0) {
    EXPECT_EQ(g.cells[b.top - 1][b.left].ch, ' ');
  }
  if (b.bottom < kRows - 1) {
    EXPECT_EQ(g.cells[b.bottom + 1][b.right].ch, ' ');
  }
  EXPECT_EQ(g.cells[b.top + 1][b.left + 1].attr, g.cells[b.top][b.left].attr);
}

TEST_F(WindowTest, QuietTwentyCharacterMessage) {
  // The capture is armed and the key queued before the call, because messageQuiet waits for a key
  // before it returns. The screen is caught at that wait.
  captureAtWait();
  mem->type("x");
  con->messageQuiet("12345678901234567890");
  ASSERT_TRUE(captured);
  // The 20 characters fill columns 29 to 48; a blank and a border on each side make it 27 to 50.
  expectFrame(*captured, {27, 10, 50, 14});
  EXPECT_EQ(text(*captured, 12, 29, 20), "12345678901234567890");
  EXPECT_EQ(text(*captured, 14, 33, 13), "PRESS ANY KEY");
  // Quiet form: slot 0 takes screenColors(3 + 0 mod 3); no beep.
  EXPECT_EQ(captured->cells[11][30].attr, con->color(3));
  EXPECT_EQ(mem->beeps(), 0);
  EXPECT_EQ(mem->pendingKeys(), 0u);
}

TEST_F(WindowTest, PlainMessageBeepsWithTheWarningAttribute) {
  captureAtWait();
  mem->press(key::Esc);
  con->message("DISK FULL");
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->cells[12][40].attr, con->color(7));
  EXPECT_EQ(mem->beeps(), 1);
  EXPECT_EQ(con->lastKey, 1);  // Esc
}

TEST_F(WindowTest, WorksheetDefaultQuestionGeometry) {
  captureAtWait();
  mem->press(key::Enter);
  const bool answer = con->askYesNoDefault("CLEAR ENTIRE WORKSHEET - ARE YOU SURE?", false);
  // Enter takes the default that was passed in, the same one the prompt shows as [N].
  EXPECT_FALSE(answer);
  ASSERT_TRUE(captured);
  expectFrame(*captured, {18, 10, 59, 14});
  EXPECT_EQ(text(*captured, 12, 20, 38), "CLEAR ENTIRE WORKSHEET - ARE YOU SURE?");
  EXPECT_EQ(text(*captured, 14, 31, 17), "(Y/N/<ENTER>) [N]");
  EXPECT_EQ(mem->beeps(), 0);
}

TEST_F(WindowTest, DefaultQuestionAnswers) {
  struct Case {
    key::Code key;
    bool before, after;
    int beeps;
  };
  // Enter gives back the default whichever it is, while a letter in either case overrides it.
  const Case cases[] = {
      {key::Enter, true, true, 0},
      {key::Enter, false, false, 0},
      {keyForChar('y'), false, true, 0},
      {keyForChar('N'), true, false, 0},
  };
  for (const Case& c : cases) {
    mem->sounds.clear();
    mem->press(c.key);
    EXPECT_EQ(con->askYesNoDefault("KEEP?", c.before), c.after) << keyName(c.key);
    EXPECT_EQ(mem->beeps(), c.beeps);
  }
  // Another key beeps and the question waits again.
  mem->sounds.clear();
  // The q is refused with the one beep counted below, then the y answers.
  mem->type("qy");
  EXPECT_TRUE(con->askYesNoDefault("KEEP?", false));
  EXPECT_EQ(mem->beeps(), 1);
}

TEST_F(WindowTest, MultiLineGeometry) {
  struct Case {
    const char* text;
    Box box;
    int firstTextRow;
  };
  // The bottom stays at row 15 while a third line moves the top up from 10 to 9. The last line is
  // padded to 20 characters, so the longest line, not the first, gives the width of 27 to 50.
  const Case cases[] = {
      {"AAAA;BBBB              BB", {27, 10, 50, 15}, 12},      // one ";": rows 10..15
      {"AAAA;BBBB;CCCC              CC", {27, 9, 50, 15}, 11},  // two ";": rows 9..15
  };
  for (const Case& c : cases) {
    // Without the reset, the capture of the previous case would satisfy the check below even if no
    // window appeared.
    captured.reset();
    captureAtWait();
    mem->type(" ");
    con->messageQuiet(c.text);
    ASSERT_TRUE(captured);
    expectFrame(*captured, c.box);
    EXPECT_EQ(text(*captured, c.firstTextRow, c.box.left + 2, 4), "AAAA");
    EXPECT_EQ(text(*captured, c.firstTextRow + 1, c.box.left + 2, 4), "BBBB");
    EXPECT_EQ(text(*captured, c.box.bottom, 33, 13), "PRESS ANY KEY");
  }
  // The capture still holds the second case, whose third line stands two rows below its first at
  // row 11.
  EXPECT_EQ(text(*captured, 13, 29, 4), "CCCC");
}

TEST_F(WindowTest, YesNoWindowIsAtLeastSeventeenWide) {
  captureAtWait();
  mem->type("zn");
  EXPECT_FALSE(con->askYesNo("SURE?"));
  ASSERT_TRUE(captured);
  // Five characters alone would need a box of 9 columns. The minimum of 17 for the text plus 4 for
  // blanks and borders gives 21, columns 29 to 49.
  expectFrame(*captured, {29, 10, 49, 14});
  EXPECT_EQ(text(*captured, 14, 33, 12), "PRESS Y OR N");
  EXPECT_EQ(mem->beeps(), 2);  // the window's beep and the one for "z"
  mem->type("Y");
  EXPECT_TRUE(con->askYesNo("SURE?"));
}

TEST_F(WindowTest, ChoiceTakesOnlyAllowedKeys) {
  captureAtWait();
  // Neither x nor 3 is in the allowed list, and each costs a beep. The small a is accepted and
  // comes back as the capital in the list, and the window itself opens without a beep.
  mem->type("x3a");
  EXPECT_EQ(con->choose("PICK 1, 2 OR A", "12A"), 'A');
  ASSERT_TRUE(captured);
  EXPECT_EQ(text(*captured, 14, 33, 11), "YOUR CHOICE");
  EXPECT_EQ(mem->beeps(), 2);
}

TEST_F(WindowTest, WithSixteenWindowsOpenAMessageShowsNothing) {
  for (int i = 0; i < 16; ++i) {
    int slot = -1;
    Attr attr = 0;
    // The windows overlap, each one column right of the last, and slots are handed out from the
    // lowest free number.
    ASSERT_EQ(con->openWindow(i, 0, i + 2, 2, slot, attr), 0);
    EXPECT_EQ(slot, i);
  }
  // 255 means that none of the slots handed out automatically is free.
  EXPECT_EQ(con->freeSlot(), 255);
  int slot = -1;
  Attr attr = 0;
  EXPECT_NE(con->openWindow(0, 0, 5, 5, slot, attr), 0);
  // A known cursor position, checked at the end to show that the refused questions did not move
  // it.
  con->setCursor(20, 7);
  const TextGrid before = con->grid();
  mem->type("y");
  // With no window to show, the answer is no and the y stays in the queue.
  EXPECT_FALSE(con->askYesNo("EXIT?"));
  EXPECT_FALSE(con->lastMessageShown());
  EXPECT_EQ(con->grid().cells, before.cells);
  EXPECT_EQ(mem->pendingKeys(), 1u);  // no key was read
  EXPECT_EQ(mem->beeps(), 0);
  EXPECT_TRUE(con->askYesNoDefault("KEEP?", true));  // the answer is unchanged
  int row, col;
  con->getCursor(row, col);
  EXPECT_EQ(row, 20);
  EXPECT_EQ(col, 7);
  // Slots 16..31 are still there for callers that name them.
  EXPECT_EQ(con->openWindowAt(40, 5, 60, 9, 20, 0), 0);
}

TEST_F(WindowTest, EmptyMessageReturnsAtOnce) {
  // No key is queued, so a window that waited here would have nothing to read.
  con->message("");
  EXPECT_FALSE(con->lastMessageShown());
  EXPECT_EQ(mem->beeps(), 0);
}

TEST_F(WindowTest, StackedWindowsCloseInReverseOrderAndRestoreExactly) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // Letter and attribute both change from cell to cell, so a restore shifted by a row or
      // column shows up: row 0 starts with A and attribute 0, row 1 with H and attribute 1.
      con->setCursor(r, c);
      con->writeCell(Cell{static_cast<unsigned char>('A' + (r * 7 + c) % 26),
                          static_cast<Attr>((r + c) & 0x7F)});
    }
  con->setCursor(3, 4);
  const TextGrid original = con->grid();
  int a = -1, b = -1;
  Attr attrA = 7, attrB = 0;
  ASSERT_EQ(con->openWindow(5, 5, 30, 12, a, attrA), 0);
  EXPECT_EQ(attrA, con->color(3));  // 7 means the slot-dependent attribute (slot 0)
  EXPECT_EQ(con->grid().cells[6][6], (Cell{' ', attrA}));
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  con->windowText(5, 5, std::string_view("ONE;TWO\0X", 9));
  EXPECT_EQ(con->readText(7, 7, 3), "ONE");
  EXPECT_EQ(con->readText(8, 7, 4), "TWOX");  // zero bytes are skipped
  con->setCursor(9, 9);
  const TextGrid afterA = con->grid();
  // This window overlaps the first in columns 20 to 30 and rows 8 to 12, so the cells it saves
  // include part of that window. Closing in the other order would put those back on the screen.
  ASSERT_EQ(con->openWindow(20, 8, 60, 20, b, attrB), 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(con->grid().cells[10][30].attr, 112);
  // Moves the cursor after the open, so that its return to 9,9 must come from the close.
  con->setCursor(15, 15);
  con->closeWindow(b);
  EXPECT_EQ(con->grid().cells, afterA.cells);
  int row, col;
  con->getCursor(row, col);
  EXPECT_EQ(row, 9);
  EXPECT_EQ(col, 9);
  con->closeWindow(a);
  EXPECT_EQ(con->grid().cells, original.cells);
  con->getCursor(row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 4);
  EXPECT_EQ(con->freeSlot(), 0);
}

TEST_F(WindowTest, RestoreKeepsTheSlotAndNamedSlotsMustBeFree) {
  int slot = -1;
  Attr attr = 0x1F;
  ASSERT_EQ(con->openWindow(0, 0, 9, 4, slot, attr), 0);
  con->restoreWindow(slot);
  EXPECT_EQ(con->grid().cells[0][0].ch, ' ');
  // Restoring brings the old screen back but leaves slot 0 taken, so the next free one is 1.
  EXPECT_EQ(con->freeSlot(), 1);
  EXPECT_NE(con->openWindowAt(0, 0, 3, 3, slot, 0), 0);  // in use
  EXPECT_NE(con->openWindowAt(0, 0, 3, 3, 32, 0), 0);    // no such slot
  EXPECT_NE(con->openWindowAt(70, 0, 85, 3, 5, 0), 0);   // off the grid
}

TEST_F(WindowTest, StackedMessageAttributesFollowTheSlot) {
  int s0 = -1, s1 = -1;
  Attr a0 = 0, a1 = 0;
  // Two windows away from the middle of the screen take slots 0 and 1, which leaves slot 2 for the
  // question.
  ASSERT_EQ(con->openWindow(0, 0, 5, 3, s0, a0), 0);
  ASSERT_EQ(con->openWindow(0, 20, 5, 23, s1, a1), 0);
  captureAtWait();
  mem->type("1");
  EXPECT_EQ(con->choose("WHICH?", "12"), '1');
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->cells[12][40].attr, con->color(3 + 2 % 3));  // slot 2
}

TEST_F(WindowTest, FrameKeepsTheAttributesOfTheCells) {
  // Paints columns 2 to 11 of row 2, just the top border of the frame below. Its bottom corner
  // lies on an unpainted cell and therefore keeps 0x07.
  con->paintAttributes(2, 2, 10, 0x5F);
  con->drawFrame(2, 2, 11, 6);
  EXPECT_EQ(con->grid().cells[2][2], (Cell{201, 0x5F}));
  EXPECT_EQ(con->grid().cells[6][11], (Cell{188, 0x07}));
  EXPECT_EQ(con->grid().cells[4][5].ch, ' ');
}

}  // namespace
}  // namespace veldo::test

namespace veldo::test {
namespace {

// Random screen work with coordinates in and out of the grid: nothing breaks, and closing
// a window puts back exactly the cells its open saved and leaves every other cell as it is.
struct OpenWindow {
  // The corners are inclusive, and the grid holds the whole screen and cursor as they were just
  // before the open.
  int slot, left, top, right, bottom;
  TextGrid before;
};

// "" when closing w turned the screen `now` into the right one, else the first wrong cell.
std::string checkClose(const TextGrid& now, const TextGrid& after, const OpenWindow& w) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // Inside the rectangle the saved cells must return. Outside it the screen just before the
      // close counts, because other work may have changed those cells while the window was open.
      const bool inside = r >= w.top && r <= w.bottom && c >= w.left && c <= w.right;
      const Cell want = inside ? w.before.cells[r][c] : now.cells[r][c];
      if (!(after.cells[r][c] == want))
        return "cell " + std::to_string(r) + "," + std::to_string(c) +
               (inside ? " inside" : " outside");
    }
  // The cursor goes back to where it was before the open, wherever later work left it.
  if (after.cursorRow != w.before.cursorRow || after.cursorCol != w.before.cursorCol)
    return "cursor";
  return "";
}

TEST_F(WindowTest, RandomScreenWorkAndNestedWindowsRestoreExactly) {
  // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::uint32_t seed = 12345;
  auto rnd = [&](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    // Both bounds can be drawn. The low 8 bits are dropped because they repeat with a short
    // period. The first draw turns the seed into 87628868, shifted to 342300; modulo 6 that is 0,
    // so the first step writes text.
    return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  // Closes the newest window first, as nesting requires, and takes the screen just before the
  // close for comparison.
  auto closeLast = [&](std::vector<OpenWindow>& open) {
    const TextGrid now = con->grid();
    con->closeWindow(open.back().slot);
    EXPECT_EQ(checkClose(now, con->grid(), open.back()), "");
    open.pop_back();
  };
  for (int round = 0; round < 50; ++round) {
    std::vector<OpenWindow> open;
    for (int step = 0; step < 60; ++step) {
      switch (rnd(0, 5)) {
        case 0: {
          std::string s;
          for (int i = rnd(0, 100); i > 0; --i) s.push_back(static_cast<char>(rnd(0, 255)));
          con->writeText(rnd(-3, 27), rnd(-3, 82), s);
          break;
        }
        case 1:
          con->fillRect(rnd(-5, 85), rnd(-5, 30), rnd(-5, 85), rnd(-5, 30), rnd(-30, 30),
                        static_cast<Attr>(rnd(0, 255)));
          break;
        case 2:
          con->paintAttributes(rnd(-2, 26), rnd(-5, 85), rnd(-5, 100), 0x1F);
          break;
        case 3: {
          // Taken before the open, which already changes the screen.
          const TextGrid before = con->grid();
          int slot = -1;
          Attr attr = static_cast<Attr>(rnd(0, 8));
          // The right and bottom edges are never less than the left and top, but can lie off the
          // grid.
          const int l = rnd(-2, 79), t = rnd(-2, 24), r = l + rnd(0, 30), b = t + rnd(0, 10);
          // A refused open is not recorded, since it has no slot to close.
          if (con->openWindow(l, t, r, b, slot, attr) == 0)
            open.push_back({slot, l, t, r, b, before});
          break;
        }
        case 4:
          if (!open.empty()) closeLast(open);
          break;
        default:
          con->drawFrame(rnd(-2, 81), rnd(-2, 26), rnd(-2, 81), rnd(-2, 26));
          break;
      }
    }
    while (!open.empty()) closeLast(open);
    // Slot 0 must be free again once the remaining windows are closed, ready for the next round.
    EXPECT_EQ(con->freeSlot(), 0);
  }
}

}  // namespace
}  // namespace veldo::test
