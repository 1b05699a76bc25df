#pragma once
// The run: start-up, then one loop that reads a command (typed, or chosen in the menu),
// dispatches it and comes back. It ends only through EXIT or Ctrl-C (ProgramStop).

#include <string_view>

#include "command/CommandRegistry.h"
#include "console/Console.h"
#include "text/FixedText.h"

namespace veldo {

struct RunState;

// Console and defaults set-up: the defaults file or the colour question, the attribute set.
void INIT(RunState& rs);
// The banner.
void VERSION(Console& console);
// The whole run: start-up in its order, then the loop. Never returns; throws ProgramStop.
[[noreturn]] void VELDO(RunState& rs, const CommandRegistry& registry);
// The loop alone, entered at entry. Never returns.
[[noreturn]] void commandLoop(RunState& rs, const CommandRegistry& registry, LoopEntry entry);

// Carries out the command in rs.cmdWord (read by COMEIN) in the fixed dispatch order.
LoopEntry dispatch(RunState& rs, const CommandRegistry& registry);

// The console lines for a word that is not a command, and for an operand that is invalid:
// blank, '"', bell, the word in 10 columns, '"', " IS INVALID".
void reportInvalid(Console& console, const FixedText<10>& word);

}  // namespace veldo
