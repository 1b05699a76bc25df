#include "command/CommandRegistry.h"
#include "command/RunState.h"

namespace veldo {

void registerLoopCommands(CommandRegistry& /*registry*/) {}

}  // namespace veldo
