// Mutated logger and spreadsheet files fed to READ's reader: no crash, no hang, and either
// a data set within the record's limits or a refusal that leaves the one in memory whole.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "data/DataSetOps.h"
#include "data/DataSetRecords.h"
#include "data/DataSetText.h"

namespace veldo {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VELDO_SOURCE_DIR) + "/tests/data/csv/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Characters that matter to the reader: separators, quotes, digits, signs, clock and date marks.
constexpr std::string_view kTokens = ",;\t \"\n\r0123456789.:-+eE#/()[]";

std::string mutate(std::string t, std::mt19937& rng) {
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n == 0 ? 0 : n - 1)(rng);
  };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits; ++e) {
    switch (pick(6)) {
      case 0:  // a character of the format in place of another
        if (!t.empty()) t[pick(t.size())] = kTokens[pick(kTokens.size())];
        break;
      case 1:  // any byte inserted
        t.insert(t.begin() + static_cast<long>(pick(t.size() + 1)), static_cast<char>(pick(256)));
        break;
      case 2: {  // a piece removed
        const std::size_t at = pick(t.size() + 1);
        t.erase(at, pick(40));
        break;
      }
      case 3: {  // a line repeated
        const std::size_t at = pick(t.size() + 1);
        const std::size_t end = t.find('\n', at);
        t.insert(at, t.substr(at, end == std::string::npos ? std::string::npos : end - at + 1));
        break;
      }
      case 4:  // cut off
        t.resize(pick(t.size() + 1));
        break;
      default:  // a key line put in front
        t.insert(0, std::string(pick(2) ? "thin: no\n" : "start: 10:00:00\n"));
        break;
    }
  }
  return t;
}

TEST(PlainTableFuzz, MutatedFilesNeverLeaveADataSetHalfChanged) {
  std::mt19937 rng(20261226);
  const char* files[] = {
      "european.csv",    "bom-crlf.csv", "zero-row.csv",   "clock.txt",
      "datetime.csv",    "quoted.csv",   "no-title-3.txt", "quoted-decimal-comma.csv",
      "theis-logger.csv"};
  const DataSet before = makeDefaultDataSet();
  int read = 0, refused = 0;
  for (const char* name : files) {
    const std::string base = fixture(name);
    ASSERT_FALSE(base.empty()) << name;
    const int runs = base.size() > 10000 ? 40 : 400;
    for (int i = 0; i < runs; ++i) {
      const std::string text = mutate(base, rng);
      DataSet out = before;
      RunFlags f;
      std::istringstream in(text);
      TextReadResult r = readDataSetText(in, before, out, f);
      if (!r.ok) {
        ++refused;
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(encodePart1(out, f, false), encodePart1(before, f, false)) << name << " " << i;
        EXPECT_EQ(encodePart2(out, f), encodePart2(before, f)) << name << " " << i;
        EXPECT_EQ(encodePart3(out), encodePart3(before)) << name << " " << i;
        EXPECT_EQ(encodePart4(out), encodePart4(before)) << name << " " << i;
        continue;
      }
      ++read;
      ASSERT_GE(out.nPoints, 1);
      ASSERT_LE(out.nPointsTotal, kMaxPoints);
      ASSERT_LE(out.nFlowTotal, kMaxFlow);
      for (int k = 0; k < out.nPoints; ++k) {
        const auto j = static_cast<std::size_t>(k);
        EXPECT_TRUE(out.obsTime[j] > 0 && std::isfinite(out.obsTime[j])) << name << " " << i;
        EXPECT_TRUE(out.obsDrawdown[j] > 0 && std::isfinite(out.obsDrawdown[j]))
            << name << " " << i;
        if (k > 0) {
          EXPECT_LE(out.obsTime[j - 1], out.obsTime[j]) << name << " " << i;
        }
      }
    }
  }
  // Both outcomes were met, or the mutations taught nothing.
  EXPECT_GT(read, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace veldo
