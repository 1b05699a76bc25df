#pragma once
// A fresh run over the in-memory console with drive A: mapped to a temporary directory,
// for the tests of the data set file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "data/DataSetFileIO.h"
#include "data/DataSetOps.h"
#include "dialogs/FileNamePrompt.h"
#include "dialogs/PurgeDialog.h"
#include "forms/InputState.h"
#include "support/TestWorld.h"

namespace veldo::test {

inline std::vector<unsigned char> fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<unsigned char> b(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return b;
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<unsigned char>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class FileFixture : public ::testing::Test {
 protected:
  FileFixture() : tmp("veldo-data"), dir(tmp.path()) {
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "home");
    console = memoryConsole(env(), keys);
    kb = std::make_unique<Keyboard>(*console);
    prompt = std::make_unique<StatementFileNamePrompt>(*kb, file.defaultDrive);
    ctx = std::make_unique<FileContext>(FileContext{ds, flags, file, *console, *prompt});
    file.defaultDrive = 'A';
  }

  // The installed sample is looked for in share/ (empty unless a test puts one there).
  std::map<std::string, std::string> env() {
    return {{"VELDO_DRIVE_A", (dir / "a").string()},
            {"VELDO_SHARE_DIR", (dir / "share").string()},
            {"XDG_DATA_HOME", (dir / "home").string()},
            {"HOME", (dir / "home").string()}};
  }

  std::filesystem::path hostPath(const std::string& name) { return dir / "a" / name; }

  // Opens A:<name>, answering the create question with yes when it is asked.
  void open(const std::string& name, bool chain = false) {
    keys->type("Y");
    FixedText<16> n(name);
    OPNRFL(*ctx, n, chain);
    keys->clearKeys();
  }
  void store(const std::string& op, const std::string& name) {
    ds.dataSetName.assign(name);
    FixedText<8> n(name);
    FILEIO(*ctx, n, FixedText<10>(op));
  }
  void get(const std::string& name) {
    FixedText<8> n(name);
    FILEIO(*ctx, n, FixedText<10>("GET"));
  }
  // Whether the console lines written so far hold text (bells left out).
  bool said(std::string_view text) const {
    std::string t;
    for (char c : keys->transcript)
      if (c != '\a') t += c;
    return t.find(text) != std::string::npos;
  }
  // The screen text, all 25 rows.
  std::string screen() const {
    std::string s;
    for (int r = 0; r < kRows; ++r) s += console->readText(r, 0, kCols) + "\n";
    return s;
  }

  TempDir tmp;
  std::filesystem::path dir;
  MemoryBackend* keys = nullptr;
  std::unique_ptr<Console> console;
  std::unique_ptr<Keyboard> kb;
  std::unique_ptr<StatementFileNamePrompt> prompt;
  DataSet ds = makeDefaultDataSet();
  RunFlags flags;
  DataSetFile file;
  std::unique_ptr<FileContext> ctx;
};

}  // namespace veldo::test
