// Unit tables, conversion of a data set, placeholders and the unit form.

#include <gtest/gtest.h>

#include "console/MemoryBackend.h"
#include "data/DataSetOps.h"
#include "data/Units.h"
#include "dialogs/UnitForm.h"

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

// Gives every unit code 1, whose factor is 1. A test then changes only the units it is about, and
// any other scaling shows up as an error.
DataSet metric() {
  DataSet ds;
  ds.unitTime = ds.unitDrawdown = ds.unitFlowVolume = ds.unitFlowTime = ds.unitDistance =
      ds.unitRadius = ds.unitTransVolume = ds.unitTransLength = ds.unitTransTime = 1;
  return ds;
}

// With true CNVUNT goes from the data set's units to base units, with false from base units to the
// data set's. It leaves the codes alone, so the caller changes them between the calls: 1 foot
// becomes 0.3048 m, and with code 1 the way back divides by 1 and keeps 0.3048.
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

// Transmissivity is param[1], in volume per length per time, so its factor is volume / (length x
// time): 1000 x 0.0037756 / (0.3048 x 86400) = 1.4337e-4.
TEST(Units, TransmissivityGalPerFootPerDay) {
  DataSet ds = metric();
  ds.unitTransVolume = 4;
  ds.unitTransLength = 3;
  ds.unitTransTime = 4;
  ds.model.param[1] = 1000;
  CNVUNT(ds, true);
  EXPECT_NEAR(ds.model.param[1], 1.4337e-4f, 1e-8f);
}

// In a test whose code starts with D the roles are swapped: the observed and calculated values are
// flows and take volume / time, while testRate holds the constant drawdown and takes the length
// factor. So 60 gal/min is scaled by 0.0037756 / 60, and a testRate of 10 feet becomes 3.048 m.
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

// The third letter decides: F takes the radius unit, O the distance unit. The same 6 is thus 6 x
// 0.0254 = 0.1524 m in the first case and 6 x 0.3048 = 1.8288 m in the second.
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

// A count of 0 still converts element 0 and nothing after it. One minute becomes 60 seconds, and a
// rate of 60 per minute becomes 60 x 1/60 = 1 per second, while flowTime[1] keeps its 1.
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

// The copy is taken before the first conversion. EXPECT_FLOAT_EQ leaves room for the rounding of
// scaling there and back, but screenSpare must match exactly.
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

// The count limits the scaling to the leading elements: with 2, the 1 and 2 become 10 and 20 and
// the 3 stays. Zero and negative counts leave the array alone.
TEST(Units, MultbyIgnoresNonPositiveCounts) {
  std::array<float, 3> a{1, 2, 3};
  MULTBY(a, 0, 10);
  MULTBY(a, -2, 10);
  EXPECT_EQ(a, (std::array<float, 3>{1, 2, 3}));
  MULTBY(a, 2, 10);
  EXPECT_EQ(a, (std::array<float, 3>{10, 20, 3}));
}

// FXUNIT closes the gap that a padded unit name leaves before "/" or ")" and moves the blanks to
// the end, so the length stays: "m   /sec" and "m/sec   " both have 8 characters. Text without
// such a gap comes back unchanged.
TEST(Units, FxunitAndPlaceholders) {
  EXPECT_EQ(FXUNIT("m   /sec"), "m/sec   ");
  EXPECT_EQ(FXUNIT("(m   )"), "(m)   ");
  EXPECT_EQ(FXUNIT("a/b)c"), "a/b)c");
  // "#" takes the first name and "$" the second. The trailing blanks shrink by as much as the
  // names grow, so the label stays 22 characters wide and keeps its place on a form.
  EXPECT_EQ(fillUnitPlaceholders("FLOW RATE (#/$)       ", "gal ", "min "),
            "FLOW RATE (gal/min)   ");
  EXPECT_EQ(fillUnitPlaceholders("DRAWDOWN (#)          ", "m   "), "DRAWDOWN (m)          ");
}

