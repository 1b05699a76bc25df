/*
 * Lets a test type command lines and then inspect what they left on the screen, in the run state
 * and on disk. The constructor builds the console over the temporary directory and the run state
 * over the console. Each run() feeds keys to that same run state, so settings made by one call are
 * still there for the next.
 */
#pragma once
// A run state over the in-memory console whose drive A (also the current drive) is a fresh
// temporary directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "support/TestWorld.h"

namespace veldo::test {

class CommandHarness : public ::testing::Test {
 protected:
  CommandHarness()
      : tmp("veldo-report-test"),
        dir(tmp.path()),
        con(memoryConsole({{"VELDO_DRIVE_A", dir.string()},
                           {"VELDO_CURRENT_DRIVE", "A"},
                           {"HOME", dir.string()},
                           {"XDG_CONFIG_HOME", (dir / "config").string()},
                           {"XDG_DATA_HOME", (dir / "data").string()}},
                          mem)) {
    rs = std::make_unique<RunState>(*con);
    UNQ10(std::span<FixedText<10>>(rs->commandWords.data(), kCommandWordCount));
    rs->flags.menuMode = false;
    registerReportCommands(registry);
  }
  // Ends the run state first, while the registry, console and directory it may use still exist.
  ~CommandHarness() override { rs.reset(); }

  // Types the line and carries out the commands on it (the loop ends when the keys do).
  void run(const std::string& line) {
    mem->type(line + "\n");
    try {
      // ProgramStop is swallowed so that the test can go on to its checks.
      commandLoop(*rs, registry, LoopEntry::Top);
    } catch (const ProgramStop&) {
    }
  }

  // A file that cannot be opened also gives an empty string; exists() tells the two apart.
  std::string readFile(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void writeFile(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
  std::string row(int r, int c = 0, int n = kCols) const { return con->readText(r, c, n); }
  // Gives the topmost match, or -1; text that wraps onto a second row is not found.
  int findRow(const std::string& text) const {
    for (int r = 0; r < kRows; ++r)
      if (row(r).find(text) != std::string::npos) return r;
    return -1;
  }

  TempDir tmp;
  std::filesystem::path dir;
  // Must stay declared before con: con's initializer fills it in, and a later nullptr initializer
  // would wipe that out.
  MemoryBackend* mem = nullptr;
  std::unique_ptr<Console> con;
  std::unique_ptr<RunState> rs;
  CommandRegistry registry;
};

}  // namespace veldo::test
