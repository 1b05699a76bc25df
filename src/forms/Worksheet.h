#pragma once
// The data worksheet: a full-screen grid of columns of reals, each column with its own
// length, scrolled through an 18-row window (screen rows 4 to 21). Besides typing values it
// offers column arithmetic ("*v", "/v", "+v" on the rest of a column, "v/" for v / cell),
// jumps ("<n", ">n" rows), inserting and deleting cells, deleting rows (F1) and clearing the
// worksheet (Alt-W). It checks nothing but the lengths; the caller validates the values.
//
// Where we deviate: a column never gets a negative length (F1 on a row that an already
// empty column does not reach leaves it at 0), and column arithmetic whose result would
// not be a finite single-precision number beeps and changes nothing, so that no cell ever
// holds an infinity.

#include <cstdint>
#include <span>
#include <string_view>

#include "console/FixedText.h"
#include "forms/InputState.h"

namespace veldo {

constexpr int kWorksheetWindowRows = 18;  // worksheet rows shown at once
constexpr int kWorksheetFirstRow = 4;     // screen row of the window's first row

// Runs the worksheet until End or Esc; console.lastKey is then End (79) or Esc (1).
// values: maxRows x nColumns cells stored column after column (cell (r, k), 1-based, is
// values[(k - 1) x maxRows + r - 1]); titles: a 10-character title per column; minRows: the
// fewest cells each column keeps; lengths: cells in use per column, read and written;
// title: the worksheet title on row 0 (its length is titleLen). Returns at once when the
// first column's title is blank.
void EFSN(Keyboard& kb, std::span<float> values, std::span<const FixedText<10>> titles,
          std::span<const std::int16_t> minRows, int maxRows, std::span<std::int16_t> lengths,
          int nColumns, std::string_view title);

// Shifts the first n elements of array by k places: k > 0 toward the end (the first k
// become 0), k < 0 toward the start (the last |k| become 0). Nothing when k is 0, n <= 0 or
// |k| >= n.
void SHIFTF(std::span<float> array, int n, int k);

// Draws one cell of cellWidth characters at (row, col): nothing when i < 1, the value in
// the compact number form when 1 <= i <= n, blanks when i > n.
void NOBOUT(Console& console, int row, int col, float value, int i, int n, int cellWidth);

}  // namespace veldo
