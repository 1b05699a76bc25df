#pragma once
// A run state over the in-memory console, with its own configuration directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"

namespace veldo::test {

class CommandTest : public ::testing::Test {
 protected:
  CommandTest() {
    configHome = std::filesystem::temp_directory_path() /
                 ("veldo-command-test-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter()++));
    std::filesystem::remove_all(configHome);
    std::filesystem::create_directories(configHome);
    auto m = std::make_unique<MemoryBackend>();
    mem = m.get();
    con = std::make_unique<Console>(
        std::move(m), std::make_unique<FileSystem>(FileSystem::mapEnvironment(
                          {{"XDG_CONFIG_HOME", configHome.string()}, {"HOME", configHome.string()}})));
    rs = std::make_unique<RunState>(*con);
    UNQ10(std::span<FixedText<10>>(rs->commandWords.data(), kCommandWordCount));
    rs->flags.menuMode = false;
    registerLoopCommands(registry);
  }
  ~CommandTest() override { std::filesystem::remove_all(configHome); }

  static int& counter() {
    static int n = 0;
    return n;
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

  std::filesystem::path configHome;
  MemoryBackend* mem = nullptr;
  std::unique_ptr<Console> con;
  std::unique_ptr<RunState> rs;
  CommandRegistry registry;
  std::vector<std::string> ran;
};

}  // namespace veldo::test