// The four tables whole, names and factors exactly as the program has them.
TEST(Units, TablesWhole) {
  struct Entry {
    UnitTable table;
    int code;
    const char* name;
    float factor;
  };
  const Entry entries[] = {
      {UnitTable::Length, 1, "m   ", 1.0f},      {UnitTable::Length, 2, "cm  ", 0.01f},
      {UnitTable::Length, 3, "feet", 0.3048f},   {UnitTable::Length, 4, "in  ", 0.0254f},
      {UnitTable::Time, 1, "sec ", 1.0f},        {UnitTable::Time, 2, "min ", 60.0f},
      {UnitTable::Time, 3, "hr  ", 3600.0f},     {UnitTable::Time, 4, "day ", 86400.0f},
      {UnitTable::Area, 1, "sq m", 1.0f},        {UnitTable::Area, 2, "sqcm", 0.0001f},
      {UnitTable::Area, 3, "sqft", 0.0929f},     {UnitTable::Area, 4, "sqin", 0.00064516f},
      {UnitTable::Volume, 1, "cu m", 1.0f},      {UnitTable::Volume, 2, "l   ", 0.001f},
      {UnitTable::Volume, 3, "cuft", 0.028317f}, {UnitTable::Volume, 4, "gal ", 0.0037756f},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(unitName(e.table, e.code), e.name) << e.name;
    EXPECT_EQ(unitFactor(e.table, e.code), e.factor) << e.name;
  }
  // Codes below 1 fall back to code 1 just as those above 4 do, so a damaged code reads as the
  // base unit.
  EXPECT_EQ(unitName(UnitTable::Time, 0), "sec ");
  EXPECT_EQ(unitFactor(UnitTable::Volume, -3), 1.0f);
}

// Which value converts with which factor, by test type: every value 1, every unit a
// different factor, so that a value scaled by the wrong one shows.
struct ConversionCase {
  const char* testCode;
  float testRate, obsValues, obsRadius, flowRate;  // expected factors toward base units
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, EachValueWithItsFactor) {
  const ConversionCase& c = GetParam();
  DataSet ds;
  ds.testCode.assign(c.testCode);
  ds.unitTime = 3;         // hr 3600
  ds.unitDrawdown = 2;     // cm 0.01
  ds.unitFlowVolume = 2;   // l 0.001
  ds.unitFlowTime = 2;     // min 60
  ds.unitDistance = 3;     // feet 0.3048
  ds.unitRadius = 4;       // in 0.0254
  ds.unitTransVolume = 4;  // gal 0.0037756
  ds.unitTransLength = 2;  // cm 0.01
  ds.unitTransTime = 4;    // day 86400
  // The whole parameter array is set to 1 so that the test can tell param[1], the only one
  // expected to change, from its neighbours.
  ds.model.param.fill(1.0f);
  ds.obsTime.fill(1.0f);
  ds.obsDrawdown.fill(1.0f);
  ds.calcDrawdown.fill(1.0f);
  ds.flowTime.fill(1.0f);
  ds.flowRate.fill(1.0f);
  // The two point counts differ on purpose. Conversion must follow nPointsTotal: index 2 lies past
  // nPoints but has to be scaled, and index 3 must not be.
  ds.nPointsTotal = 3;
  ds.nPoints = 2;
  ds.nFlowTotal = 2;
  for (float* v : {&ds.obsRadius, &ds.testRate, &ds.wellDepth, &ds.aquiferThickness,
                   &ds.casingRadius, &ds.waterTable, &ds.pumpDuration, &ds.pumpScreenTop,
                   &ds.pumpScreenBottom, &ds.obsScreenTop, &ds.obsScreenBottom})
    *v = 1.0f;
  ds.screenSpare = {1.0f, 1.0f};
  const DataSet before = ds;
  CNVUNT(ds, true);
  // gal per cm per day: 0.0037756 / (86400 x 0.01), about 4.37e-6.
  EXPECT_FLOAT_EQ(ds.model.param[1], 0.0037756f / (86400.0f * 0.01f));
  for (int k : {0, 2, 3, 4, 19}) EXPECT_EQ(ds.model.param[k], 1.0f) << k;
  // Depths, thickness and screen positions all take the distance unit; casingRadius takes the
  // radius unit whatever the test type.
  for (float v : {ds.wellDepth, ds.aquiferThickness, ds.waterTable, ds.pumpScreenTop,
                  ds.pumpScreenBottom, ds.obsScreenTop, ds.obsScreenBottom})
    EXPECT_FLOAT_EQ(v, 0.3048f);
  EXPECT_FLOAT_EQ(ds.casingRadius, 0.0254f);
  EXPECT_FLOAT_EQ(ds.obsRadius, c.obsRadius);
  EXPECT_FLOAT_EQ(ds.pumpDuration, 3600.0f);
  EXPECT_EQ(ds.screenSpare, before.screenSpare);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(ds.obsTime[i], 3600.0f);
    EXPECT_FLOAT_EQ(ds.obsDrawdown[i], c.obsValues);
    EXPECT_FLOAT_EQ(ds.calcDrawdown[i], c.obsValues);
  }
  EXPECT_EQ(ds.obsTime[3], 1.0f);  // past nPointsTotal
  EXPECT_EQ(ds.obsDrawdown[3], 1.0f);
  for (int i = 0; i < 2; ++i) {
    // Schedule times use the data time unit, hours at 3600, and not unitFlowTime, which is minutes
    // here. They convert for every test type, unlike the rates, which stay at 1 unless the test
    // code starts with V.
    EXPECT_FLOAT_EQ(ds.flowTime[i], 3600.0f);
    EXPECT_FLOAT_EQ(ds.flowRate[i], c.flowRate);
  }
  EXPECT_EQ(ds.flowTime[2], 1.0f);
  EXPECT_FLOAT_EQ(ds.testRate, c.testRate);
  // And back with the same codes.
  CNVUNT(ds, false);
  // CNVUNT has left the unit codes as they were, so the way back divides by the same factors and
  // each value returns to 1.
  EXPECT_FLOAT_EQ(ds.testRate, 1.0f);
  EXPECT_FLOAT_EQ(ds.model.param[1], 1.0f);
  EXPECT_FLOAT_EQ(ds.obsDrawdown[0], 1.0f);
}

