// BATCH on one thread and on many: every byte of the stored files and of the transcript is
// the same. Two chained files of submitted data sets of every model, with and without the
// equivalence analysis, and data sets that are not submitted between them.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "BatchRun.h"
#include "FitFixture.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/FileSystem.h"
#include "data/DataSetFileIO.h"

namespace veldo::test {
namespace {

// The same two files in a directory.
void makeFiles(BatchRun& b) {
  const SynthCase cases[] = {
      {"TH35", "FCON", {1e-4f, 1e-2f}},
      {"HT60", "FCON", {1e-4f, 1e-2f, 0.3f}},
      {"HT64", "FCOP", {1e-4f, 1e-2f, 0.05f, 0.5f}},
      {"NU75", "FUON", {1e-4f, 1e-2f, 0.1f, 0.5f}},
      {"TH35", "FCOR", {2e-4f, 5e-3f}},
  };
  b.open("A:FIRST");
  int k = 0;
  for (int round = 0; round < 2; ++round)
    for (const SynthCase& c : cases) {
      FitWorld w;
      makeSynthetic(w, c);
      ++k;
      const bool submit = k % 4 != 0;
      b.store(w.ds, "SET" + std::to_string(k), submit ? "SUBMIT" : "SAVE", k % 3 == 0);
    }
  b.open("A:SECOND", true);  // FIRST chained to SECOND
  for (const SynthCase& c : cases) {
    FitWorld w;
    makeSynthetic(w, c);
    ++k;
    b.store(w.ds, "SET" + std::to_string(k), "SUBMIT", k % 2 == 0);
  }
  b.rs->file.fileOpen = false;
}

TEST(BatchThreads, OneAndManyThreadsGiveTheSameBytes) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("veldo-batch-threads-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::string transcript[2], first[2], second[2];
  const int threads[2] = {1, 8};
  for (int r = 0; r < 2; ++r) {
    BatchRun b(root / std::to_string(r));
    makeFiles(b);
    b.rs->batchThreads = threads[r];
    b.keys->transcript.clear();
    CommandRegistry registry;
    registerFitCommands(registry);
    b.rs->cmdWord.assign("BATCH");
    b.rs->cmdOperand.fill(' ');
    b.rs->cmdFile.assign("A:FIRST");
    (*registry.find("BATCH"))(*b.rs);
    transcript[r] = b.keys->transcript;
    first[r] = b.bytes("FIRST.VLD");
    second[r] = b.bytes("SECOND.VLD");
  }
  EXPECT_NE(transcript[0].find("SET15   :  S:"), std::string::npos) << transcript[0];
  EXPECT_EQ(transcript[1], transcript[0]);
  EXPECT_EQ(first[1], first[0]);
  EXPECT_EQ(second[1], second[0]);
  std::filesystem::remove_all(root);
}

// ANALYZE EQUIVALENCE as typed, after INVERT, with its searches on one thread and on many:
// the same screen text and the same stored results.
TEST(BatchThreads, AnalyzeOnOneAndManyThreadsGivesTheSameBytes) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("veldo-analyze-threads-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const SynthCase cases[] = {
      {"HT60", "FCON", {1e-4f, 1e-2f, 0.3f}},
      {"HT64", "FCOP", {1e-4f, 1e-2f, 0.05f, 0.5f}},
      {"NU75", "FUON", {1e-4f, 1e-2f, 0.1f, 0.5f}},
  };
  std::string transcript[2], file[2];
  const int threads[2] = {1, 8};
  for (int r = 0; r < 2; ++r) {
    BatchRun b(root / std::to_string(r));
    b.open("A:ANALYZE");
    b.rs->inv.threads = threads[r];
    CommandRegistry registry;
    registerFitCommands(registry);
    registry.add("SHOW", [](RunState&) { return LoopEntry::Top; });
    b.keys->transcript.clear();
    int k = 0;
    for (const SynthCase& c : cases) {
      FitWorld w;
      makeSynthetic(w, c);
      b.store(w.ds, "EQ" + std::to_string(++k), "SAVE", false);
      b.rs->cmdWord.assign("INVERT");
      b.rs->cmdOperand.assign("12");
      (*registry.find("INVERT"))(*b.rs);
      b.keys->type("\n ");  // keep the offered level; the key after the table
      b.rs->cmdWord.assign("ANALYZE");
      b.rs->cmdOperand.assign("EQUIVALENC");
      (*registry.find("ANALYZE"))(*b.rs);
      b.keys->clearKeys();
      EXPECT_TRUE(b.rs->flags.equivalenceValid) << c.model;
      FixedText<8> n = b.rs->dataSet.dataSetName;
      FileContext f = b.files();
      FILEIO(f, n, FixedText<10>("REPLACE"));
    }
    transcript[r] = b.keys->transcript;
    file[r] = b.bytes("ANALYZE.VLD");
  }
  EXPECT_EQ(transcript[1], transcript[0]);
  EXPECT_EQ(file[1], file[0]);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace veldo::test
