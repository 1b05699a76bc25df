#pragma once
// A fresh run with every command registered over the in-memory console, drive A: mapped to
// a temporary directory, and keys given in the script notation ("5{Down}{End}").

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/Console.h"
#include "console/KeyNames.h"
#include "console/MemoryBackend.h"
#include "data/DataSetOps.h"
#include "support/TestRunState.h"
#include "support/TestWorld.h"

namespace veldo::test {

class EditTest : public ::testing::Test {
 protected:
  EditTest() {
    std::filesystem::create_directories(dir / "a");
    con = memoryConsole({{"VELDO_DRIVE_A", (dir / "a").string()},
                         {"VELDO_SHARE_DIR", (dir / "share").string()},
                         {"XDG_CONFIG_HOME", (dir / "home").string()},
                         {"XDG_DATA_HOME", (dir / "home").string()},
                         {"HOME", (dir / "home").string()}},
                        mem);
    con->setClearAttribute(con->color(1));
    rs = commandLineRunState(*con);
    rs->dataSet = makeDefaultDataSet();
    rs->file.defaultDrive = 'A';
    registerAllCommands(registry);
  }
  // Queues keys written as in a key script: characters, "\n" for Enter, {Name} for others.
  void keys(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '{') {
        const auto end = s.find('}', i);
        const auto k = keyByName(s.substr(i + 1, end - i - 1));
        ASSERT_TRUE(k.has_value()) << s.substr(i);
        mem->press(*k);
        i = end;
      } else {
        mem->press(keyForChar(s[i]));
      }
    }
  }
  // Types the keys and runs the command loop until they run out.
  void run(std::string_view typed) {
    keys(typed);
    try {
      commandLoop(*rs, registry, LoopEntry::Top);
    } catch (const ProgramStop&) {
    }
  }
  bool said(std::string_view text) const {
    std::string t;
    for (char c : mem->transcript)
      if (c != '\a') t += c;
    return t.find(text) != std::string::npos;
  }
  std::string row(int r, int c = 0, int n = kCols) const { return con->readText(r, c, n); }
  // From now on keeps the screen of the last wait for a key at which row r, from column c,
  // showed text (the screen of a form or the worksheet, cleared when it is left).
  void keepScreenShowing(int r, int c, std::string text) {
    mem->onWait = [this, r, c, text](const TextGrid& g) {
      if (gridText(g, r, c, static_cast<int>(text.size())) == text) kept = g;
    };
  }
  static std::string gridText(const TextGrid& g, int r, int c, int n) {
    std::string s;
    for (int i = 0; i < n && c + i < kCols; ++i)
      s.push_back(static_cast<char>(g.cells[r][c + i].ch));
    return s;
  }
  std::string keptRow(int r, int c = 0, int n = kCols) const { return gridText(kept, r, c, n); }
  TextGrid kept;
  // A data set of n points: times 1..n (minutes) and drawdowns 0.1 x time.
  void points(int n, const char* testCode = "FCON") {
    DataSet& ds = rs->dataSet;
    ds.testCode.assign(testCode);
    ds.nPoints = ds.nPointsTotal = static_cast<std::int16_t>(n);
    ds.nFlow = ds.nFlowTotal = static_cast<std::int16_t>(n);
    for (int i = 0; i < n; ++i) {
      ds.obsTime[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
      ds.obsDrawdown[static_cast<std::size_t>(i)] = 0.1f * static_cast<float>(i + 1);
      ds.flowTime[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
      ds.flowRate[static_cast<std::size_t>(i)] = 100;
    }
  }

  TempDir tmp{"veldo-edit"};
  std::filesystem::path dir = tmp.path();
  MemoryBackend* mem = nullptr;
  std::unique_ptr<Console> con;
  std::unique_ptr<RunState> rs;
  CommandRegistry registry;
};

}  // namespace veldo::test
