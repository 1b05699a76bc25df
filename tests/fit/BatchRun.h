#pragma once
// A run state over an in-memory console whose drive A is a directory of its own, for the
// BATCH tests: data set files made and stored there, and hooks on every text shown and on
// every poll for Ctrl-K, so that a test can act at a given moment of the batch (type
// Ctrl-K, change a file).

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "command/RunState.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "data/DataSetFileIO.h"

namespace veldo::test {

class HookedBackend : public MemoryBackend {
 public:
  std::function<void(std::string_view)> onText;
  // Called whenever the program looks for a key while it works (a Ctrl-K poll).
  std::function<void()> onPoll;
  void textWritten(int row, int col, std::string_view text) override {
    MemoryBackend::textWritten(row, col, text);
    if (onText) onText(text);
  }
  key::Code readKeyWhileBusy() override {
    if (onPoll) onPoll();
    return MemoryBackend::readKeyWhileBusy();
  }
};

struct BatchRun {
  std::filesystem::path dir;
  HookedBackend* keys = nullptr;
  std::unique_ptr<Console> con;
  std::unique_ptr<RunState> rs;

  explicit BatchRun(const std::filesystem::path& d) : dir(d) {
    std::filesystem::create_directories(dir);
    auto m = std::make_unique<HookedBackend>();
    keys = m.get();
    con = std::make_unique<Console>(
        std::move(m), std::make_unique<FileSystem>(FileSystem::mapEnvironment(
                          {{"VELDO_DRIVE_A", dir.string()}, {"HOME", dir.string()}})));
    rs = std::make_unique<RunState>(*con);
    rs->file.defaultDrive = 'A';
  }
  FileContext files() { return rs->fileContext(); }
  // Opens (creating) a file; with chain the open file is chained to it first.
  void open(const std::string& name, bool chain = false) {
    keys->type("Y");
    FixedText<16> n(name);
    FileContext f = files();
    OPNRFL(f, n, chain);
    keys->clearKeys();
  }
  void close() {
    rs->file.unit.close();
    rs->file.fileOpen = false;
  }
  void store(const DataSet& ds, const std::string& name, const char* op, bool equivalence) {
    rs->dataSet = ds;
    rs->dataSet.dataSetName.assign(name);
    rs->flags.invalidateResults();
    rs->flags.equivRequested = equivalence;
    FixedText<8> n = rs->dataSet.dataSetName;
    FileContext f = files();
    FILEIO(f, n, FixedText<10>(op));
  }
  std::string bytes(const std::string& file) const {
    std::ifstream in(dir / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void patch(const std::string& file, long record, long offset, const std::string& bytes) {
    std::fstream f(dir / file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((record - 1) * kRecordSize + offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

}  // namespace veldo::test
