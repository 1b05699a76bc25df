#include "command/CommandRegistry.h"
#include "command/RunState.h"

namespace veldo {

void registerPlotCommands(CommandRegistry& /*registry*/) {}

}  // namespace veldo
