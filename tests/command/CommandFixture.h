#pragma once
// A run state over the in-memory console, with its own configuration directory.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "support/TestRunState.h"
#include "support/TestWorld.h"

namespace veldo::test {

class CommandTest : public ::testing::Test {
 protected:
  CommandTest()
      : tmp("veldo-command-test"),
        configHome(tmp.path()),
        con(memoryConsole({{"XDG_CONFIG_HOME", configHome.string()}, {"HOME", configHome.string()}},
                          mem)) {
    rs = commandLineRunState(*con);
    registerLoopCommands(registry);
  }

  // Registers a handler that notes that it ran (with its operand) and returns entry.
  void stub(const std::string& word, LoopEntry entry = LoopEntry::Top) {
    registry.add(word, [this, word, entry](RunState& r) {
      ran.push_back(word + (r.cmdOperand.blank() ? "" : " " + r.cmdOperand.trimmed()));
      return entry;
    });
  }

  // Reads and dispatches the typed commands until the keys run out.
  ProgramStop runLoop() {
    try {
      commandLoop(*rs, registry, LoopEntry::Top);
    } catch (const ProgramStop& s) {
      return s;
    }
    return {};
  }

  std::string row(int r, int c = 0, int n = kCols) const { return con->readText(r, c, n); }
  // The screen row that holds text, or -1.
  int findRow(const std::string& text) const {
    for (int r = 0; r < kRows; ++r)
      if (row(r).find(text) != std::string::npos) return r;
    return -1;
  }

  TempDir tmp;
  std::filesystem::path configHome;
  MemoryBackend* mem = nullptr;
  std::unique_ptr<Console> con;
  std::unique_ptr<RunState> rs;
  CommandRegistry registry;
  std::vector<std::string> ran;
};

}  // namespace veldo::test
