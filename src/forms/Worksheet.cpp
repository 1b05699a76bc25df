// The data worksheet (EFSN) and its two helpers, SHIFTF and NOBOUT.

#include "forms/Worksheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "forms/Fields.h"
#include "forms/Keyboard.h"
#include "forms/Words.h"

namespace veldo {

void SHIFTF(std::span<float> array, int n, int k) {
  n = std::min(n, static_cast<int>(array.size()));
  // A shift by the full count or more is ignored, not turned into zeros: removing the last cell of
  // a column (n = 1, k = -1) leaves its value in the array.
  if (k == 0 || n <= 0 || std::abs(k) >= n) return;
  auto first = array.begin();
  if (k > 0) {
    // The ranges overlap, so a shift toward the end copies from the back and a shift toward the
    // start from the front. With n = 5, k = 2 turns 1 2 3 4 5 into 0 0 1 2 3, and k = -2 turns it
    // into 3 4 5 0 0.
    std::copy_backward(first, first + (n - k), first + n);
    std::fill(first, first + k, 0.0f);
  } else {
    std::copy(first - k, first + n, first);
    std::fill(first + (n + k), first + n, 0.0f);
  }
}

// Here i is the cell's row and n the length of its column; the blanks for i > n wipe a value left
// on the screen when the column became shorter.
void NOBOUT(Console& console, int row, int col, float value, int i, int n, int cellWidth) {
  if (i < 1) return;
  if (i <= n)
    FPNOUT(console, row, col, value, cellWidth);
  else
    console.writeText(row, col, std::string(static_cast<std::size_t>(std::max(cellWidth, 0)), ' '));
}

namespace {

constexpr int kTextLength = 12;  // characters of an entry
constexpr int kEchoRow = 24, kEchoCol = 62;
constexpr int kMarginRight = 77;    // last painted column of rows 2 and 3 and the margins
constexpr int kAltW = 17;           // scan code of Alt-W
constexpr int kLongestScroll = 11;  // jumps of more rows redraw the whole grid

// One run of the worksheet: its arguments and the cursor.
class Worksheet {
 public:
  Worksheet(Keyboard& kb, std::span<float> values, std::span<const FixedText<10>> titles,
            std::span<const std::int16_t> minRows, int maxRows, std::span<std::int16_t> lengths,
            int nColumns, std::string_view title)
      : kb_(kb),
        con_(kb.console),
        values_(values),
        titles_(titles),
        minRows_(minRows),
        maxRows_(maxRows),
        lengths_(lengths),
        nColumns_(nColumns),
        title_(title) {
    // Four columns give 68 / 4 = 17, capped at 15, and cells 12 wide; six give 11 and cells 8
    // wide. The difference of 3 is the gap between neighbouring cells.
    spacing_ = std::min(68 / std::max(nColumns_, 1), 15);
    cellWidth_ = std::min(spacing_ - 3, kTextLength);
  }

  void run();

 private:
  Keyboard& kb_;
  Console& con_;
  std::span<float> values_;
  std::span<const FixedText<10>> titles_;
  std::span<const std::int16_t> minRows_;
  int maxRows_;
  std::span<std::int16_t> lengths_;
  int nColumns_;
  std::string_view title_;
  int spacing_ = 15, cellWidth_ = 12;
  // Column and row count from 1; topOffset_ is the number of worksheet rows scrolled off above the
  // window, so the first row shown is topOffset_ + 1.
  int curColumn_ = 1, curRow_ = 1, topOffset_ = 0;

  // --- the cells ---
  float& cell(int r, int k) {
    // maxRows_ is the distance between columns as well as the row limit: with 100 rows, cell (3,
    // 2) is values_[102].
    return values_[static_cast<std::size_t>((k - 1) * maxRows_ + r - 1)];
  }
  // The span ends with the column's own storage, and SHIFTF cuts its count to the span, so a shift
  // cannot spill into the next column.
  std::span<float> columnFrom(int r, int k) {
    return values_.subspan(static_cast<std::size_t>((k - 1) * maxRows_ + r - 1),
                           static_cast<std::size_t>(maxRows_ - r + 1));
  }
  std::int16_t& length(int k) { return lengths_[static_cast<std::size_t>(k - 1)]; }
  int minRows(int k) const { return minRows_[static_cast<std::size_t>(k - 1)]; }
  int longest() const {
    int m = 0;
    for (int k = 0; k < nColumns_; ++k) m = std::max<int>(m, lengths_[static_cast<std::size_t>(k)]);
    return m;
  }
  int cellCol(int k) const { return (k - 1) * spacing_ + 10; }
  // Row topOffset_ + 1 lands on screen row 4, which is kWorksheetFirstRow; the 3 here and that
  // constant have to change together.
  int screenRow(int r) const { return r + 3 - topOffset_; }
  bool visible(int r) const { return r > topOffset_ && r <= topOffset_ + kWorksheetWindowRows; }
  int rightMargin() const { return nColumns_ * spacing_ + 9; }

