// Stores and purges cut off at every one of their writes, as a kill or a full disk would
// cut them: the file that is left opens, names each data set once, and each name holds
// its own data set.

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>

#include "FileFixture.h"
#include "console/DirectFile.h"
#include "data/DataSetRecords.h"

namespace veldo::test {
namespace {

// Writes go through until the budget is spent; then every write fails. With partial set,
// the first refused write still puts the first 100 bytes down, as a full disk does.
int writeBudget = 0;
bool partial = false;
ssize_t budgetedWrite(int fd, const void* bytes, std::size_t count, off_t at) {
  if (writeBudget-- > 0) return ::pwrite(fd, bytes, count, at);
  if (partial && count > 100) {
    partial = false;
    return ::pwrite(fd, bytes, 100, at);
  }
  errno = ENOSPC;
  return -1;
}

struct CutWrites {
  explicit CutWrites(int budget, bool partialFirst = false) : saved(recordWriteCall()) {
    writeBudget = budget;
    partial = partialFirst;
    recordWriteCall() = &budgetedWrite;
  }
  ~CutWrites() { recordWriteCall() = saved; }
  RecordWriteCall saved;
};

class InterruptedWrite : public FileFixture {
 protected:
  // Data sets A, B, C, D, each with values of its own in every part.
  void fourSets() {
    open("CUT");
    for (int i = 0; i < 4; ++i) {
      ds = makeDefaultDataSet();
      const std::string name(1, static_cast<char>('A' + i));
      ds.obsDrawdown[0] = static_cast<float>(i + 1);   // part 1
      ds.calcDrawdown[0] = static_cast<float>(i + 1);  // part 2
      ds.testRate = static_cast<float>(i + 1);         // part 3
      ds.flowRate[0] = static_cast<float>(i + 1);      // part 4
      store("SAVE", name);
      records[name] = slotRecords(i + 1);
    }
  }
  std::array<Record, 4> slotRecords(int k) {
    std::array<Record, 4> r{};
    for (int p = 0; p < 3; ++p)
      file.unit.readRecord(part1Record(k) + p, r[static_cast<std::size_t>(p)]);
    file.unit.readRecord(part4Record(k), r[3]);
    return r;
  }
  // Opens the file afresh, as the next run would, and checks what it lists.
  std::set<std::string> reopenAndCheck(const std::string& what) {
    file.unit.close();
    file.fileOpen = false;
    open("CUT");
    EXPECT_TRUE(file.fileOpen) << what;
    std::set<std::string> names;
    for (int k = 1; k <= file.dirCount; ++k) {
      const std::string name = file.dirName[static_cast<std::size_t>(k - 1)].trimmed();
      EXPECT_TRUE(names.insert(name).second) << what << ": " << name << " listed twice";
      auto want = records.find(name);
      if (want == records.end()) {
        ADD_FAILURE() << what << ": unknown name " << name;
        continue;
      }
      std::array<Record, 4> got = slotRecords(k);
      for (int p = 1; p < 4; ++p)  // part 1 differs only in the bytes after the name
        EXPECT_TRUE(got[static_cast<std::size_t>(p)] == want->second[static_cast<std::size_t>(p)])
            << what << ": slot " << k << " (" << name << ") part " << p + 1 << " is another's";
      EXPECT_TRUE(got[0] == want->second[0]) << what << ": slot " << k << " part 1";
    }
    return names;
  }
  std::map<std::string, std::array<Record, 4>> records;
};

TEST_F(InterruptedWrite, PurgeCutOffAtEveryWriteLeavesATruthfulDirectory) {
  bool sawBefore = false, sawAfter = false;
  for (int budget = 0; budget <= 12; ++budget) {
    std::filesystem::remove(hostPath("CUT.VLD"));
    records.clear();
    fourSets();
    keys->type("2\nY\n");  // purge B: D moves into its slot
    {
      CutWrites cut(budget);
      try {
        PURGV(*ctx);
      } catch (const ProgramStop&) {
        // the error window waits for a key the test does not give
      }
    }
    keys->clearKeys();
    const std::set<std::string> names =
        reopenAndCheck("cut after " + std::to_string(budget) + " writes");
    const std::set<std::string> before{"A", "B", "C", "D"}, after{"A", "C", "D"};
    EXPECT_TRUE(names == before || names == after) << budget;
    sawBefore = sawBefore || names == before;
    sawAfter = sawAfter || names == after;
  }
  EXPECT_TRUE(sawBefore);
  EXPECT_TRUE(sawAfter);
}

// An older program's purge, killed between its two last writes, left the last set twice:
// the copies are the same record for record, so the later one is freed on opening.
TEST_F(InterruptedWrite, ADuplicateLastSetIsFreedOnOpening) {
  fourSets();
  Record rec;
  for (int p = 0; p < 3; ++p) {
    file.unit.readRecord(part1Record(4) + p, rec);
    file.unit.writeRecord(part1Record(2) + p, rec);
  }
  file.unit.readRecord(part4Record(4), rec);
  file.unit.writeRecord(part4Record(2), rec);
  const std::set<std::string> names = reopenAndCheck("duplicate");
  EXPECT_EQ(names, (std::set<std::string>{"A", "C", "D"}));
  EXPECT_TRUE(said("D WAS LISTED TWICE -- THE SECOND COPY IS FREED"));
}

// A store cut off by a full disk in the middle of a new record leaves no partial record at
// the end of the file; the file opens with the data sets it had.
TEST_F(InterruptedWrite, AFailedAppendLeavesOnlyWholeRecords) {
  open("CUT");
  store("SAVE", "ONE");
  const auto size = std::filesystem::file_size(hostPath("CUT.VLD"));
  {
    CutWrites cut(0, true);
    store("SAVE", "TWO");
  }
  EXPECT_TRUE(said("WRITE ERROR IN VLD FILE."));
  const auto after = std::filesystem::file_size(hostPath("CUT.VLD"));
  EXPECT_EQ(after % kRecordSize, 0u) << after;
  EXPECT_GE(after, size);
  file.unit.close();
  file.fileOpen = false;
  open("CUT");
  EXPECT_TRUE(file.fileOpen);
  EXPECT_EQ(file.dirCount, 1);
}

}  // namespace
}  // namespace veldo::test