// Litres per minute in cubic metres per second, about 1.667e-5.
constexpr float kQ = 0.001f / 60.0f;
// The first letter sets three of the factors. testRate is a flow for F and V but a drawdown for D
// and S; the observed values are flows only for D; the schedule rates convert only for V. The
// third letter sets the observation radius: F gives the radius unit (0.0254), O, C and P style
// codes other than F give the distance unit (0.3048).
INSTANTIATE_TEST_SUITE_P(Cases, ConversionTest,
                         ::testing::Values(ConversionCase{"FCON", kQ, 0.01f, 0.3048f, 1.0f},
                                           ConversionCase{"VCON", kQ, 0.01f, 0.3048f, kQ},
                                           ConversionCase{"DCFN", 0.01f, kQ, 0.0254f, 1.0f},
                                           ConversionCase{"SCPN", 0.01f, 0.01f, 0.3048f, 1.0f},
                                           ConversionCase{"VUFR", kQ, 0.01f, 0.0254f, kQ}));

// Runs the unit form on a console held in memory. The console owns the backend and keys only
// points to it, so keys is valid just as long as console lives. Tests queue their keys first,
// because UNITFS does not return until it has read one that ends the form.
class UnitForm : public ::testing::Test {
 protected:
  UnitForm() {
    auto mem = std::make_unique<MemoryBackend>();
    // The pointer has to be taken before the move, which leaves mem empty.
    keys = mem.get();
    console = std::make_unique<Console>(std::move(mem));
  }
  MemoryBackend* keys;
  std::unique_ptr<Console> console;
};

TEST_F(UnitForm, ShowsTheChoicesAndEditsTheCodes) {
  DataSet ds = makeDefaultDataSet();  // cuft per feet per day: the sqft hint
  std::string seen;
  // Called while the form waits for a key. The guard keeps the picture of the first wait only,
  // before any key has changed the screen.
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
  // Left lowers the code by one and goes from 1 round to 4, so the three presses take the time
  // unit through 2, 1, 4 and 3.
  keys->press(key::Left);
  keys->press(key::Left);
  keys->press(key::Down);
  keys->press(key::Left);
  keys->press(key::Up);
  // The first up returned to field 1, and this one wraps to field 9, the transmissivity time.
  keys->press(key::Up);
  keys->press(key::Right);
  keys->press(key::End);
  UNITFS(*console, ds);
  EXPECT_EQ(seen, "QUANTITY|sec   min   hr    day |min |per min |or sqft|DISTANCE/DEPTH UNITS:");
  EXPECT_EQ(ds.unitTime, 3);  // min -> sec -> day -> hr
  EXPECT_EQ(ds.unitDrawdown, 2);
  EXPECT_EQ(ds.unitTransTime, 1);                      // day -> sec (wraps right)
  EXPECT_EQ(console->readText(2, 10, 8), "        ");  // cleared on the way out
}

