#pragma once
// The forward-calculation settings screen (FORWARD LIMITS).

#include "forms/InputState.h"
#include "model/ForwardSettings.h"

namespace veldo {

// Shows the division factor of the HT60 integration, the spline option and the points per
// decade of the model table and edits them in that order. Esc ends the screen after the
// field it was pressed in; a value outside its range (such as NONE) keeps the old one.
void LIMIN(Keyboard& kb, ForwardSettings& settings);

}  // namespace veldo
