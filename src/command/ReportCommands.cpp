#include "command/CommandRegistry.h"
#include "command/RunState.h"

namespace veldo {

void registerReportCommands(CommandRegistry& /*registry*/) {}

}  // namespace veldo
