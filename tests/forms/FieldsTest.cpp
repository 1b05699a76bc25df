/*
 * Drives the entry fields of the forms with scripted keys and compares the stored value, the text
 * left on the screen, the beeps and the last key. A test first queues keys, then calls one field
 * routine that consumes them. A refused entry makes the routine wait for more keys, so such calls
 * run inside runsOutOfKeys and a later call on the same field completes the entry. Screen,
 * keyboard state and beep count carry over between the calls of one test, so the order of the
 * steps matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FormsFixture.h"
#include "forms/Fields.h"

namespace veldo {
namespace {

class FieldsTest : public test::FormsTest {
 protected:
  // The expected positions below follow from these: the input strip on row 6, the range window
  // from row 7, column 20. Changing one means recomputing the literal cells in the tests.
  static constexpr int kRow = 5, kCol = 20, kWidth = 8;
  float value = 3.5f;
  void show() { FPNOUT(*con, kRow, kCol, value, kWidth); }
  // The default limits 0 and 0 are not in ascending order, which switches the range check off.
  void getReal(float vmin = 0, float vmax = 0, FieldEntry entry = FieldEntry::Strip) {
    GETFPN(kb, kRow, kCol, value, kWidth, vmin, vmax, entry);
  }
  std::string field() const { return row(kRow, kCol, kWidth); }
};

TEST_F(FieldsTest, TypedValueReplacesTheField) {
  show();
  mem->type("12.25\n");
  getReal();
  EXPECT_FLOAT_EQ(value, 12.25f);
  EXPECT_EQ(field(), "   12.25");
  EXPECT_EQ(con->lastKey, key::scan::Enter);
}

TEST_F(FieldsTest, UnknownWordsStoreTheUnknownValue) {
  for (const char* word : {"u", "UNKNOWN", "n", "none", "No"}) {
    value = 0.5f;
    mem->type(std::string(word) + "\n");
    getReal(0, 1);  // no range check for the unknown value
    EXPECT_EQ(value, kUnknownReal) << word;
    EXPECT_EQ(field(), "    NONE");
  }
  // Not an abbreviation of either word: not a number, asked again.
  mem->type("nonex\n2\n");
  getReal();
  EXPECT_FLOAT_EQ(value, 2.f);
  EXPECT_EQ(mem->beeps(), 1);
}

TEST_F(FieldsTest, RangeIsInclusiveAndTheWindowStaysUntilAValueFits) {
  mem->type("1\n");
  getReal(0, 1);
  EXPECT_FLOAT_EQ(value, 1.f);

  mem->type("1.0001\n");
  // 1.0001 is refused, so the call never returns by itself. The old value 1 must survive, and the
  // window stays open for the checks that follow.
  EXPECT_TRUE(runsOutOfKeys([&] { getReal(0, 1); }));
  EXPECT_FLOAT_EQ(value, 1.f);
  EXPECT_EQ(mem->beeps(), 1);
  // A window of 5 rows and 24 columns two rows under the field.
  EXPECT_EQ(con->grid().cells[7][20].ch, 201);
  // The bottom right corner: rows 7 to 7 + 5 - 1 = 11, columns 20 to 20 + 24 - 1 = 43.
  EXPECT_EQ(con->grid().cells[11][43].ch, 188);
  EXPECT_EQ(row(8, 22, 21), "VALUE MUST BE BETWEEN");
  EXPECT_EQ(row(10, 22, 21), "       0 AND        1");
  EXPECT_GE(kb.field.errorSlot, 0);

  // A new call on the same field finds the window still open through errorSlot; the accepted value
  // closes it and blanks its cells again.
  mem->type("0.25\n");
  getReal(0, 1);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(kb.field.errorSlot, -1);
  EXPECT_EQ(row(8, 20, 24), std::string(24, ' '));
}

TEST_F(FieldsTest, OpenUpperLimitReadsInfinityAndLowFieldsOpenTheWindowAbove) {
  mem->type("-1\n");
  // An upper limit of 1.0e20 stands for no limit, hence the word INFINITY in the window.
  EXPECT_TRUE(runsOutOfKeys([&] { GETFPN(kb, 15, 70, value, 8, 0.5f, 1.0e20f); }));
  // Above the field (row 15 - 8), moved left to column 52.
  EXPECT_EQ(con->grid().cells[7][52].ch, 201);
  EXPECT_EQ(row(10, 54, 21), "     0.5 AND INFINITY");
}

// Typed as a number, a value beyond the limit of unknown values is no unknown value: a
// limited field refuses it like any other value out of range.
TEST_F(FieldsTest, ALimitedFieldRefusesHugeNumbersHoweverTyped) {
  for (const char* typed : {"1e11", "999999999999", "1E+20"}) {
    value = 0.5f;
    mem->type(std::string(typed) + "\n");
    EXPECT_TRUE(runsOutOfKeys([&] { getReal(0, 1); })) << typed;
    EXPECT_FLOAT_EQ(value, 0.5f) << typed;
    EXPECT_EQ(row(10, 22, 21), "       0 AND        1") << typed;
    // An accepted value closes the window, so the next pass starts without one left over.
    mem->type("0.75\n");
    getReal(0, 1);
    EXPECT_FLOAT_EQ(value, 0.75f);
  }
  // Without a finite upper limit, or without a range, it is taken (and shown as NONE).
  mem->type("1e11\n");
  getReal(0, 1.0e20f);
  EXPECT_FLOAT_EQ(value, 1e11f);
  EXPECT_EQ(field(), "    NONE");
  mem->type("1e12\n");
  getReal();
  EXPECT_FLOAT_EQ(value, 1e12f);
  std::int16_t iv = 4;
  mem->type("12000\n");
  // The integer field follows the same rule: 12000 lies above 20 and is refused, leaving 4 in
  // place.
  EXPECT_TRUE(runsOutOfKeys([&] { GETINT(kb, kRow, kCol, iv, 6, 1, 20); }));
  EXPECT_EQ(iv, 4);
}

TEST_F(FieldsTest, NoRangeWhenTheLimitsAreNotInOrder) {
  mem->type("-1000\n");
  // Equal limits count as not in order, so even -1000, far below 5, is accepted.
  getReal(5, 5);
  EXPECT_FLOAT_EQ(value, -1000.f);
}

TEST_F(FieldsTest, EscBeforeTypingKeepsTheValueAfterTypingTakesIt) {
  show();
  // Esc as the first key leaves 3.5 untouched; after a typed 5, the same key stores the 5. In both
  // cases lastKey holds its scan code, 1.
  mem->press(key::Esc);
  getReal();
  EXPECT_FLOAT_EQ(value, 3.5f);
  EXPECT_EQ(con->lastKey, 1);
  EXPECT_EQ(field(), "     3.5");
  mem->type("5");
  mem->press(key::Esc);
  getReal();
  EXPECT_FLOAT_EQ(value, 5.f);
  EXPECT_EQ(con->lastKey, 1);
  // A movement key ends the field the same way and stays in lastKey for the form.
  mem->type("6");
  mem->press(key::Down);
  getReal();
  EXPECT_FLOAT_EQ(value, 6.f);
  EXPECT_EQ(con->lastKey, key::scan::Down);
}

TEST_F(FieldsTest, TypingPastTheEditWidthBeeps) {
  // Fifteen characters meet an edit width of 12: the digits 2, 3 and 4 each beep and are dropped.
  // What remains is 0.0000000001, that is 1.0e-10.
  mem->type("0.0000000001234\n");
  getReal();
  EXPECT_EQ(mem->beeps(), 3);
  EXPECT_FLOAT_EQ(value, 1.0e-10f);
  EXPECT_EQ(field(), "1.00E-10");  // mantissa digits give way to fit the field
}

TEST_F(FieldsTest, NotANumberBeepsShowsTheOldValueAndAsksAgain) {
  show();
  mem->type("abc\n");
  EXPECT_TRUE(runsOutOfKeys([&] { getReal(); }));
  EXPECT_EQ(mem->beeps(), 1);
  EXPECT_EQ(field(), "     3.5");
  mem->type("2\n");
  getReal();
  EXPECT_FLOAT_EQ(value, 2.f);
}

TEST_F(FieldsTest, F2EditsTheShownValueInPlace) {
  value = 12.5f;
  show();
  mem->press(key::F2);
  mem->press(key::Right);
  mem->press(key::Right);
  mem->press(key::Right);
  // Three steps right from the start of "12.5" put the cursor on the 5, and typing overwrites:
  // 12.5 becomes 12.7.
  mem->type("7\n");
  getReal();
  EXPECT_FLOAT_EQ(value, 12.7f);
  EXPECT_EQ(field(), "    12.7");
  EXPECT_TRUE(kb.field.fieldInPlace);  // the next edit of this field starts in place
}

// The value shown in the field is edited, not the text of the form that stands beside it.
TEST_F(FieldsTest, F2TakesOnlyTheFieldNotTheTextBesideIt) {
  struct Case {
    const char* name;
    std::vector<key::Code> keys;
    float expected;
  };
  const std::vector<Case> cases = {
      {"unchanged", {key::F2, key::Enter}, 3.5f},
      {"first digit", {key::F2, key::make(0, '7'), key::Enter}, 7.5f},
      {"in place entry", {key::Enter}, 3.5f},
  };
  for (const Case& c : cases) {
    value = 3.5f;
    show();
    con->writeText(kRow, kCol + kWidth, " feet");
    const int beepsBefore = mem->beeps();
    for (key::Code k : c.keys) mem->press(k);
    // The case with a single key has no F2 to start editing in place, so it asks for that through
    // the entry mode.
    getReal(0, 0, c.keys.size() == 1 ? FieldEntry::InPlace : FieldEntry::Strip);
    EXPECT_FLOAT_EQ(value, c.expected) << c.name;
    // Had the edit picked up " feet" as well, the text would not be a number and Enter would beep.
    EXPECT_EQ(mem->beeps(), beepsBefore) << c.name;
    EXPECT_EQ(row(kRow, kCol + kWidth, 5), " feet") << c.name;
  }
  std::int16_t iv = 42;
  INTOUT(*con, kRow, kCol, iv, 6);
  con->writeText(kRow, kCol + 6, " days");
  mem->press(key::F2);
  mem->press(key::Enter);
  GETINT(kb, kRow, kCol, iv, 6, 1, 100);
  EXPECT_EQ(iv, 42);
  EXPECT_EQ(row(kRow, kCol, 11), "    42 days");
  // A field wider than the edited text: the value stands at its right end.
  value = 3.5f;
  // The field is 16 wide and the edit text 12, so the edit must take the right end, where 3.5
  // stands. The 7 then overwrites the 3.
  FPNOUT(*con, kRow, kCol, value, 16);
  mem->press(key::F2);
  mem->type("7\n");
  GETFPN(kb, kRow, kCol, value, 16, 0, 0);
  EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(FieldsTest, InPlaceEntryStartsWithTheShownValue) {
  value = 40.f;
  show();
  // In place entry begins on the first character without F2, so Del removes the 4.
  mem->press(key::Del);  // "40" -> "0"
  mem->type("\n");
  getReal(0, 0, FieldEntry::InPlace);
  EXPECT_FLOAT_EQ(value, 0.f);
  EXPECT_EQ(field(), "       0");
}

TEST_F(FieldsTest, TheInputStripLiesUnderTheFieldAndIsPutBack) {
  // The row of z makes visible both which cells the strip covers and whether they come back.
  con->writeText(6, 0, std::string(40, 'z'));
  const Attr under = con->grid().cells[6][19].attr;
  // The second wait comes after the 1 is typed and before Enter, so the capture shows the strip
  // with its text. It covers columns 19 to 32, 14 cells.
  captureAtWaitNumber(2);
  mem->type("1\n");
  getReal();
  ASSERT_TRUE(captured);
  // 12 + 2 columns from one column left of the field, one row down.
  EXPECT_EQ(captured->cells[6][18].ch, 'z');
  EXPECT_EQ(text(*captured, 6, 19, 14), " 1            ");
  EXPECT_EQ(captured->cells[6][19].attr, con->color(3));
  EXPECT_EQ(captured->cells[6][32].attr, con->color(3));
  EXPECT_EQ(captured->cells[6][33].ch, 'z');
  EXPECT_EQ(captured->cells[kRow][kCol].attr, con->color(2));  // the field is highlighted
  EXPECT_EQ(row(6, 0, 40), std::string(40, 'z'));
  EXPECT_EQ(con->grid().cells[6][19].attr, under);
  EXPECT_NE(con->grid().cells[kRow][kCol].attr, con->color(2));
}

// Ctrl-U discards 98, Backspace takes back the 5 of 45, and the 7 makes it 47.
TEST_F(FieldsTest, CtrlUAndBackspaceEditWhatWasTyped) {
  mem->type("98");
  mem->press(key::ctrl('U'));
  mem->type("45");
  mem->press(key::Backspace);
  mem->type("7\n");
  getReal();
  EXPECT_FLOAT_EQ(value, 47.f);
}

TEST_F(FieldsTest, IntegerFieldWithNoneAndRange) {
  std::int16_t iv = 4;
  mem->type("n\n");
  GETINT(kb, kRow, kCol, iv, 6, 1, 5);
  EXPECT_EQ(iv, kUnknownInt);
  EXPECT_EQ(row(kRow, kCol, 6), "  NONE");
  mem->type("1.5\n7\n3\n");
  GETINT(kb, kRow, kCol, iv, 6, 1, 5);
  EXPECT_EQ(iv, 3);
  EXPECT_EQ(mem->beeps(), 2);  // not an integer; out of range
  EXPECT_EQ(row(kRow, kCol, 6), "     3");
  EXPECT_EQ(kb.field.errorSlot, -1);
  // 40000 does not fit a 16-bit integer and is asked again. With limits 0 and 0 there is no range,
  // so -2 passes.
  mem->type("40000\n-2\n");
  GETINT(kb, kRow, kCol, iv, 6, 0, 0);
  EXPECT_EQ(iv, -2);
}

TEST_F(FieldsTest, IntegerRangeWindowShowsTheLimits) {
  std::int16_t iv = 4;
  mem->type("0\n");
  // For integers an upper limit of 20000 is already shown as INFINITY.
  EXPECT_TRUE(runsOutOfKeys([&] { GETINT(kb, kRow, kCol, iv, 6, 1, 20000); }));
  EXPECT_EQ(row(10, 22, 21), "       1 AND INFINITY");
}

TEST_F(FieldsTest, YesNoFieldUsesAStripRightOfTheField) {
  bool answer = false;
  con->writeText(kRow, 0, std::string(40, 'z'));
  // The first wait comes before any key is read, so the strip is captured empty: five cells,
  // columns 24 to 28, with column 23 left as a gap.
  captureAtWaitNumber(1);
  mem->type("y\n");
  GETANS(kb, kRow, kCol, answer);
  EXPECT_TRUE(answer);
  EXPECT_EQ(row(kRow, kCol, 4), "YESz");
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->cells[kRow][23].ch, 'z');
  EXPECT_EQ(captured->cells[kRow][24].attr, con->color(3));  // 3 + 1 past the field start
  EXPECT_EQ(captured->cells[kRow][28].attr, con->color(3));
  EXPECT_NE(captured->cells[kRow][29].attr, con->color(3));
  mem->type("x\nno\n");
  GETANS(kb, kRow, kCol, answer);
  EXPECT_FALSE(answer);
  EXPECT_EQ(mem->beeps(), 1);
  EXPECT_EQ(row(kRow, kCol, 3), "NO ");
  // Enter alone keeps the present answer, and the cells under the strip are restored.
  mem->type("\n");
  GETANS(kb, kRow, kCol, answer);
  EXPECT_FALSE(answer);
  EXPECT_EQ(row(kRow, 24, 5), std::string(5, 'z'));
}

TEST_F(FieldsTest, TextFieldKeepsOrReplaces) {
  FixedText<8> t("OLD");
  mem->type("\n");
  GETSTR(kb, kRow, kCol, t);
  EXPECT_EQ(t.str(), "OLD     ");
  EXPECT_EQ(row(kRow, kCol, 8), "OLD     ");
  // Exactly eight characters, so the new text fills the field and leaves nothing of the old.
  mem->type("new name\n");
  GETSTR(kb, kRow, kCol, t);
  EXPECT_EQ(t.str(), "new name");
  EXPECT_EQ(row(kRow, kCol, 8), "new name");
}

TEST_F(FieldsTest, StrefsKeys) {
  std::string s = "ABCDEFGH";
  con->writeText(kRow, kCol, s);
  mem->press(key::Right);
  // Ins opens a blank at the cursor and pushes the last character, H, out of the fixed length.
  mem->press(key::Ins);  // A_BCDEFG
  mem->type("x");        // AxBCDEFG, p on B
  mem->press(key::Del);  // AxCDEFG_
  mem->press(key::Tab);  // p to the end
  mem->type("!");
  // Backspace only moves the cursor left here: after two of them the "!" still stands.
  mem->press(key::Backspace);
  mem->press(key::Backspace);
  mem->press(key::F9);  // beeps
  // Ctrl-B ends the edit without Enter and is reported as 2048, Ctrl-A as 1024, so a form can tell
  // them from the scan codes of other keys.
  mem->press(key::ctrl('B'));
  STREFS(*con, kRow, kCol, s);
  EXPECT_EQ(s, "AxCDEFG!");
  EXPECT_EQ(row(kRow, kCol, 8), "AxCDEFG!");
  EXPECT_EQ(con->lastKey, 2048);
  EXPECT_EQ(mem->beeps(), 1);
  mem->press(key::ctrl('A'));
  STREFS(*con, kRow, kCol, s);
  EXPECT_EQ(con->lastKey, 1024);
  mem->press(key::Up);
  STREFS(*con, kRow, kCol, s);
  EXPECT_EQ(con->lastKey, key::scan::Up);
}

TEST_F(FieldsTest, HiliteMarksTheChosenLine) {
  std::string text(80, ' ');
  text.replace(10, 5, "Theis");
  HILITE(*con, text, 3);
  EXPECT_EQ(con->grid().cells[6][10].attr, con->color(2));
  EXPECT_EQ(con->grid().cells[6][14].attr, con->color(2));
  EXPECT_NE(con->grid().cells[6][15].attr, con->color(2));
  EXPECT_NE(con->grid().cells[6][9].attr, con->color(2));
  EXPECT_EQ(row(20, 17, 38), "Press <return> to keep present Type or");
}

}  // namespace
}  // namespace veldo
