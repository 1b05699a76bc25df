// EDIT DATA VALUES: the worksheet over the observations, its checks, and the masks.

#include <gtest/gtest.h>

#include <vector>

#include "EditFixture.h"

namespace veldo::test {
namespace {

// Tests set up their observations with points(), play a key script through run() and then read the
// data set, the transcript or the kept screen. The worksheet is cleared when it is left, so its
// contents can be checked only on a screen kept while it waited for a key.
class EditDataValuesTest : public EditTest {};

TEST_F(EditDataValuesTest, ColumnsAndTitlesByTestType) {
  struct Case {
    const char* testCode;
    std::vector<std::string> titles;  // at columns 14, 29, 44
  };
  const std::vector<Case> cases{
      {"FCON", {" t (min)  ", "  s (feet)", "          "}},
      {"VCON", {" t (min)  ", "  s (feet)", "Q(gal/min)"}},
      {"DCFN", {" t (min)  ", "Q(gal/min)", "          "}},
      {"SCFN", {" t (min)  ", "  H (feet)", "          "}},
  };
  // Has to be set before the first run, and stays in force for all cases.
  keepScreenShowing(22, 30, "ENTER NEW VALUE");
  for (const Case& c : cases) {
    points(3, c.testCode);
    rs->dataSet.model.modelCode.assign("TH35");
    // Emptied for every case, or the screen of the case before could satisfy the checks.
    kept = TextGrid{};
    run("EDIT DATA VALUES\n{End}");
    EXPECT_EQ(row(0), std::string(kCols, ' '));  // cleared when left
    // k = 0, 1, 2 gives columns 14, 29 and 44. A test type with two columns must leave the third
    // title blank.
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_EQ(keptRow(2, 14 + 15 * static_cast<int>(k), 10), c.titles[k]) << c.testCode << k;
    EXPECT_EQ(keptRow(0, 25, 29), "Theis, 1935: Confined Aquifer");
  }
}

TEST_F(EditDataValuesTest, ValuesAreCheckedUntilTheyAreValid) {
  struct Case {
    const char* name;
    const char* testCode;
    std::vector<float> times, drawdowns;
    const char* edit;     // keys in the worksheet before it is left
    const char* message;  // nullptr: accepted at once
    const char* fix;      // keys after the message
    int nPoints;
  };
  // The cases refer to these same pointers, which lets the check below tell by address which
  // message a case expects.
  const char* order = "TIME VALUES MUST BE IN INCREASING ORDER";
  const char* positive = "BOTH TIME AND HEAD VALUES MUST BE POSITIVE";
  const char* equal = "ALL DATA COLUMNS MUST BE OF EQUAL LENGTH";
  // In the decreasing case Enter moves on to the drawdown column, so {Left} goes back to the times
  // before {Down} reaches the third row. The times are then 1, 3, 2 and are refused, though the
  // worksheet was left with Esc; after the message the cursor is at the first cell again, and two
  // {Down} and a 4 make them 1, 3, 4.
  const std::vector<Case> cases{
      {"equal times", "FCON", {1, 2, 2, 3}, {.1f, .2f, .3f, .4f}, "{End}", nullptr, "", 4},
      // Typed as 1, 3, 2 (the worksheet shows the points in time order).
      {"decreasing",
       "FCON",
       {1, 2, 3},
       {.1f, .2f, .3f},
       "{Down}3\n{Left}{Down}2{Esc}",
       order,
       "{Down}{Down}4{End}",
       3},
      {"zero drawdown",
       "FCON",
       {1, 2, 3},
       {.1f, 0, .3f},
       "{End}",
       positive,
       "{Right}{Down}5{End}",
       3},
      {"negative time", "FCON", {1, 2, 3}, {.1f, .2f, .3f}, "-1{End}", positive, "1{End}", 3},
      {"short rate column",
       "VCON",
       {1, 2, 3},
       {.1f, .2f, .3f},
       "{Right}{Right}{Down}{Down}{Del}{End}",
       equal,
       "{Right}{Right}{Down}{Down}7{End}",
       3},
      // Row deletion leaves the hidden rate column as it was: only shown columns count.
      {"row deleted", "FCON", {1, 2, 3}, {.1f, .2f, .3f}, "{F1}{End}", nullptr, "", 2},
  };
  for (const Case& c : cases) {
    points(static_cast<int>(c.times.size()), c.testCode);
    DataSet& ds = rs->dataSet;
    // Replaces the values from points() but leaves its flow times at 1 to n and its rates at 100.
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      ds.obsTime[i] = c.times[i];
      ds.obsDrawdown[i] = c.drawdowns[i];
    }
    // Set beforehand so that finding them false afterwards shows that the worksheet cleared them.
    rs->flags.modelComputed = rs->flags.resolutionValid = true;
    mem->transcript.clear();
    // The blank is the key that answers the message. A case accepted at once gets none, since the
    // key would be left over for the command prompt.
    run(std::string("EDIT DATA VALUES\n") + c.edit + (c.message ? " " : "") + c.fix);
    EXPECT_EQ(mem->pendingKeys(), 0u) << c.name;
    for (const char* m : {order, positive, equal}) {
      // Exactly the expected message may appear; with a null message all three must be absent.
      EXPECT_EQ(said(m), m == c.message) << c.name << ": " << m;
    }
    EXPECT_EQ(ds.nPoints, c.nPoints) << c.name;
    EXPECT_EQ(ds.nPointsTotal, c.nPoints) << c.name;
    EXPECT_EQ(ds.nFlow, c.nPoints) << c.name;
    // Equal neighbours are allowed, as the first case has time 2 twice.
    for (int i = 1; i < ds.nPoints; ++i)
      EXPECT_LE(ds.obsTime[static_cast<std::size_t>(i - 1)],
                ds.obsTime[static_cast<std::size_t>(i)]);
    for (int i = 0; i < ds.nPoints; ++i) {
      EXPECT_GT(ds.obsTime[static_cast<std::size_t>(i)], 0) << c.name;
      EXPECT_GT(ds.obsDrawdown[static_cast<std::size_t>(i)], 0) << c.name;
      // The flow times follow the observation times even where no rate column is shown.
      EXPECT_EQ(ds.flowTime[static_cast<std::size_t>(i)], ds.obsTime[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(rs->flags.modelComputed) << c.name;
    EXPECT_FALSE(rs->flags.resolutionValid) << c.name;
  }
  EXPECT_FLOAT_EQ(rs->dataSet.obsTime[0], 2);  // the row deletion took time 1 away
}

// {Del} empties the third rate, so that column is one value short and the worksheet asks for a
// correction. The blank answers the message, then 7 fills the gap, while the second rate keeps the
// 100 from points().
TEST_F(EditDataValuesTest, TheShortRateColumnIsLengthenedWithTheTypedRate) {
  points(3, "VCON");
  run("EDIT DATA VALUES\n{Right}{Right}{Down}{Down}{Del}{End} {Right}{Right}{Down}{Down}7{End}");
  EXPECT_FLOAT_EQ(rs->dataSet.flowRate[1], 100);
  EXPECT_FLOAT_EQ(rs->dataSet.flowRate[2], 7);
  EXPECT_EQ(rs->dataSet.nFlowTotal, 3);
}

// Points 2 and 4 of 5 masked: the active ones first, the masked ones behind them.
void maskTwoOfFive(DataSet& ds) {
  // Times 1, 3 and 5 are active and 2 and 4 masked. nPoints counts the first group alone and
  // nPointsTotal both, so the order in the arrays is what marks a point as masked.
  const std::array<float, 5> t{1, 3, 5, 2, 4};
  for (std::size_t i = 0; i < 5; ++i) {
    ds.obsTime[i] = t[i];
    ds.obsDrawdown[i] = 0.1f * t[i];
  }
  ds.nPoints = 3;
  ds.nPointsTotal = 5;
}

TEST_F(EditDataValuesTest, MaskedPointsStayMaskedAlsoInTheStoredFile) {
  points(5);
  maskTwoOfFive(rs->dataSet);
  // Every point shows in time order; the drawdown of time 5 becomes 9.
  run("OPEN SETS\nY"
      "EDIT DATA VALUES\n{Right}{Down}{Down}{Down}{Down}9{End}"
      "SAVE\n");
  // A reference, so check also sees what is later assigned or read into the run state.
  DataSet& ds = rs->dataSet;
  auto check = [&](const char* when) {
    EXPECT_EQ(ds.nPoints, 3) << when;
    EXPECT_EQ(ds.nPointsTotal, 5) << when;
    const std::vector<float> times(ds.obsTime.begin(), ds.obsTime.begin() + 5);
    // The worksheet sorts all five by time, which is why four {Down} reach time 5, yet on leaving
    // it the active points stand first again and time 5 is back at index 2.
    EXPECT_EQ(times, (std::vector<float>{1, 3, 5, 2, 4})) << when;
    EXPECT_FLOAT_EQ(ds.obsDrawdown[2], 9) << when;
    EXPECT_FLOAT_EQ(ds.obsDrawdown[3], 0.2f) << when;
  };
  check("after the worksheet");
  // Overwrites the points in memory, so what the second check finds must come from the stored
  // file.
  ds = makeDefaultDataSet();
  run("GET DEFAULT\n");
  check("read back");
}

TEST_F(EditDataValuesTest, NewPointsComeInUnmaskedWhateverAnEarlierMaskLeft) {
  points(2);
  // Marks every slot, including the third, which has no point yet. Two {Down} lead to that free
  // row; if the old mark still counted, nPoints would stay at 2 while nPointsTotal rose to 3.
  rs->mask.pointMasked.fill(255);  // left over from masking another data set
  run("EDIT DATA VALUES\n{Down}{Down}3\n0.3{End}");
  EXPECT_EQ(rs->dataSet.nPoints, 3);
  EXPECT_EQ(rs->dataSet.nPointsTotal, 3);
}

}  // namespace
}  // namespace veldo::test