  // --- drawing ---
  void start();
  void drawGrid();
  void drawRowFrame(int r);
  void drawCell(int r, int k) {
    if (visible(r)) NOBOUT(con_, screenRow(r), cellCol(k), cell(r, k), r, length(k), cellWidth_);
  }
  void drawRow(int r) {
    drawRowFrame(r);
    for (int k = 1; k <= nColumns_; ++k) drawCell(r, k);
  }
  void redrawColumnFrom(int r, int k) {
    for (int i = r; i <= topOffset_ + kWorksheetWindowRows; ++i) drawCell(i, k);
  }
  void redrawFrom(int r, bool allColumns);

  // --- editing ---
  enum class Entry { Stored, Again };
  Entry interpret(const FixedText<kTextLength>& text);
  bool columnOperation(char op, float v);
  bool reciprocal(float v);
  void store(float v) {
    cell(curRow_, curColumn_) = v;
    drawCell(curRow_, curColumn_);
  }
  // Returns true when the worksheet ends.
  bool act(int key, bool blankText);
  void nextColumn();
  void down(int count);
  void deleteRow();
  void settleAfterMove();
  void scrollTo(int newTop);
};

void Worksheet::start() {
  // The cursor starts in column 1 and needs a cell to stand on, even when the caller passes an
  // empty column.
  if (length(1) < 1) length(1) = 1;
  curColumn_ = 1;
  curRow_ = 1;
  topOffset_ = 0;
  con_.clearScreen();
  const int titleLen = static_cast<int>(title_.size());
  if (titleLen > 0) con_.writeText(0, 40 - (titleLen + 1) / 2, title_);
  con_.writeText(22, 30, "ENTER NEW VALUE");
  con_.writeText(23, 1, "PRESS <f1> TO DELETE ROW, <alt-W> to Clear All Data,");
  con_.writeText(23, 54, "USE page keys to scroll");
  con_.writeText(24, 13, "or USE CURSOR PAD TO Move, Insert, Delete OR End:");
  con_.paintAttributes(22, 0, kMarginRight + 1, con_.color(6));
  con_.paintAttributes(23, 0, kMarginRight + 1, con_.color(6));
  con_.paintAttributes(24, 0, 62, con_.color(6));
}

void Worksheet::drawRowFrame(int r) {
  if (!visible(r)) return;
  const int row = screenRow(r);
  INTOUT(con_, row, 0, r, 5);
  con_.paintAttributes(row, 0, 9, con_.color(2));
  if (rightMargin() <= kMarginRight)
    con_.paintAttributes(row, rightMargin(), kMarginRight - rightMargin() + 1, con_.color(2));
}

void Worksheet::drawGrid() {
  for (int k = 1; k <= nColumns_; ++k)
    con_.writeText(2, (k - 1) * spacing_ + 14, titles_[static_cast<std::size_t>(k - 1)].view());
  con_.paintAttributes(2, 0, kMarginRight + 1, con_.color(2));
  con_.paintAttributes(3, 0, 9, con_.color(2));
  if (rightMargin() <= kMarginRight)
    con_.paintAttributes(3, rightMargin(), kMarginRight - rightMargin() + 1, con_.color(2));
  for (int r = topOffset_ + 1; r <= topOffset_ + kWorksheetWindowRows; ++r) drawRow(r);
}

void Worksheet::redrawFrom(int r, bool allColumns) {
  // One row past the longest column is included because a deletion has just shortened it, and the
  // old last value must be blanked.
  const int last = std::min(longest() + 1, topOffset_ + kWorksheetWindowRows);
  for (int i = std::max(r, topOffset_ + 1); i <= last; ++i) {
    if (allColumns)
      for (int k = 1; k <= nColumns_; ++k) drawCell(i, k);
    else
      drawCell(i, curColumn_);
  }
}

// "*v", "/v", "+v" on the cells of the current column from the cursor to its end.
bool Worksheet::columnOperation(char op, float v) {
  const int n = length(curColumn_);
  const float factor = op == '/' ? 1.0f / v : v;
  auto result = [&](float x) { return op == '+' ? x + v : x * factor; };
  // A trial pass over the whole range comes before any cell is written, so a refusal halfway down
  // cannot leave the column partly changed.
  for (int r = curRow_; r <= n; ++r)
    if (!std::isfinite(result(cell(r, curColumn_)))) return false;
  for (int r = curRow_; r <= n; ++r) cell(r, curColumn_) = result(cell(r, curColumn_));
  redrawColumnFrom(curRow_, curColumn_);
  return true;
}

// "v/": every non-zero cell from the cursor to the column's end becomes v / cell.
bool Worksheet::reciprocal(float v) {
  const int n = length(curColumn_);
  for (int r = curRow_; r <= n; ++r) {
    const float x = cell(r, curColumn_);
    // Zero cells are passed over here and in the second loop, so they stay 0 and never act as
    // divisor.
    if (x != 0 && !std::isfinite(v / x)) return false;
  }
  for (int r = curRow_; r <= n; ++r) {
    float& x = cell(r, curColumn_);
    if (x != 0) x = v / x;
  }
  redrawColumnFrom(curRow_, curColumn_);
  return true;
}

// Tells run() what to do with the key that ended the entry: Stored lets act() carry it out, Again
// drops it and prompts once more. The column operations, the jumps and refused text give Again; a
// stored value or a blank entry gives Stored, so a bare cursor key moves without touching the
// cell.
Worksheet::Entry Worksheet::interpret(const FixedText<kTextLength>& text) {
  const std::string_view t = text.view();
  const char first = t[0];
  float v = 0;
  if ((first == '*' || first == '/' || first == '+') && readRealField(t.substr(1), v)) {
    // Zero is refused for all three operators, which also keeps columnOperation from dividing by
    // it.
    if (v == 0 || !columnOperation(first, v)) con_.beep();
    return Entry::Again;
  }
  std::int32_t n = 0;
  if ((first == '>' || first == '<') && readIntField(t.substr(1, 5), n)) {
    topOffset_ += first == '>' ? n : -n;
    // The outer max matters when the longest column is shorter than the window, where the upper
    // limit is negative. With 50 rows, >40 from the top stops at offset 32, and the cursor goes to
    // row 33.
    topOffset_ = std::max(0, std::min(topOffset_, longest() - kWorksheetWindowRows));
    curRow_ = topOffset_ + 1;
    // The cursor stays within its column, so that a value typed next is not stored
    // past the column's end where nothing would show or keep it.
    const int last = std::max<int>(length(curColumn_), 1);
    if (curRow_ > last) {
      curRow_ = last;
      // If that column has just 10 cells, the cursor drops to row 10 and the offset to 9, so the
      // cursor's row is the first one shown.
      topOffset_ = std::min(topOffset_, curRow_ - 1);
    }
    drawGrid();
    return Entry::Again;
  }
  if (std::count(t.begin(), t.end(), '/') == 1) {
    std::string rest(t);
    rest.erase(rest.find('/'), 1);
    if (readRealField(rest, v)) {
      // A typed 100/ turns a cell of 4 into 25. A zero numerator does not run down the column; it
      // stores 0 in the current cell.
      if (v != 0) {
        if (!reciprocal(v)) con_.beep();
        return Entry::Again;
      }
      store(v);
      return Entry::Stored;
    }
  }
  if (text.blank()) return Entry::Stored;
  if (!readRealField(t, v)) {
    con_.beep();
    return Entry::Again;
  }
  store(v);
  return Entry::Stored;
}

void Worksheet::scrollTo(int newTop) {
  const int jump = newTop - topOffset_;
  // The offset is set before any drawing, because drawRow and screenRow place rows by it.
  topOffset_ = newTop;
  if (jump == 0) return;
  if (std::abs(jump) > kLongestScroll) {
    drawGrid();
    return;
  }
  con_.fillRect(0, kWorksheetFirstRow, kCols - 1, kWorksheetFirstRow + kWorksheetWindowRows - 1,
                jump, con_.color(1));
  // Just the rows that come into view are drawn: a jump of 3 to offset 10 draws rows 26 to 28, a
  // jump of -2 to offset 4 draws rows 5 and 6.
  if (jump > 0)
    for (int r = topOffset_ + kWorksheetWindowRows - jump + 1;
         r <= topOffset_ + kWorksheetWindowRows; ++r)
      drawRow(r);
  else
    for (int r = topOffset_ + 1; r <= topOffset_ - jump; ++r) drawRow(r);
}

// After a move: the cursor within its column, the window over the cursor.
void Worksheet::settleAfterMove() {
  std::int16_t& n = length(curColumn_);
  if (n < 0) n = 0;
  curRow_ = std::max(1, std::min<int>(curRow_, std::max<int>(n, 1)));
  // Scrolls no further than needed: a cursor above the window becomes its first row, one below it
  // the last. Row 30 with offset 5 gives offset 12.
  if (curRow_ <= topOffset_)
    scrollTo(curRow_ - 1);
  else if (curRow_ > topOffset_ + kWorksheetWindowRows)
    scrollTo(curRow_ - kWorksheetWindowRows);
  drawCell(curRow_, curColumn_);
}

void Worksheet::down(int count) {
  std::int16_t& n = length(curColumn_);
  // Within the column the move stops at the last cell, however large count is; a column grows just
  // when the move starts from its end. At row 18 of 20 a count of 5 goes to row 20, and from there
  // a count of 3 makes the length 23 if maxRows_ allows.
  if (curRow_ < n) {
    curRow_ = std::min<int>(curRow_ + count, n);
  } else if (n < maxRows_) {
    const int old = n;
    n = static_cast<std::int16_t>(std::min(n + count, maxRows_));
    curRow_ = n;
    // The cells that come into the column show what the array holds.
    for (int r = old + 1; r <= n; ++r) drawCell(r, curColumn_);
  } else {
    con_.beep();
  }
}

void Worksheet::nextColumn() {
  if (curColumn_ < nColumns_) {
    ++curColumn_;
    std::int16_t& n = length(curColumn_);
    // When the next column is exactly one cell short of this row, it is extended, so entering
    // values row by row lengthens the columns together. Stepping back first puts the cursor on
    // that column's end, which is where down() grows it.
    if (curRow_ == n + 1 && n < maxRows_) {
      --curRow_;
      down(1);
    } else if (curRow_ > n) {
      // This can give row 0 for an empty column; settleAfterMove(), which act() calls afterwards,
      // raises it to 1.
      curRow_ = n;
    }
    return;
  }
  curColumn_ = 1;
  if (curRow_ < maxRows_) down(1);
}

void Worksheet::deleteRow() {
  for (int k = 1; k <= nColumns_; ++k) {
    std::int16_t& n = length(k);
    SHIFTF(columnFrom(curRow_, k), n - curRow_ + 1, -1);
    if (n > 0) --n;
  }
  if (curRow_ > length(curColumn_)) --curRow_;
}

bool Worksheet::act(int key, bool blankText) {
  using namespace key::scan;
  // Bound to the column the key was pressed in. After curColumn_ changes, n still means the old
  // column, so the code for Left and Right fetches the length anew.
  std::int16_t& n = length(curColumn_);
  switch (key) {
    case End:
    case Esc:
      con_.lastKey = key;
      return true;
    case kAltW:
      // With text in the entry, Alt-W clears nothing; it moves on to the next column as an
      // ordinary ending key does.
      if (!blankText) {
        nextColumn();
        break;
      }
      // Clearing resets the lengths and leaves the numbers in the array. Even after a No, the
      // screen is rebuilt and the cursor returns to the first cell.
      if (con_.askYesNoDefault("CLEAR ENTIRE WORKSHEET - ARE YOU SURE?", false))
        for (int k = 1; k <= nColumns_; ++k) length(k) = static_cast<std::int16_t>(minRows(k));
      start();
      drawGrid();
      return false;
    case F1:
    case Ins:
    case Del: {
      if (key == Ins ? n >= maxRows_ : n <= minRows(curColumn_)) {
        con_.beep();
        return false;
      }
      if (key == F1) {
        deleteRow();
      } else if (key == Ins) {
        // The length grows before the shift so that the new last cell is counted: with 4 cells and
        // the cursor on row 2, cells 2 to 4 move to 3 to 5 and cell 2 becomes 0. Deleting runs the
        // other way round, shifting over the old length and then shortening it.
        ++n;
        SHIFTF(columnFrom(curRow_, curColumn_), n - curRow_ + 1, 1);
      } else {
        SHIFTF(columnFrom(curRow_, curColumn_), n - curRow_ + 1, -1);
        --n;
        if (curRow_ > 1) --curRow_;
      }
      curRow_ = std::max(1, std::min<int>(curRow_, std::max<int>(n, 1)));
      if (curRow_ <= topOffset_) {
        topOffset_ = std::max(0, topOffset_ - 1);
        drawGrid();
      } else {
        redrawFrom(curRow_, key == F1);
      }
      settleAfterMove();
      return false;
    }
    case Home:
      curColumn_ = 1;
      curRow_ = 1;
      if (topOffset_ != 0) {
        topOffset_ = 0;
        drawGrid();
      }
      break;
    case Up:
      if (curRow_ > 1)
        curRow_ = std::max(1, curRow_ - IFAX(con_, Up));
      else
        con_.beep();
      break;
    case PgUp:
    case PgDn: {
      const int count = IFAX(con_, key);
      const int last = key == PgDn ? n : 0;
      // PgUp with the first row in view goes to row 1, and PgDn with the column's end in view goes
      // to its last cell. For 40 cells and a count of 1, PgDn takes the offset through 10, 20 and
      // 22, and the next press puts the cursor on row 40.
      if (key == PgUp ? topOffset_ == 0 : last - kWorksheetWindowRows <= topOffset_) {
        curRow_ = key == PgUp ? 1 : last;
        break;
      }
      topOffset_ = key == PgUp ? std::max(0, topOffset_ - 10 * count)
                               : std::min(topOffset_ + 10 * count, last - kWorksheetWindowRows);
      curRow_ = std::clamp(curRow_, topOffset_ + 1, topOffset_ + kWorksheetWindowRows);
      drawGrid();
      break;
    }
    case Left:
    case Right: {
      const int next = curColumn_ + (key == Left ? -1 : 1);
      if (next < 1 || next > nColumns_) {
        con_.beep();
        break;
      }
      curColumn_ = next;
      // An empty column is opened with one cell, so a value typed there falls within its length.
      if (length(curColumn_) <= 0) length(curColumn_) = 1;
      break;
    }
    case Down:
      down(IFAX(con_, Down));
      break;
    case 74:
    case Centre:
    case 78:
      con_.beep();
      break;
    default:
      nextColumn();
      break;
  }
  // Cases that end in break share this step; those that return false have already placed the
  // cursor and drawn what changed.
  settleAfterMove();
  return false;
}

void Worksheet::run() {
  start();
  if (titles_.empty() || titles_[0].blank()) return;
  drawGrid();
  FieldEditor& f = kb_.field;
  for (;;) {
    f.fieldRow = screenRow(curRow_);
    f.fieldCol = cellCol(curColumn_);
    con_.paintAttributes(f.fieldRow, f.fieldCol, cellWidth_, con_.color(2));
    con_.setCursor(kEchoRow, kEchoCol);
    f.fieldStrip = false;
    f.fieldStripRight = false;
    f.fieldInPlace = false;
    f.fieldLeftJustify = true;
    f.fieldWidth = cellWidth_;
    FixedText<kTextLength> text;
    const int key =
        EBDLIN(kb_, std::span<char>(text.c).first(static_cast<std::size_t>(cellWidth_)));
    for (char& c : text.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    con_.writeText(kEchoRow, kEchoCol, std::string(kTextLength, ' '));
    // The highlight comes off before interpret() and act() run, since either may scroll the window
    // or move the cursor away from this cell.
    con_.paintAttributes(f.fieldRow, f.fieldCol, cellWidth_, con_.color(1));
    // Text is dealt with before the key, so a value typed and ended with End is stored before the
    // worksheet closes, while refused text keeps it open.
    if (interpret(text) == Entry::Again) continue;
    if (act(key, text.blank())) return;
  }
}

}  // namespace

void EFSN(Keyboard& kb, std::span<float> values, std::span<const FixedText<10>> titles,
          std::span<const std::int16_t> minRows, int maxRows, std::span<std::int16_t> lengths,
          int nColumns, std::string_view title) {
  // The column count is cut to the shortest of the three spans, because the worksheet indexes all
  // of them by column without further checks.
  nColumns = std::min({nColumns, static_cast<int>(titles.size()), static_cast<int>(lengths.size()),
                       static_cast<int>(minRows.size())});
  // Limits the rows to what values can hold for every column: 100 values and 3 columns allow 33.
  // The test on nColumns avoids a division by zero.
  maxRows = std::min(maxRows, nColumns > 0 ? static_cast<int>(values.size()) / nColumns : 0);
  if (nColumns < 1 || maxRows < 1) return;
  for (int k = 0; k < nColumns; ++k) {
    std::int16_t& n = lengths[static_cast<std::size_t>(k)];
    n = static_cast<std::int16_t>(std::clamp<int>(n, 0, maxRows));
  }
  Worksheet(kb, values, titles, minRows, maxRows, lengths, nColumns, title).run();
}

}  // namespace veldo
