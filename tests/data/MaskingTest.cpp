// The masking helpers: every point back in time order with its flag, the flags applied
// again behind the active points, and a variable-rate schedule moved by its own count.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "console/MemoryBackend.h"
#include "data/Masking.h"
#include "dialogs/MaskTotals.h"

namespace veldo {
namespace {

// A constant-rate test of five points stored as the data set keeps them: the active
// points t = 1, 2, 4 first, the masked t = 3 and 5 behind them. The calculated value of
// each point is 10 x its time, so every companion can be followed.
DataSet fivePointsTwoMasked() {
  DataSet ds;
  ds.testCode.assign("FCON");
  const std::vector<float> t{1, 2, 4, 3, 5};
  for (std::size_t i = 0; i < t.size(); ++i) {
    ds.obsTime[i] = t[i];
    ds.obsDrawdown[i] = t[i] / 100;
    ds.calcDrawdown[i] = t[i] * 10;
  }
  ds.nPoints = 3;
  ds.nPointsTotal = 5;
  return ds;
}

std::vector<float> first(const std::array<float, kMaxPoints>& a, int n) {
  return {a.begin(), a.begin() + n};
}

TEST(Demask, AllPointsInTimeOrderWithTheirFlags) {
  DataSet ds = fivePointsTwoMasked();
  MaskFlags mask;
  DEMASK(ds, mask);
  EXPECT_EQ(ds.nPoints, 5);
  EXPECT_EQ(ds.nPointsTotal, 5);
  EXPECT_EQ(first(ds.obsTime, 5), (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(first(ds.calcDrawdown, 5), (std::vector<float>{10, 20, 30, 40, 50}));
  EXPECT_FLOAT_EQ(ds.obsDrawdown[2], 0.03f);
  const std::vector<bool> masked{false, false, true, false, true};
  for (std::size_t i = 0; i < masked.size(); ++i) {
    EXPECT_EQ(mask.pointMasked[i] != 0, masked[i]) << "point " << i + 1;
  }
}

TEST(Remask, DemaskThenRemaskRestoresTheDataSet) {
  const DataSet before = fivePointsTwoMasked();
  DataSet ds = before;
  MaskFlags mask;
  DEMASK(ds, mask);
  REMASK(ds, mask);
  EXPECT_EQ(ds.nPoints, 3);
  EXPECT_EQ(ds.nPointsTotal, 5);
  EXPECT_EQ(first(ds.obsTime, 5), first(before.obsTime, 5));
  EXPECT_EQ(first(ds.obsDrawdown, 5), first(before.obsDrawdown, 5));
  EXPECT_EQ(first(ds.calcDrawdown, 5), first(before.calcDrawdown, 5));
}

TEST(Remask, MaskingTheThirdOfFivePointsStoresItFifth) {
  DataSet ds = fivePointsTwoMasked();
  MaskFlags mask;
  DEMASK(ds, mask);
  COPLOG(mask.pointMasked.data(), false, 5);  // unmask all, then mask the third
  mask.pointMasked[2] = 255;
  REMASK(ds, mask);
  EXPECT_EQ(ds.nPoints, 4);
  EXPECT_EQ(ds.nPointsTotal, 5);
  EXPECT_EQ(first(ds.obsTime, 5), (std::vector<float>{1, 2, 4, 5, 3}));
  EXPECT_EQ(first(ds.calcDrawdown, 5), (std::vector<float>{10, 20, 40, 50, 30}));
}

TEST(Remask, EveryPointMaskedLeavesNoActivePoint) {
  DataSet ds = fivePointsTwoMasked();
  MaskFlags mask;
  DEMASK(ds, mask);
  COPLOG(mask.pointMasked.data(), true, 5);
  REMASK(ds, mask);
  EXPECT_EQ(ds.nPoints, 0);
  EXPECT_EQ(ds.nPointsTotal, 5);
  EXPECT_EQ(first(ds.obsTime, 5), (std::vector<float>{1, 2, 3, 4, 5}));
}

// A variable-rate test of four points whose schedule has three entries, the second
// (t = 2) masked and stored last. The arrays hold leftovers (99) past the schedule.
DataSet variableRateShortSchedule() {
  DataSet ds;
  ds.testCode.assign("VCON");
  for (std::size_t i = 0; i < 4; ++i) {
    ds.obsTime[i] = static_cast<float>(i + 1);
    ds.obsDrawdown[i] = 0.1f * static_cast<float>(i + 1);
  }
  ds.nPoints = ds.nPointsTotal = 4;
  const std::vector<float> ft{1, 3, 2, 99}, fq{100, 300, 200, 99};
  for (std::size_t i = 0; i < ft.size(); ++i) {
    ds.flowTime[i] = ft[i];
    ds.flowRate[i] = fq[i];
  }
  ds.nFlow = 2;
  ds.nFlowTotal = 3;
  return ds;
}

TEST(Remask, ScheduleMovesByItsOwnCount) {
  DataSet ds = variableRateShortSchedule();
  MaskFlags mask;
  DEMASK(ds, mask);
  EXPECT_EQ(ds.nFlow, 3);
  EXPECT_EQ(first(ds.flowTime, 4), (std::vector<float>{1, 2, 3, 99}));
  EXPECT_NE(mask.flowMasked[1], 0);
  // Unmask the masked entry and mask the first instead.
  mask.flowMasked[1] = 0;
  mask.flowMasked[0] = 255;
  REMASK(ds, mask);
  EXPECT_EQ(ds.nFlow, 2);
  EXPECT_EQ(ds.nFlowTotal, 3);
  EXPECT_EQ(first(ds.flowTime, 4), (std::vector<float>{2, 3, 1, 99}));
  EXPECT_EQ(first(ds.flowRate, 4), (std::vector<float>{200, 300, 100, 99}));
  EXPECT_EQ(ds.nPoints, 4);
}

TEST(Remask, OtherTestTypesLeaveTheScheduleAlone) {
  DataSet ds = variableRateShortSchedule();
  ds.testCode.assign("FCON");
  MaskFlags mask;
  DEMASK(ds, mask);
  REMASK(ds, mask);
  EXPECT_EQ(ds.nFlow, 2);
  EXPECT_EQ(ds.nFlowTotal, 3);
  EXPECT_EQ(first(ds.flowTime, 4), (std::vector<float>{1, 3, 2, 99}));
}

TEST(Demask, DamagedCountsStayWithinTheArrays) {
  DataSet ds = fivePointsTwoMasked();
  ds.nPoints = -4;
  ds.nPointsTotal = 3000;
  MaskFlags mask;
  DEMASK(ds, mask);
  EXPECT_EQ(ds.nPoints, kMaxPoints);
  REMASK(ds, mask);
  EXPECT_EQ(ds.nPointsTotal, kMaxPoints);
}

TEST(Demask, ShowsBothTotalsWhenAScheduleDiffersFromTheObservations) {
  auto mem = std::make_unique<MemoryBackend>();
  Console console(std::move(mem));
  const DataSet ds = variableRateShortSchedule();
  showScheduleTotals(console, ds);
  EXPECT_EQ(console.readText(23, 10, 10), "         4");
  EXPECT_EQ(console.readText(23, 20, 10), "         3");

  Console quiet(std::make_unique<MemoryBackend>());
  DataSet same = variableRateShortSchedule();
  same.nFlowTotal = 4;
  showScheduleTotals(quiet, same);
  EXPECT_EQ(quiet.readText(23, 10, 20), std::string(20, ' '));
}

TEST(Coplog, FillsExactlyNFlags) {
  std::array<std::uint8_t, 4> f{7, 7, 7, 7};
  COPLOG(f.data(), true, 0);
  COPLOG(f.data(), true, -3);
  EXPECT_EQ(f, (std::array<std::uint8_t, 4>{7, 7, 7, 7}));
  COPLOG(f.data(), false, 2);
  EXPECT_EQ(f, (std::array<std::uint8_t, 4>{0, 0, 7, 7}));
  COPLOG(f.data(), true, 3);
  EXPECT_EQ(f[0] != 0 && f[1] != 0 && f[2] != 0, true);
  EXPECT_EQ(f[3], 7);
}

}  // namespace
}  // namespace veldo
