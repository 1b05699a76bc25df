#pragma once
// A message written over the screen for the length of a computation, and the cells it
// covered put back afterwards.

#include <span>
#include <string_view>

#include "console/Console.h"

namespace veldo {

// attr >= 0: saves the save.size() cells from (row, col) into save, writes text there
// (padded with blanks to that length) with attribute attr, and leaves the cursor where it
// was. attr < 0: writes the saved cells back, again keeping the cursor.
void CTMPDS(Console& console, int row, int col, std::span<Cell> save, std::string_view text,
            int attr);

}  // namespace veldo
