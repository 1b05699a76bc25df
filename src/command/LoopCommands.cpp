/*
 * Registers the commands that switch between command and menu mode and end the program; the mode
 * lives in flags.menuMode.
 */
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"

namespace veldo {

void registerLoopCommands(CommandRegistry& registry) {
  registry.add("COMMAND", [](RunState& rs) {
    rs.flags.menuMode = false;
    rs.console.message("USE COMMAND \"MENU\" TO RETURN TO MENU");
    return LoopEntry::Top;
  });
  registry.add("MENU", [&registry](RunState& rs) {
    // Tested when the command runs, so the menu may be registered later; registry must outlive
    // this handler.
    if (registry.menu)
      rs.flags.menuMode = true;
    else
      rs.console.writeLine(" MENU MODE IS NOT AVAILABLE YET");
    return LoopEntry::Top;
  });
  registry.add("EXIT", [](RunState& rs) {
    if (rs.console.askYesNo("EXIT TO SYSTEM -- ARE YOU SURE?")) rs.console.stop("EXIT");
    return LoopEntry::Top;
  });
}

}  // namespace veldo
