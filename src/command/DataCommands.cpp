#include "command/CommandRegistry.h"
#include "command/RunState.h"

namespace veldo {

void registerDataCommands(CommandRegistry& /*registry*/) {}

}  // namespace veldo
