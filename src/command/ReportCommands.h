#pragma once
// The report commands that other command handlers call into.

#include "command/CommandRegistry.h"

namespace veldo {

struct RunState;

// READ PLATE and WRITE PLATE: reads or writes the plate parameter file by the first letter
// of rs.cmdWord. Called by the READ and WRITE handlers when the second word is PLATE.
LoopEntry plateCommand(RunState& rs);

}  // namespace veldo
