#pragma once
// The full-screen forms over the current data set: the test type form (TYPEFS with its
// choice rows EDTYPL and SHWTYP), the test description form (INFEFS), the model parameter
// form (MODEFS) and the fixed/free form (FIXFS).
//
// The description, model and fixed/free forms have no layout of their own: each writes
// the matching report block (the test description or the model) from screen row 0 and edits
// the values in place where the report wrote them (report line k on screen row k - 1,
// report column c on screen column c). The forms change the data set field by field as
// values are accepted; there is no cancel, and the caller clears the results afterwards.

#include <array>
#include <cstdint>
#include <string_view>

#include "data/DataSet.h"
#include "data/RunFlags.h"
#include "forms/InputState.h"
#include "text/FixedText.h"

namespace veldo {

// Runs the test type form on testCode; console.lastKey is End (79) or Esc (1) on return.
// The choices stand whichever of the two ended it.
void TYPEFS(Console& console, FixedText<4>& testCode);

// One step of a choice row of n choices: index is first brought into 1..n (below 1 it
// becomes n, above n it becomes 1), the choice is highlighted, one key is read into
// console.lastKey, and Left or Right move index, wrapping within 1..n.
void EDTYPL(Console& console, int row, std::int16_t& index, int n);

// Writes the n 16-character labels of a choice row: choice k at (row, (k - 1) x 18 + 2)
// for k <= 4, at (row + 1, (k - 5) x 18 + 2) otherwise.
void SHWTYP(Console& console, int row, const std::array<std::string_view, 4>& names, int n);

// The test description form; with withType the test type form runs first (Esc there ends
// both). console.lastKey holds the key that ended it (Esc or End). May rename the data set.
void INFEFS(Keyboard& kb, DataSet& ds, RunFlags& flags, bool withType);

// The model parameter form: param(1)..param(4) by model, then nParams.
void MODEFS(Keyboard& kb, DataSet& ds, RunFlags& flags);

// The fixed/free form: paramFixed(1)..(4) by model; asked again while the first three are
// all fixed.
void FIXFS(Keyboard& kb, DataSet& ds, RunFlags& flags);

}  // namespace veldo
