#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "FormsFixture.h"
#include "forms/Worksheet.h"

namespace veldo {
namespace {

constexpr int kMax = 60;

class WorksheetTest : public test::FormsTest {
 protected:
  WorksheetTest() { con->setClearAttribute(con->color(1)); }
  std::array<float, 3 * kMax> values{};
  std::array<FixedText<10>, 3> titles{FixedText<10>(" t (min)  "), FixedText<10>("  s (ft)  "),
                                      FixedText<10>("Q(gpm)    ")};
  std::array<std::int16_t, 3> minRows{1, 1, 1};
  std::array<std::int16_t, 3> lengths{0, 0, 0};
  int nColumns = 2;
  int maxRows = kMax;

  float& cell(int r, int k) { return values[static_cast<std::size_t>((k - 1) * kMax + r - 1)]; }
  // Fills column k with the values 1..n times step (row r holds r x step).
  void fill(int k, int n, float step = 1) {
    for (int r = 1; r <= n; ++r) cell(r, k) = static_cast<float>(r) * step;
    lengths[static_cast<std::size_t>(k - 1)] = static_cast<std::int16_t>(n);
  }
  // Runs the worksheet over what was typed; the keys must end it.
  void run(std::string_view title = "Theis, 1935: Confined Aquifer") {
    EFSN(kb, values, titles, minRows, maxRows, lengths, nColumns, title);
  }
  // The cell of worksheet row r (on screen row r + 3 while the window is at the top).
  std::string shown(int screenRow, int k) const { return row(screenRow, (k - 1) * 15 + 10, 12); }
  void typeCell(std::string_view text) { mem->type(std::string(text) + "\n"); }
};

TEST_F(WorksheetTest, ScreenLayout) {
  fill(1, 3);
  fill(2, 2, 0.5f);
  mem->press(key::End);
  run();
  EXPECT_EQ(row(0, 25, 29), "Theis, 1935: Confined Aquifer");  // column 40 - 30 / 2
  EXPECT_EQ(row(2, 14, 10), " t (min)  ");
  EXPECT_EQ(row(2, 29, 10), "  s (ft)  ");
  EXPECT_EQ(row(22, 30, 15), "ENTER NEW VALUE");
  EXPECT_EQ(row(23, 1, 52), "PRESS <f1> TO DELETE ROW, <alt-W> to Clear All Data,");
  EXPECT_EQ(row(23, 54, 23), "USE page keys to scroll");
  EXPECT_EQ(row(24, 13, 49), "or USE CURSOR PAD TO Move, Insert, Delete OR End:");
  // Row numbers on all 18 window rows; cells past a column's end are blank.
  EXPECT_EQ(row(4, 0, 5), "    1");
  EXPECT_EQ(row(21, 0, 5), "   18");
  EXPECT_EQ(shown(4, 1), "           1");
  EXPECT_EQ(shown(6, 1), "           3");
  EXPECT_EQ(shown(5, 2), "           1");
  EXPECT_EQ(shown(6, 2), std::string(12, ' '));
  // Colours: help rows entry 6, titles and margins entry 2, cells entry 1.
  const auto& cells = con->grid().cells;
  EXPECT_EQ(cells[22][0].attr, con->color(6));
  EXPECT_EQ(cells[24][61].attr, con->color(6));
  EXPECT_EQ(cells[2][77].attr, con->color(2));
  EXPECT_EQ(cells[10][8].attr, con->color(2));
  EXPECT_EQ(cells[10][39].attr, con->color(2));  // right margin from 2 x 15 + 9
  EXPECT_EQ(cells[10][10].attr, con->color(1));
  EXPECT_EQ(con->lastKey, key::scan::End);
}

TEST_F(WorksheetTest, BlankFirstTitleReturnsAtOnce) {
  titles[0].assign("");
  fill(1, 3);
  run();
  EXPECT_EQ(mem->keysRead, 0);
  EXPECT_EQ(row(22, 30, 15), "ENTER NEW VALUE");
  EXPECT_EQ(row(4, 0, 5), "     ");
}

TEST_F(WorksheetTest, ColumnArithmeticFromTheCursorDown) {
  struct Case {
    const char* text;
    std::vector<float> before, after;
    int beeps;
  };
  const std::vector<Case> cases{
      {"*2", {1, 2, 3, 4}, {1, 4, 6, 8}, 0},
      {"/4", {1, 2, 4, 8}, {1, 0.5f, 1, 2}, 0},
      {"+3", {1, 2, 3, 4}, {1, 5, 6, 7}, 0},
      {"+0", {1, 2, 3, 4}, {1, 2, 3, 4}, 1},
      {"*", {1, 2, 3, 4}, {1, 2, 3, 4}, 1},
      {"2/", {9, 4, 0, 8}, {9, 0.5f, 0, 0.25f}, 0},
      {"-3", {1, 2, 3, 4}, {1, -3, 3, 4}, 0},
      {"0/", {1, 2, 3, 4}, {1, 0, 3, 4}, 0},             // a zero numerator is stored as a number
      {"*1E30", {1, 2e10f, 3, 4}, {1, 2e10f, 3, 4}, 1},  // would overflow: nothing changes
      {"x", {1, 2, 3, 4}, {1, 2, 3, 4}, 1},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.before.size(); ++i)
      cell(static_cast<int>(i) + 1, 2) = c.before[i];
    lengths = {4, 4, 0};
    mem->sounds.clear();
    mem->press(key::Right);  // to column 2
    mem->type("\n");         // blank entry: on to column 1 of row 2
    mem->press(key::Right);
    typeCell(c.text);  // an operation keeps the cursor; Enter after it is not acted on
    mem->press(key::End);
    run();
    EXPECT_EQ(mem->pendingKeys(), 0u) << c.text;
    for (std::size_t i = 0; i < c.after.size(); ++i)
      EXPECT_FLOAT_EQ(cell(static_cast<int>(i) + 1, 2), c.after[i]) << c.text << " row " << i + 1;
    EXPECT_EQ(mem->beeps(), c.beeps) << c.text;
  }
}

TEST_F(WorksheetTest, TwelveCellsTimesTwoFromRowThree) {
  fill(1, 12);
  fill(2, 12);
  mem->press(key::Right);
  mem->press(key::Down);
  mem->press(key::Down);
  mem->type("*2");
  mem->press(key::End);  // ends the entry only
  mem->press(key::End);
  run();
  EXPECT_FLOAT_EQ(cell(2, 2), 2);
  EXPECT_FLOAT_EQ(cell(3, 2), 6);
  EXPECT_FLOAT_EQ(cell(12, 2), 24);
  EXPECT_EQ(shown(6, 2), "           6");
  EXPECT_EQ(shown(15, 2), "          24");
}

TEST_F(WorksheetTest, OperationThenEscStaysAValueThenEscEnds) {
  fill(1, 2);
  mem->type("*2");
  mem->press(key::Esc);  // applies and stays
  mem->type("5");
  mem->press(key::Esc);  // stores and ends
  run();
  EXPECT_FLOAT_EQ(cell(1, 1), 5);
  EXPECT_FLOAT_EQ(cell(2, 1), 4);
  EXPECT_EQ(con->lastKey, key::scan::Esc);
  EXPECT_EQ(mem->pendingKeys(), 0u);
}

TEST_F(WorksheetTest, JumpsByRowsAreLimitedToTheLongestColumn) {
  fill(1, 40);
  fill(2, 40);
  mem->type(">100\n");
  captureAtWaitNumber(6);  // the wait after the five keys of the jump
  mem->type("<100\n");
  mem->press(key::End);
  run();
  ASSERT_TRUE(captured);
  auto text = [&](int r, int c, int n) { return test::ConsoleTest::text(*captured, r, c, n); };
  EXPECT_EQ(text(4, 0, 5), "   23");
  EXPECT_EQ(text(21, 0, 5), "   40");
  EXPECT_EQ(text(4, 10, 12), "          23");
  EXPECT_EQ(captured->cells[4][10].attr, con->color(2));  // the cursor on row 23
  EXPECT_EQ(row(4, 0, 5), "    1");
  EXPECT_EQ(row(21, 0, 5), "   18");
}

TEST_F(WorksheetTest, InsertDeleteAndRowDeletion) {
  fill(1, 4);
  fill(2, 3, 10);
  nColumns = 2;
  mem->press(key::Down);
  mem->press(key::Ins);  // column 1: 1 0 2 3 4
  mem->press(key::Right);
  mem->press(key::Del);  // column 2: 10 30 (cursor back to row 1)
  mem->press(key::Down);
  mem->press(key::F1);  // row 2 out of both columns: 1 2 3 4 / 10
  mem->press(key::End);
  run();
  EXPECT_EQ(lengths[0], 4);
  EXPECT_EQ(lengths[1], 1);
  EXPECT_FLOAT_EQ(cell(1, 1), 1);
  EXPECT_FLOAT_EQ(cell(2, 1), 2);
  EXPECT_FLOAT_EQ(cell(4, 1), 4);
  EXPECT_FLOAT_EQ(cell(5, 1), 0);  // the vacated cell holds 0
  EXPECT_FLOAT_EQ(cell(1, 2), 10);
  EXPECT_EQ(shown(5, 2), std::string(12, ' '));
  EXPECT_EQ(shown(7, 1), "           4");
  EXPECT_EQ(shown(8, 1), std::string(12, ' '));
  EXPECT_EQ(mem->beeps(), 0);
}

TEST_F(WorksheetTest, LimitsOnlyBeep) {
  maxRows = 3;
  fill(1, 3);
  fill(2, 1);
  mem->press(key::Ins);  // column 1 full
  mem->press(key::Right);
  mem->press(key::Del);  // column 2 at its fewest cells
  mem->press(key::F1);
  mem->press(key::Right);  // past the last column
  mem->press(key::Left);
  mem->press(key::Left);  // before the first
  mem->press(key::Up);    // above row 1
  mem->press(key::Down);
  mem->press(key::Down);
  mem->press(key::Down);  // at maxRows
  mem->press(key::Centre);
  mem->press(key::End);
  run();
  EXPECT_EQ(mem->beeps(), 8);
  EXPECT_EQ(lengths[0], 3);
  EXPECT_EQ(lengths[1], 1);
}

TEST_F(WorksheetTest, RowDeletionNeverLeavesANegativeLength) {
  nColumns = 3;
  fill(1, 3);
  fill(2, 3);
  lengths[2] = 0;
  mem->press(key::F1);
  mem->press(key::End);
  run();
  EXPECT_EQ(lengths[0], 2);
  EXPECT_EQ(lengths[1], 2);
  EXPECT_EQ(lengths[2], 0);
}

TEST_F(WorksheetTest, ClearAllAnsweredYesAndNo) {
  for (bool yes : {false, true}) {
    fill(1, 5);
    fill(2, 5);
    mem->press(key::Down);
    mem->press(key::alt('W'));
    captureAtWaitNumber(3);  // the question window waits for the third key
    mem->type(yes ? "y" : "n");
    mem->press(key::Down);  // after the restart: row 1 to row 2
    mem->press(key::End);
    run();
    ASSERT_TRUE(captured);
    EXPECT_EQ(test::ConsoleTest::text(*captured, 12, 20, 38),
              "CLEAR ENTIRE WORKSHEET - ARE YOU SURE?");
    EXPECT_EQ(test::ConsoleTest::text(*captured, 14, 31, 17), "(Y/N/<ENTER>) [N]");
    captured.reset();
    // Yes leaves one cell per column; Down then shows the old second value again.
    EXPECT_EQ(lengths[0], yes ? 2 : 5) << yes;
    EXPECT_EQ(lengths[1], yes ? 1 : 5) << yes;
    EXPECT_EQ(shown(5, 1), "           2");
    EXPECT_EQ(shown(5, 2), yes ? std::string(12, ' ') : "           2");
  }
}

TEST_F(WorksheetTest, TypingARowAcrossTheColumnsExtendsEach) {
  fill(1, 2);
  fill(2, 2);
  cell(3, 1) = 77;  // left over in the array
  mem->press(key::Down);
  mem->press(key::Right);
  typeCell("9");  // last column: on to column 1, row 3, which grows
  typeCell("3");  // column 2 grows to row 3
  typeCell("8");
  mem->press(key::End);
  run();
  EXPECT_EQ(lengths[0], 4);  // the Enter from column 2 went on to row 4 of column 1
  EXPECT_EQ(lengths[1], 3);
  EXPECT_FLOAT_EQ(cell(2, 2), 9);
  EXPECT_FLOAT_EQ(cell(3, 1), 3);
  EXPECT_FLOAT_EQ(cell(3, 2), 8);
}

TEST_F(WorksheetTest, RightIntoAnEmptyColumnGivesItOneCell) {
  fill(1, 3);
  lengths[1] = 0;
  cell(1, 2) = 42;
  mem->press(key::Right);
  mem->press(key::End);
  run();
  EXPECT_EQ(lengths[1], 1);
  EXPECT_EQ(shown(4, 2), "          42");
}

TEST_F(WorksheetTest, HeldDownKeysMoveByTheirCountAndTheWindowFollows) {
  fill(1, 30);
  fill(2, 30);
  mem->press(key::Down);
  mem->pressAhead(key::Down);
  mem->pressAhead(key::Down);  // three rows in one move
  mem->type("100\n");          // stored at row 4; on to column 2
  mem->press(key::Left);
  for (int i = 0; i < 16; ++i) mem->press(key::Down);  // row 20: the window moves by two
  mem->press(key::End);
  run();
  EXPECT_FLOAT_EQ(cell(4, 1), 100);
  EXPECT_EQ(row(4, 0, 5), "    3");
  EXPECT_EQ(row(21, 0, 5), "   20");
  EXPECT_EQ(shown(21, 1), "          20");
  EXPECT_EQ(shown(5, 1), "         100");
}

TEST_F(WorksheetTest, PageKeysMoveTheWindowByTenRows) {
  fill(1, 40);
  fill(2, 40);
  mem->press(key::PgDn);  // window 11..28, cursor into it
  captureAtWaitNumber(2);
  mem->press(key::PgDn);  // 21..38
  mem->press(key::PgDn);  // 23..40: no further than the column's end
  mem->press(key::Home);
  mem->press(key::End);
  run();
  ASSERT_TRUE(captured);
  EXPECT_EQ(test::ConsoleTest::text(*captured, 4, 0, 5), "   11");
  EXPECT_EQ(row(4, 0, 5), "    1");
}

TEST(ShiftTest, ShiftsAndLeavesZeros) {
  struct Case {
    int n, k;
    std::vector<float> after;
  };
  const std::vector<Case> cases{
      {5, 1, {0, 1, 2, 3, 4, 6}},  {5, -1, {2, 3, 4, 5, 0, 6}},  {5, 2, {0, 0, 1, 2, 3, 6}},
      {5, -2, {3, 4, 5, 0, 0, 6}}, {5, 0, {1, 2, 3, 4, 5, 6}},   {5, 5, {1, 2, 3, 4, 5, 6}},
      {0, 1, {1, 2, 3, 4, 5, 6}},  {-3, -1, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    std::vector<float> a{1, 2, 3, 4, 5, 6};
    SHIFTF(a, c.n, c.k);
    EXPECT_EQ(a, c.after) << "n " << c.n << " k " << c.k;
  }
}

}  // namespace
}  // namespace veldo
