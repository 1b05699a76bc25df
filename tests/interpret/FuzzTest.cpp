// Random keys into the interpretation and the masking screens, for a constant-rate and a
// variable-rate test: the run never crashes or hangs (it ends only when the keys run out),
// and the data set is always one that SAVE can store and GET read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "InterpretFixture.h"
#include "data/DataSetRecords.h"

namespace veldo {
namespace {

using test::InterpretTest;

using Pair = std::pair<float, float>;

std::vector<Pair> pairs(const float* a, const float* b, int n) {
  std::vector<Pair> out;
  for (int i = 0; i < n; ++i) out.emplace_back(a[i], b[i]);
  std::sort(out.begin(), out.end());
  return out;
}

bool sortedByTime(const float* t, int from, int to) {
  for (int i = from + 1; i < to; ++i)
    if (t[i] < t[i - 1]) return false;
  return true;
}

struct FuzzCase {
  const char* command;
  const char* testCode;
  unsigned seed;
};

class InterpretFuzzTest : public InterpretTest, public ::testing::WithParamInterface<FuzzCase> {};

TEST_P(InterpretFuzzTest, RandomKeysLeaveAValidDataSet) {
  const FuzzCase& c = GetParam();
  DataSet& ds = rs->dataSet;
  ds.testCode.assign(c.testCode);
  // A schedule two entries shorter than the observations.
  for (int i = 0; i < ds.nPoints - 2; ++i) {
    ds.flowTime[static_cast<std::size_t>(i)] = ds.obsTime[static_cast<std::size_t>(i + 2)];
    ds.flowRate[static_cast<std::size_t>(i)] = ds.testRate * (1.0f + 0.02f * static_cast<float>(i));
  }
  ds.nFlow = ds.nFlowTotal = static_cast<std::int16_t>(ds.nPoints - 2);
  ds.model.nParams = 3;
  const DataSet before = ds;

  std::mt19937 random(c.seed);
  const std::vector<key::Code> alphabet = {'S',
                                           'T',
                                           'Y',
                                           'B',
                                           'A',
                                           'P',
                                           'F',
                                           'F',
                                           'Q',
                                           'M',
                                           'M',
                                           'U',
                                           'x',
                                           '1',
                                           '5',
                                           '.',
                                           'e',
                                           '-',
                                           key::Enter,
                                           key::Esc,
                                           key::Up,
                                           key::Down,
                                           key::Left,
                                           key::Right,
                                           key::PgUp,
                                           key::PgDn,
                                           key::make(31, 0) /* Alt-S */,
                                           key::F3,
                                           key::Backspace,
                                           'I'};
  mem->type(std::string(c.command) + "\n");
  for (int k = 0; k < 120; ++k) {
    const key::Code code = alphabet[random() % alphabet.size()];
    if (random() % 3 == 0)
      mem->pressAhead(code);  // sometimes already waiting
    else
      mem->press(code);
  }
  run("");

  // Counts within the arrays, the active points and the masked ones each in time order,
  // and no point lost or made up.
  ASSERT_GE(ds.nPoints, 0);
  ASSERT_LE(ds.nPoints, ds.nPointsTotal);
  ASSERT_LE(ds.nPointsTotal, kMaxPoints);
  EXPECT_TRUE(sortedByTime(ds.obsTime.data(), 0, ds.nPoints));
  EXPECT_TRUE(sortedByTime(ds.obsTime.data(), ds.nPoints, ds.nPointsTotal));
  EXPECT_EQ(pairs(ds.obsTime.data(), ds.obsDrawdown.data(), ds.nPointsTotal),
            pairs(before.obsTime.data(), before.obsDrawdown.data(), before.nPointsTotal));
  ASSERT_GE(ds.nFlow, 0);
  ASSERT_LE(ds.nFlow, ds.nFlowTotal);
  EXPECT_EQ(pairs(ds.flowTime.data(), ds.flowRate.data(), ds.nFlowTotal),
            pairs(before.flowTime.data(), before.flowRate.data(), before.nFlowTotal));
  for (int k = 0; k < ds.model.nParams; ++k) {
    const float p = ds.model.param[static_cast<std::size_t>(k)];
    EXPECT_TRUE(std::isfinite(p) && p > 0.0f) << k << ": " << p;
  }

  // Stored and read back as SAVE and GET do.
  DataSet back;
  RunFlags flags;
  decodePart1(encodePart1(ds, rs->flags, false), back, flags);
  decodePart2(encodePart2(ds, rs->flags), back, flags);
  decodePart3(encodePart3(ds), back, back.model.nParams);
  decodePart4(encodePart4(ds), back);
  EXPECT_EQ(back.nPoints, ds.nPoints);
  EXPECT_EQ(back.nPointsTotal, ds.nPointsTotal);
  EXPECT_EQ(back.obsTime, ds.obsTime);
  EXPECT_EQ(back.model.param[0], ds.model.param[0]);

  // Once back at the command line, the screen has let go of everything it held.
  if (!con->graphicsMode()) {
    EXPECT_FALSE(rs->flags.equivRequested);
    EXPECT_TRUE(ds.axes == before.axes);
  }
}

std::vector<FuzzCase> fuzzCases() {
  std::vector<FuzzCase> out;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    out.push_back({"INTERPRET", "FCON", seed});
    out.push_back({"INTERPRET", "VCON", seed});
    out.push_back({"MASK", "VCON", seed});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Seeds, InterpretFuzzTest, ::testing::ValuesIn(fuzzCases()),
                         [](const auto& c) {
                           return std::string(c.param.command) + c.param.testCode +
                                  std::to_string(c.param.seed);
                         });

}  // namespace
}  // namespace veldo
