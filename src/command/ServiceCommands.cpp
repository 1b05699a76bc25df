// The words HELP, SET and SHELL. SET leads to SET DIRECTORY here and to the plotter dialog
// registered by the plotter commands as "SET PLOTTER".

#include "command/ServiceCommands.h"

#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"

namespace veldo {

void registerServiceCommands(CommandRegistry& registry) {
  registry.add("HELP", [](RunState& rs) {
    HELP(rs, rs.cmdOperand, rs.helpFileName);
    rs.flags.pauseBeforeMenu = rs.flags.menuMode;
    return LoopEntry::Top;
  });
  registry.add("SET", [&registry](RunState& rs) {
    if (isWord(rs, rs.cmdOperand, "DIRECTORY")) {
      SETPTH(rs);
    } else if (isWord(rs, rs.cmdOperand, "PLOTTER")) {
      if (const CommandHandler* plotter = registry.find("SET PLOTTER")) return (*plotter)(rs);
      rs.console.writeLine(" SET PLOTTER IS NOT AVAILABLE YET");
      rs.flags.pauseBeforeMenu = rs.flags.menuMode;
    } else {
      reportInvalid(rs.console, rs.cmdOperand);
      rs.flags.pauseBeforeMenu = rs.flags.menuMode;
    }
    return LoopEntry::Top;
  });
  registry.add("SHELL", [](RunState& rs) {
    runShell(rs);
    return LoopEntry::Top;
  });
}

}  // namespace veldo
