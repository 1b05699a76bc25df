// Random and mutated files fed to OPEN and GET: no crash, no hang (any question would run
// out of keys), no write, and whatever is fetched keeps the record's limits.

#include <random>

#include "FileFixture.h"
#include "data/DataSetRecords.h"

namespace veldo::test {
namespace {

class DataSetFileFuzzTest : public FileFixture {
 protected:
  // A valid file with data sets of every parameter count and a chain name.
  std::vector<unsigned char> validFile() {
    open("BASE");
    for (int i = 0; i < 6; ++i) {
      ds.model.nParams = static_cast<std::int16_t>(i % 5);
      ds.nFlow = ds.nFlowTotal = static_cast<std::int16_t>(i * 3);
      store(i % 2 ? "SUBMIT" : "SAVE", "BASE" + std::to_string(i));
    }
    open("NEXT", true);
    file.unit.close();
    file.fileOpen = false;
    return fileBytes(hostPath("BASE.VLD"));
  }

  std::vector<unsigned char> mutate(const std::vector<unsigned char>& base, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 5), byte(0, 255);
    std::vector<unsigned char> b = base;
    auto pick = [&](std::size_t n) {
      return std::uniform_int_distribution<std::size_t>(0, n == 0 ? 0 : n - 1)(rng);
    };
    switch (kind(rng)) {
      case 0: {  // garbage of any length
        b.resize(pick(70 * 512));
        for (auto& c : b) c = static_cast<unsigned char>(byte(rng));
        break;
      }
      case 1:  // cut anywhere
        b.resize(pick(b.size()));
        break;
      case 2: {  // bytes flipped anywhere
        int n = 1 + static_cast<int>(pick(40));
        for (int i = 0; i < n; ++i) b[pick(b.size())] = static_cast<unsigned char>(byte(rng));
        break;
      }
      case 3: {  // the counts and lengths of a data set's records
        int k = 1 + static_cast<int>(pick(6));
        auto at = [&](long rec, int off) {
          return static_cast<std::size_t>((rec - 1) * 512 + off);
        };
        const std::array<std::size_t, 5> fields{at(part1Record(k), 498), at(part1Record(k), 508),
                                                at(part2Record(k), 80), at(part4Record(k), 480),
                                                at(part4Record(k), 482)};
        std::size_t f = fields[pick(fields.size())];
        b[f] = static_cast<unsigned char>(byte(rng));
        b[f + 1] = static_cast<unsigned char>(byte(rng));
        break;
      }
      case 4: {  // names in the directory slots past the last data set
        for (int k = 7 + static_cast<int>(pick(14)); k <= 20; ++k)
          for (int i = 0; i < 8; ++i)
            b[static_cast<std::size_t>((part1Record(k) - 1) * 512 + i)] =
                static_cast<unsigned char>('A' + pick(26));
        if (pick(2)) b.resize(pick(b.size()));
        break;
      }
      default: {  // whole records moved over others
        int n = 1 + static_cast<int>(pick(4));
        for (int i = 0; i < n; ++i) {
          std::size_t from = pick(b.size() / 512) * 512, to = pick(b.size() / 512) * 512;
          std::copy_n(base.begin() + static_cast<long>(from), 512,
                      b.begin() + static_cast<long>(to));
        }
        break;
      }
    }
    return b;
  }
};

TEST_F(DataSetFileFuzzTest, OpenAndGetSurviveDamagedFiles) {
  const std::vector<unsigned char> base = validFile();
  ASSERT_EQ(base.size(), 72u * 512u);
  std::mt19937 rng(20261223);
  int opened = 0, fetched = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<unsigned char> bytes = mutate(base, rng);
    writeBytes(hostPath("FUZZ.VLD"), bytes);
    keys->transcript.clear();
    try {
      FixedText<16> n("FUZZ");
      OPNRFL(*ctx, n, false);
      if (file.fileOpen) {
        ++opened;
        for (int i = 0; i < file.dirCount; ++i) {
          FixedText<8> name = file.dirName[static_cast<std::size_t>(i)];
          FILEIO(*ctx, name, FixedText<10>("GET"));
          if (ds.dataSetName == name) ++fetched;
          ASSERT_GE(ds.nPoints, 0);
          ASSERT_LE(ds.nPoints, ds.nPointsTotal);
          ASSERT_LE(ds.nPointsTotal, kMaxPoints);
          ASSERT_GE(ds.nFlow, 0);
          ASSERT_LE(ds.nFlow, ds.nFlowTotal);
          ASSERT_LE(ds.nFlowTotal, kMaxFlow);
          ASSERT_GE(ds.model.nParams, 0);
          ASSERT_LE(ds.model.nParams, kMaxModelParams);
          ASSERT_GE(ds.unitTime, 1);
          ASSERT_LE(ds.unitTransTime, 4);
        }
        FixedText<8> absent("ZZZZZZZZ");
        FILEIO(*ctx, absent, FixedText<10>("GET"));
      }
    } catch (const ProgramStop& stop) {
      FAIL() << "round " << round << " waited for a key: " << keys->transcript;
    }
    ASSERT_EQ(fileBytes(hostPath("FUZZ.VLD")), bytes) << "round " << round << " wrote the file";
    file.unit.close();
    file.fileOpen = false;
  }
  // The mutations must leave enough files usable for GET to be exercised.
  EXPECT_GT(opened, 300);
  EXPECT_GT(fetched, 300);
}

}  // namespace
}  // namespace veldo::test
