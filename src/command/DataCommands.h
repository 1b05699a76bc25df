#pragma once
// The data commands' access to the file routines, for the other command handlers (BATCH,
// start-up).

#include "data/DataSetFileIO.h"

namespace veldo {

struct RunState;

// The file routines' view of the run state.
FileContext fileContext(RunState& rs);

}  // namespace veldo
