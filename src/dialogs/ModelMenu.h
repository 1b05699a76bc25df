#pragma once
// The model-type menu of EDIT MODEL: the four models on the screen, chosen by number or by
// the arrows. The check of a model code it goes with (TIPEIO with a text) is a pure routine
// of the records' operations.

#include "data/DataSetOps.h"

namespace veldo {

class Console;

// The interactive model-type menu, which changes modelCode only.
void TIPEIO(Console& console, FixedText<4>& modelCode);

}  // namespace veldo
