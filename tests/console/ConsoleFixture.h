#pragma once
// A console over the in-memory backend with an empty environment.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"

namespace veldo::test {

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    auto m = std::make_unique<MemoryBackend>();
    mem = m.get();
    con = std::make_unique<Console>(std::move(m),
                                    std::make_unique<FileSystem>(FileSystem::mapEnvironment({})));
  }

  // The text of screen row r, columns c .. c+n-1, in a grid.
  static std::string text(const TextGrid& g, int r, int c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(g.cells[r][c + i].ch));
    return s;
  }
  // Captures the screen at the next wait for a key.
  void captureAtWait() {
    mem->onWait = [this](const TextGrid& g) {
      if (!captured) captured = std::make_unique<TextGrid>(g);
    };
  }

  MemoryBackend* mem = nullptr;
  std::unique_ptr<Console> con;
  std::unique_ptr<TextGrid> captured;
};

}  // namespace veldo::test
