// Unit tables, conversion of a data set, placeholders and the unit form.

#include <gtest/gtest.h>

#include "console/MemoryBackend.h"
#include "data/DataSetOps.h"
#include "data/Units.h"

namespace veldo {
namespace {

TEST(Units, FactorsAreTheProgramsOwn) {
  EXPECT_EQ(unitFactor(UnitTable::Area, 3), 0.0929f);
  EXPECT_EQ(unitFactor(UnitTable::Volume, 4), 0.0037756f);
  EXPECT_EQ(unitFactor(UnitTable::Volume, 3), 0.028317f);
  EXPECT_EQ(unitFactor(UnitTable::Length, 4), 0.0254f);
  EXPECT_EQ(unitFactor(UnitTable::Time, 4), 86400.0f);
  EXPECT_EQ(unitName(UnitTable::Area, 1), "sq m");
  EXPECT_EQ(unitName(UnitTable::Volume, 2), "l   ");
  EXPECT_EQ(unitName(UnitTable::Length, 9), "m   ");  // outside 1..4: taken as 1
}

DataSet metric() {
  DataSet ds;
  ds.unitTime = ds.unitDrawdown = ds.unitFlowVolume = ds.unitFlowTime = ds.unitDistance =
      ds.unitRadius = ds.unitTransVolume = ds.unitTransLength = ds.unitTransTime = 1;
  return ds;
}

TEST(Units, DrawdownInFeetToMetresAndBack) {
  DataSet ds = metric();
  ds.testCode.assign("FCON");
  ds.unitDrawdown = 3;
  ds.nPointsTotal = 1;
  ds.obsDrawdown[0] = 1.0f;
  CNVUNT(ds, true);
  EXPECT_FLOAT_EQ(ds.obsDrawdown[0], 0.3048f);
  ds.unitDrawdown = 1;
  CNVUNT(ds, false);
  EXPECT_FLOAT_EQ(ds.obsDrawdown[0], 0.3048f);
}

TEST(Units, TransmissivityGalPerFootPerDay) {
  DataSet ds = metric();
  ds.unitTransVolume = 4;
  ds.unitTransLength = 3;
  ds.unitTransTime = 4;
  ds.model.param[1] = 1000;
  CNVUNT(ds, true);
  EXPECT_NEAR(ds.model.param[1], 1.4337e-4f, 1e-8f);
}

TEST(Units, ConstantDrawdownTestConvertsObservationsAsFlow) {
  DataSet ds = metric();
  ds.testCode.assign("DCFN");
  ds.unitFlowVolume = 4;
  ds.unitFlowTime = 2;
  ds.unitDrawdown = 3;
  ds.nPointsTotal = 2;
  ds.obsDrawdown = {};
  ds.obsDrawdown[0] = 60;
  ds.obsDrawdown[1] = 120;
  ds.calcDrawdown[0] = 60;
  ds.testRate = 10;
  CNVUNT(ds, true);
  EXPECT_FLOAT_EQ(ds.obsDrawdown[0], 60 * (0.0037756f / 60));
  EXPECT_FLOAT_EQ(ds.obsDrawdown[1], 120 * (0.0037756f / 60));
  EXPECT_FLOAT_EQ(ds.calcDrawdown[0], 60 * (0.0037756f / 60));
  EXPECT_FLOAT_EQ(ds.testRate, 10 * 0.3048f);
}

TEST(Units, ObservationRadiusFollowsTheWellLetter) {
  DataSet ds = metric();
  ds.unitRadius = 4;
  ds.unitDistance = 3;
  ds.obsRadius = 6;
  ds.testCode.assign("FCFN");
  CNVUNT(ds, true);
  EXPECT_FLOAT_EQ(ds.obsRadius, 0.1524f);
  ds.obsRadius = 6;
  ds.testCode.assign("FCON");
  CNVUNT(ds, true);
  EXPECT_FLOAT_EQ(ds.obsRadius, 1.8288f);
}

TEST(Units, EmptyScheduleStillScalesItsFirstElement) {
  DataSet ds = metric();
  ds.unitTime = 2;
  ds.unitFlowTime = 2;
  ds.testCode.assign("VCON");
  ds.nFlowTotal = 0;
  ds.flowTime[0] = 1;
  ds.flowTime[1] = 1;
  ds.flowRate[0] = 60;
  CNVUNT(ds, true);
  EXPECT_EQ(ds.flowTime[0], 60.0f);
  EXPECT_EQ(ds.flowTime[1], 1.0f);
  EXPECT_EQ(ds.flowRate[0], 1.0f);
}

TEST(Units, ToBaseAndBackWithSameCodesGivesTheValues) {
  DataSet ds = makeDefaultDataSet();
  DataSet before = ds;
  CNVUNT(ds, true);
  CNVUNT(ds, false);
  for (int i = 0; i < ds.nPointsTotal; ++i) {
    EXPECT_FLOAT_EQ(ds.obsTime[i], before.obsTime[i]);
    EXPECT_FLOAT_EQ(ds.obsDrawdown[i], before.obsDrawdown[i]);
  }
  EXPECT_FLOAT_EQ(ds.model.param[1], before.model.param[1]);
  EXPECT_EQ(ds.screenSpare, before.screenSpare);  // never converted
}

TEST(Units, MultbyIgnoresNonPositiveCounts) {
  std::array<float, 3> a{1, 2, 3};
  MULTBY(a, 0, 10);
  MULTBY(a, -2, 10);
  EXPECT_EQ(a, (std::array<float, 3>{1, 2, 3}));
  MULTBY(a, 2, 10);
  EXPECT_EQ(a, (std::array<float, 3>{10, 20, 3}));
}

TEST(Units, FxunitAndPlaceholders) {
  EXPECT_EQ(FXUNIT("m   /sec"), "m/sec   ");
  EXPECT_EQ(FXUNIT("(m   )"), "(m)   ");
  EXPECT_EQ(FXUNIT("a/b)c"), "a/b)c");
  EXPECT_EQ(fillUnitPlaceholders("FLOW RATE (#/$)       ", "gal ", "min "),
            "FLOW RATE (gal/min)   ");
  EXPECT_EQ(fillUnitPlaceholders("DRAWDOWN (#)          ", "m   "), "DRAWDOWN (m)          ");
}

class UnitForm : public ::testing::Test {
 protected:
  UnitForm() {
    auto mem = std::make_unique<MemoryBackend>();
    keys = mem.get();
    console = std::make_unique<Console>(std::move(mem));
  }
  MemoryBackend* keys;
  std::unique_ptr<Console> console;
};

TEST_F(UnitForm, ShowsTheChoicesAndEditsTheCodes) {
  DataSet ds = makeDefaultDataSet();  // cuft per feet per day: the sqft hint
  std::string seen;
  keys->onWait = [&](const TextGrid&) {
    if (seen.empty()) {
      seen = console->readText(2, 10, 8) + "|" + console->readText(4, 46, 22) + "|" +
             console->readText(4, 27, 4) + "|" + console->readText(13, 23, 8) + "|" +
             console->readText(17, 15, 7) + "|" + console->readText(8, 5, 21);
    }
  };
  // Field 1 (time, min): left twice -> sec, then wraps to day; down to drawdown (feet);
  // left on feet -> cm; up back to time; up wraps to field 9; End.
  keys->press(key::Left);
  keys->press(key::Left);
  keys->press(key::Left);
  keys->press(key::Down);
  keys->press(key::Left);
  keys->press(key::Up);
  keys->press(key::Up);
  keys->press(key::Right);
  keys->press(key::End);
  UNITFS(*console, ds);
  EXPECT_EQ(seen, "QUANTITY|sec   min   hr    day |min |per min |or sqft|DISTANCE/DEPTH UNITS:");
  EXPECT_EQ(ds.unitTime, 3);  // min -> sec -> day -> hr
  EXPECT_EQ(ds.unitDrawdown, 2);
  EXPECT_EQ(ds.unitTransTime, 1);  // day -> sec (wraps right)
  EXPECT_EQ(console->readText(2, 10, 8), "        ");  // cleared on the way out
}

TEST_F(UnitForm, LeftOnMetresSelectsInches) {
  DataSet ds = metric();
  keys->press(key::Down);
  keys->press(key::Left);
  keys->press(key::Esc);
  UNITFS(*console, ds);
  EXPECT_EQ(ds.unitDrawdown, 4);
}

}  // namespace
}  // namespace veldo
