#pragma once
// The run state of the shared test set-up: as the command loop leaves it after start-up in
// command mode (the command words in their stored patterns, menu mode off). Kept apart from
// TestWorld.h so that the tests of the lower layers see nothing of the command layer.

#include <memory>
#include <span>

#include "command/CommandLine.h"
#include "command/RunState.h"
#include "console/Console.h"
#include "text/Words.h"

namespace veldo::test {

inline std::unique_ptr<RunState> commandLineRunState(Console& con) {
  auto rs = std::make_unique<RunState>(con);
  UNQ10(std::span<FixedText<10>>(rs->commandWords.data(), kCommandWordCount));
  rs->flags.menuMode = false;
  return rs;
}

}  // namespace veldo::test