// Metres have code 1, so left wraps to 4, inches. Esc ends the form as End does and keeps the
// change instead of dropping it.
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

namespace veldo {
namespace {

// The unit form's screen at the first key: fixed texts, choices and current names at their
// rows and columns, the current choice of field 1 highlighted at column 40 + 6 x code.
TEST_F(UnitForm, ScreenLayout) {
  DataSet ds = makeDefaultDataSet();
  ds.unitTransVolume = 2;  // l per feet per day: no area hint
  std::vector<std::string> rows;
  bool highlighted = false;
  keys->onWait = [&](const TextGrid& g) {
    if (!rows.empty()) return;
    for (int r = 0; r < kRows; ++r) rows.push_back(console->readText(r, 0, kCols));
    // Only the current choice of the active field is lit. Field 1 has code 2, so columns 52 to 55
    // must have the highlight and column 46, code 1, must not. Drawdown stands at code 3, column
    // 58 of row 6, but is not the active field, so it stays plain.
    const Attr hi = console->color(2);
    highlighted = g.cells[4][40 + 6 * 2].attr == hi && g.cells[4][43 + 6 * 2].attr == hi &&
                  g.cells[4][46].attr != hi && g.cells[6][40 + 6 * 3].attr != hi;
  };
  keys->press(key::Esc);
  UNITFS(*console, ds);
  // An ASSERT, because the texts below index rows up to 24.
  ASSERT_EQ(rows.size(), 25u);
  struct At {
    int row, col;
    const char* text;
  };
  // Rows and columns count from 0. The eight blanks that begin the text at row 17, column 15
  // matter: they prove that the area hint is absent there.
  const At texts[] = {
      {2, 10, "QUANTITY"},
      {2, 50, "CHOICES"},
      {4, 10, "DATA TIME UNITS: min "},
      {4, 46, "sec   min   hr    day "},
      {6, 10, " DRAWDOWN UNITS: feet"},
      {6, 46, "m     cm    feet  in  "},
      {8, 5, "DISTANCE/DEPTH UNITS: feet"},
      {8, 46, "m     cm    feet  in  "},
      {10, 8, "WELL RADIUS UNITS: in  "},
      {12, 10, "WELL FLOW UNITS: gal "},
      {12, 46, "cu m  l     cuft  gal "},
      {13, 23, "per min "},
      {13, 46, "sec   min   hr    day "},
      {15, 10, "   TRANS. UNITS: l   "},
      {15, 46, "cu m  l     cuft  gal "},
      {16, 23, "per feet"},
      {16, 46, "m     cm    feet  in  "},
      {17, 15, "        per day "},
      {17, 46, "sec   min   hr    day "},
      {22, 10, "Use up/down arrows to select quantity"},
      {23, 10, "Use left/right arrows to select units"},
      {24, 10, "Press <end> key to complete selections"},
  };
  for (const At& a : texts)
    EXPECT_EQ(rows[a.row].substr(a.col, std::string(a.text).size()), a.text) << a.row;
  EXPECT_TRUE(highlighted);
}

// Keys other than the arrows, End and Esc move to the next field; up from field 1 goes to
// field 9, down from field 9 to field 1.
TEST_F(UnitForm, OtherKeysMoveOn) {
  // All codes start at 1, so one press of right gives 2 in each visited field, and a field never
  // visited keeps its 1.
  DataSet ds = metric();
  keys->press(key::Enter);  // to field 2 (drawdown)
  keys->press(key::Right);  // cm
  keys->type("x");          // to field 3 (distance)
  keys->press(key::Right);  // cm
  // Three ups from field 3 pass 2 and 1 and wrap to 9.
  keys->press(key::Up);
  keys->press(key::Up);
  keys->press(key::Up);     // field 9 (trans. time)
  keys->press(key::Right);  // min
  keys->press(key::Down);   // field 1
  keys->press(key::Right);  // min
  keys->press(key::End);
  UNITFS(*console, ds);
  EXPECT_EQ(ds.unitDrawdown, 2);
  EXPECT_EQ(ds.unitDistance, 2);
  EXPECT_EQ(ds.unitTransTime, 2);
  EXPECT_EQ(ds.unitTime, 2);
  EXPECT_EQ(ds.unitRadius, 1);
}

}  // namespace
}  // namespace veldo
