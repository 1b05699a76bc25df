// Chain names a file's header can hold, fed to BATCH: refused names, missing files, loops,
// absolute paths, "..", control bytes and random bytes. Every batch, with its read-ahead of
// the chain, ends (within its time budget) and creates no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "../support/Deadline.h"
#include "FitFixture.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/FileSystem.h"
#include "data/DataSetFileIO.h"
#include "data/DataSetOps.h"

namespace veldo::test {
namespace {

// Draws sixteen-byte chain names and feeds them to BATCH through the headers of two small files.
// The test writes both files afresh in every round, puts the drawn names into their first records,
// runs BATCH on ONE under a five-second limit and then counts the directory entries. One generator
// serves all rounds, so a round's names depend on the draws before it. The files are closed and
// leftover keys dropped before BATCH starts, so that it works from the stored headers and gets no
// typed answer.
std::string chainName(std::mt19937& rng) {
  static const char* names[] = {"ABCDEFGHIJKLM",
                                "A:ONE.VLD",
                                "A:TWO.VLD",
                                "ONE",
                                "A:NOFILE.VLD",
                                "/etc/PASSWD",
                                "A:\\..\\ONE.VLD",
                                "A:..\\..\\TWO.VLD",
                                "A:/../../X.VLD",
                                "..\\..\\..\\X",
                                "A:.\\.\\ONE.VLD",
                                "B:ONE.VLD",
                                "A:ONE",
                                "   ",
                                "A:",
                                "A:ONE.VLD.VLD",
                                "PRN",
                                "A:DIR"};
  std::string s;
  switch (rng() % 4) {
    case 0:
      s.assign(16, '\0');
      for (auto& c : s) c = static_cast<char>(rng() % 256);
      break;
    case 1:
      s.assign(16, '\0');
      s[0] = static_cast<char>(rng() % 256);
      break;
    // The remainders 2 and 3 both land here, so about half the names come from the table and a
    // quarter from each random form.
    default:
      s = names[rng() % (sizeof names / sizeof names[0])];
  }
  // Pads a table name with blanks, "A:ONE" with eleven of them. The test copies exactly sixteen
  // bytes, so a shorter string would be read past its end.
  s.resize(16, ' ');
  return s;
}

TEST(ChainFuzz, EveryBatchEnds) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("veldo-chainfuzz-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "a" / "DIR");
  std::mt19937 rng(7103);
  for (int round = 0; round < 120; ++round) {
    // Two files, ONE and TWO, each with one data set, chained by whatever the header says.
    for (const char* f : {"ONE.VLD", "TWO.VLD"}) std::filesystem::remove(dir / "a" / f);
    // A braced list is evaluated left to right, so with the fixed seed a failing round yields the
    // same pair again.
    const std::string chains[2] = {chainName(rng), chainName(rng)};
    const auto o = runWithin(5.0, [&] {
      auto m = std::make_unique<MemoryBackend>();
      // Taken before the move, since the console owns the backend afterwards; valid only while con
      // lives.
      MemoryBackend* keys = m.get();
      Console con(std::move(m),
                  std::make_unique<FileSystem>(FileSystem::mapEnvironment(
                      {{"VELDO_DRIVE_A", (dir / "a").string()}, {"HOME", dir.string()}})));
      RunState rs(con);
      rs.file.defaultDrive = 'A';
      CommandRegistry registry;
      registerFitCommands(registry);
      const char* files[2] = {"A:ONE", "A:TWO"};
      for (int i = 0; i < 2; ++i) {
        keys->type("Y");
        FixedText<16> n(files[i]);
        FileContext fc = rs.fileContext();
        OPNRFL(fc, n, false);
        rs.dataSet = makeDefaultDataSet();
        rs.dataSet.dataSetName.assign(i ? "SECOND" : "FIRST");
        FixedText<8> name = rs.dataSet.dataSetName;
        FILEIO(fc, name, FixedText<10>("SAVE"));
        // Comes after the data set is stored, so the drawn name is what stays in record 1: bytes 0
        // to 3 hold the mark, 4 to 19 the chain name, the rest zeros.
        rs.file.unit.writeRecord(1, [&] {
          Record rec{};
          std::copy_n("VEL2", 4, rec.begin());
          std::copy_n(chains[i].begin(), 16, rec.begin() + 4);
          return rec;
        }());
        rs.file.unit.close();
        rs.file.fileOpen = false;
      }
      keys->clearKeys();
      keys->transcript.clear();
      rs.cmdWord.assign("BATCH");
      rs.cmdOperand.assign("");
      rs.cmdFile.assign("A:ONE");
      try {
        (*registry.find("BATCH"))(rs);
      } catch (const ProgramStop&) {
        return false;  // BATCH asked for something
      }
      return true;
    });
    EXPECT_EQ(o, Outcome::Passed) << "round " << round << " chains \"" << chains[0] << "\" \""
                                  << chains[1] << "\"";
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "a")) {
      (void)e;
      ++count;
    }
    // DIR, ONE.VLD and TWO.VLD; DIR stays from round to round because only the two files are
    // removed.
    EXPECT_EQ(count, 3) << "round " << round << ": a file was made";
    // This path lies beside the mapped directory, where the count above cannot see it.
    EXPECT_FALSE(std::filesystem::exists(dir / "X.VLD"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace veldo::test
