#pragma once
// The unit form (EDIT UNITS): the nine unit codes of a data set chosen row by row.

#include <cstdint>

#include "console/Console.h"
#include "data/DataSet.h"
#include "data/Units.h"

namespace veldo {

// The unit form: edits the nine codes of ds in place. console.lastKey holds the key that
// ended it (Esc or End).
void UNITFS(Console& console, DataSet& ds);

// Highlights the current choice of one row (column 40 + 6 x code), reads one key and moves
// code left or right (wrapping 1..4). The key is left in console.lastKey.
void EDUNL(Console& console, int row, std::int16_t& code);

// Writes the four names of a table on a row, at columns 46, 52, 58 and 64.
void SHWUNT(Console& console, int row, UnitTable table);

}  // namespace veldo
