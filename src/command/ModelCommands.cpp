#include "command/CommandRegistry.h"
#include "command/RunState.h"

namespace veldo {

void registerModelCommands(CommandRegistry& /*registry*/) {}

}  // namespace veldo
