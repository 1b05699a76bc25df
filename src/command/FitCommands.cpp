#include "command/CommandRegistry.h"
#include "command/RunState.h"

namespace veldo {

void registerFitCommands(CommandRegistry& /*registry*/) {}

}  // namespace veldo
