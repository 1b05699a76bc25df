/*
 * Walks the cells one by one with the cursor, either saving and overwriting them or writing them
 * back, as the sign of attr decides.
 */
#include "dialogs/TempMessage.h"

namespace veldo {

void CTMPDS(Console& console, int row, int col, std::span<Cell> save, std::string_view text,
            int attr) {
  int curRow = 0, curCol = 0;
  console.getCursor(curRow, curCol);
  const int n = static_cast<int>(save.size());
  // Cells beyond the right edge are skipped in both directions, so their save entries are never
  // used.
  for (int i = 0; i < n && col + i < kCols; ++i) {
    console.setCursor(row, col + i);
    if (attr >= 0) {
      save[i] = console.readCell();
      const char ch = i < static_cast<int>(text.size()) ? text[i] : ' ';
      console.writeCell(Cell{static_cast<unsigned char>(ch), static_cast<Attr>(attr)});
    } else {
      console.writeCell(save[i]);
    }
  }
  console.setCursor(curRow, curCol);
}

}  // namespace veldo
