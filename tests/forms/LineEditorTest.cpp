/*
 * Drives the line editor with queued keys and checks the resulting text, the screen and the
 * cursor. The line passed in is both the previous text, which F2 and F3 copy from, and the result.
 * Editing starts at the console's cursor, so a test that edits twice sets the cursor again first.
 * Most results depend on where the cursor stands at Enter, since Enter cuts the line there.
 */
#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/LineEditor.h"

namespace veldo {
namespace {

class LineEditorTest : public test::FormsTest {
 protected:
  LineEditorTest() { con->setCursor(3, 9); }
  FixedText<20> line;
  void edit(LineEnd end = LineEnd::EnterOnly) { KBDLIN(*con, line, end); }
  void cursorAt(int r, int c) {
    int row = 0, col = 0;
    con->getCursor(row, col);
    EXPECT_EQ(row, r);
    EXPECT_EQ(col, c);
  }
};

TEST_F(LineEditorTest, TypedLineEndsWithEnterAndCursorGoesBack) {
  mem->type("abc\n");
  edit();
  EXPECT_EQ(line.trimmed(), "abc");
  EXPECT_EQ(row(3, 9, 4), "abc ");
  cursorAt(3, 9);
}

TEST_F(LineEditorTest, F3RecallsThePreviousLine) {
  line.assign("hello");
  mem->press(key::F3);
  mem->type("!\n");
  edit();
  EXPECT_EQ(line.trimmed(), "hello!");
  EXPECT_EQ(row(3, 9, 7), "hello! ");
}

TEST_F(LineEditorTest, EnterDropsWhatIsRightOfTheCursor) {
  line.assign("old text");
  mem->type("ab\n");
  edit();
  EXPECT_EQ(line.trimmed(), "ab");
}

TEST_F(LineEditorTest, CtrlUErasesTheLine) {
  mem->type("abc");
  mem->press(key::ctrl('U'));
  mem->type("x\n");
  edit();
  EXPECT_EQ(line.trimmed(), "x");
  EXPECT_EQ(row(3, 9, 3), "x  ");
}

TEST_F(LineEditorTest, InsertOpensRoomAndRightArrowWalksOn) {
  mem->type("ac");
  mem->press(key::Left);
  mem->press(key::Ins);
  mem->type("b");
  // Without Enter the call ends by an exception, so this looks at the line in the middle of
  // editing. The b went in at column 10, which leaves the cursor at 9 + 2 = 11.
  EXPECT_TRUE(runsOutOfKeys([&] { edit(); }));
  EXPECT_EQ(line.trimmed(), "abc");
  EXPECT_EQ(row(3, 9, 4), "abc ");
  cursorAt(3, 11);
  // Enter keeps only what is left of the cursor; Right walks over the rest first.
  line.assign("ac");
  // The cut-off edit left the cursor at column 11, not at the start of the line.
  con->setCursor(3, 9);
  mem->press(key::F3);
  mem->press(key::Left);
  mem->press(key::Ins);
  mem->type("b");
  mem->press(key::Right);
  mem->type("\n");
  edit();
  EXPECT_EQ(line.trimmed(), "abc");
}

TEST_F(LineEditorTest, InsertEndsAtAControlKey) {
  mem->type("ac");
  mem->press(key::Left);
  mem->press(key::Ins);
  mem->press(key::Right);  // a key below blank turns insert off
  mem->press(key::Left);
  // Right also moved past the c, so Left comes back onto it and X lands there. Had Right only
  // ended insert, Left would have gone to the a.
  mem->type("X\n");
  edit();
  EXPECT_EQ(line.trimmed(), "aX");
}

TEST_F(LineEditorTest, BackspaceInInsertModeRemovesTheCharacter) {
  mem->type("abc");
  mem->press(key::Left);
  mem->press(key::Left);
  mem->press(key::Ins);
  // The cursor is on the b, so the a goes and "bc" closes up to the left.
  mem->press(key::Backspace);
  mem->press(key::Right);
  mem->press(key::Right);
  mem->type("\n");
  edit();
  EXPECT_EQ(line.trimmed(), "bc");
  EXPECT_EQ(row(3, 9, 3), "bc ");
}

TEST_F(LineEditorTest, DelRemovesTheCharacterLeftOfTheCursor) {
  mem->type("abcd");
  mem->press(key::Left);
  mem->press(key::Left);
  mem->press(key::Del);
  // Del took the b but the cursor kept its column, now on the d. One Right is therefore enough to
  // save the d from Enter.
  mem->press(key::Right);
  mem->type("\n");
  edit();
  EXPECT_EQ(line.trimmed(), "acd");
  EXPECT_EQ(row(3, 9, 4), "acd ");
}

TEST_F(LineEditorTest, F2CopiesUpToTheNextCharacter) {
  line.assign("hello world");
  // The copy includes the character asked for: the first "o" gives "hello", the second "hello wo".
  mem->press(key::F2);
  mem->type("o");
  mem->press(key::F2);
  mem->type("o");
  mem->press(key::F2);
  mem->type("q");  // not in the line: nothing happens
  mem->type("\n");
  edit();
  EXPECT_EQ(line.trimmed(), "hello wo");
  EXPECT_EQ(row(3, 9, 9), "hello wo ");
}

TEST_F(LineEditorTest, EscEndsAtOnce) {
  mem->type("ab\x1b");
  edit();
  EXPECT_EQ(line[0], '\x1b');
  // The "ab" typed before is gone: Esc leaves itself and 19 blanks in the 20 characters.
  EXPECT_EQ(line.view().substr(1), std::string(19, ' '));
}

TEST_F(LineEditorTest, AFullLineBeeps) {
  FixedText<3> small;
  mem->type("abcd\n");
  KBDLIN(*con, small);
  // The d finds no room and is refused with a beep, but Enter still ends the line.
  EXPECT_EQ(small.str(), "abc");
  EXPECT_EQ(mem->beeps(), 1);
}

TEST_F(LineEditorTest, CursorPadKeysEndTheLineInTheSecondEntry) {
  mem->type("ab");
  mem->press(key::Up);
  edit(LineEnd::CursorPad);
  EXPECT_EQ(line.trimmed(), "ab");
  EXPECT_EQ(con->lastKey, key::scan::Up);
  cursorAt(3, 9);
  // In the first entry Left is a backspace.
  con->setCursor(3, 9);
  mem->type("ab");
  mem->press(key::Left);
  mem->type("\n");
  edit();
  EXPECT_EQ(line.trimmed(), "a");
}

TEST_F(LineEditorTest, ALineThatScrollsTheScreenStillReturnsToItsStart) {
  con->setCursor(24, 70);
  FixedText<30> longLine;
  mem->type("0123456789ABCDE\n");
  KBDLIN(*con, longLine);
  EXPECT_EQ(longLine.trimmed(), "0123456789ABCDE");
  // Ten characters fill columns 70 to 79 and five wrap below the last row. The screen scrolls by
  // one, so the start of the line is now on row 23.
  cursorAt(23, 70);
  EXPECT_EQ(row(23, 70, 10), "0123456789");
  EXPECT_EQ(row(24, 0, 5), "ABCDE");
}

}  // namespace
}  // namespace veldo
