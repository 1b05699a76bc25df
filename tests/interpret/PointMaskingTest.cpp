// MASK (the command, and the M key of the interpretation screen) on the in-memory console:
// the point line and the helper texts, the storage of masked points behind the active
// ones, their symbols, the blinking crosshair, the refusal to mask the last point of a
// curve, the flow schedule of a variable-rate test, and the effect on the fit and the
// report.
//
// The masking takes the keys waiting after each blink; after a long run of blinks without
// a key it waits for one, which is where the keys typed by these tests arrive.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "InterpretFixture.h"
#include "forms/Fields.h"
#include "interpret/PointMasking.h"
#include "model/Calc.h"
#include "plot/AxisMapping.h"

namespace veldo {
namespace {

using test::InterpretTest;
using test::plotAreaDifference;
using test::Wait;

class MaskTest : public InterpretTest {
 protected:
  // The waits of the masking (its point line on row 21).
  std::vector<const Wait*> maskWaits() const { return waitsShowing("MASKED:"); }
};

std::vector<float> times(const DataSet& ds) {
  return {ds.obsTime.begin(), ds.obsTime.begin() + ds.nPointsTotal};
}

// The pixels (surface indices) of a crosshair on the point (t, v) as the screen of the wait
// maps it: arms of half lengths halfX and halfY pixels, without the centre pixel, which both
// arms cover and exclusive-or therefore leaves as it was.
std::set<int> crosshairPixels(const Wait& w, float t, float v, const ScreenTarget& screen,
                              int halfX, int halfY) {
  const AxisSettings& a = w.ds.axes;
  const float x = PLOFX(t, a.xDivSize, a.xOffset, a.xScale, a.xLog) + w.originX;
  const float y = PLOFX(v, a.yDivSize, a.yOffset, a.yScale, a.yLog) + w.originY;
  const int width = screen.screenMaxX + 1;
  const int c = static_cast<int>(std::lround(x * screen.pixelsPerInchX));
  const int r = screen.screenMaxY - static_cast<int>(std::lround(y * screen.pixelsPerInchY));
  std::set<int> arms;
  for (int d = -halfX; d <= halfX; ++d)
    if (d != 0) arms.insert(r * width + c + d);
  for (int d = -halfY; d <= halfY; ++d)
    if (d != 0) arms.insert((r + d) * width + c);
  return arms;
}

TEST_F(MaskTest, MaskingTheThirdOfFivePointsStoresItBehindTheOthers) {
  test::setFivePoints(rs->dataSet);
  rs->flags.modelComputed = rs->flags.resolutionValid = rs->flags.equivalenceValid = true;
  mem->type("MASK\n");
  mem->press(key::Down);  // no flow curve in this test: nothing happens
  mem->press(key::Right);
  mem->press(key::Right);
  run("MQ ");
  const auto w = maskWaits();
  ASSERT_EQ(w.size(), 5u);  // before Down, both Rights, M and Q
  // The helper texts and the point line.
  EXPECT_EQ(w[0]->row(24, 5, 33), "Use cursor pad to move crosshairs");
  EXPECT_EQ(w[0]->row(22, 5, 21), "A > UNMASK ALL POINTS");
  EXPECT_EQ(w[0]->row(22, 30, 22), "<alt-S> > TOGGLE SOUND");
  EXPECT_EQ(w[0]->row(23, 5, 17), "M > MASK POINT   ");
  EXPECT_EQ(w[0]->row(23, 30, 16), "U > UNMASK POINT");
  EXPECT_EQ(w[0]->row(23, 60, 8), "Q > EXIT");
  EXPECT_EQ(w[0]->row(21), "POINT:  1           TIME: " + FPNTXT(3.0f, 10) +
                               "            VALUE: " + FPNTXT(0.3f, 10) + "   MASKED: NO  ");
  EXPECT_EQ(w[1]->row(21, 26, 10), FPNTXT(3.0f, 10)) << "Down moved nowhere";
  EXPECT_EQ(w[3]->row(21, 0, 9), "POINT:  3");
  EXPECT_EQ(w[3]->row(21, 26, 10), FPNTXT(12.0f, 10));
  EXPECT_EQ(w[3]->row(21, 76, 3), "NO ");
  EXPECT_EQ(w[4]->row(21, 76, 3), "YES");
  EXPECT_EQ(w[4]->mask.pointMasked[2], 255);

  const DataSet& ds = rs->dataSet;
  EXPECT_EQ(ds.nPoints, 4);
  EXPECT_EQ(ds.nPointsTotal, 5);
  EXPECT_EQ(times(ds), (std::vector<float>{3, 6, 24, 48, 12}));
  EXPECT_EQ(ds.obsDrawdown[4], 1.2f);
  EXPECT_FALSE(rs->flags.modelComputed || rs->flags.resolutionValid || rs->flags.equivalenceValid);
  EXPECT_FALSE(rs->flags.equivRequested);
  EXPECT_EQ(mem->beeps(), 0);

  // The crosshair at the wait: a plus of two arms of 0.3 inch around point 3, drawn by
  // exclusive-or in colour 7 (its centre pixel, in both arms, stays as it was).
  ASSERT_EQ(frames.size(), 1u);
  const Wait& atQ = *w[4];
  const std::set<int> arms = crosshairPixels(atQ, 12.0f, 1.2f, adapterTarget(8, '8'), 19, 19);
  const auto diff = plotAreaDifference(atQ.surface, frames[0]);
  std::set<int> at;
  for (const auto& [i, v] : diff) {
    at.insert(i);
    EXPECT_EQ(v, 7);
  }
  EXPECT_EQ(at, arms);

  // The picture left is that of the masked data set drawn afresh: a cross for point 3.
  run("MASK\nQ ");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].pixels() == frames[1].pixels());
}

TEST_F(MaskTest, OnAOneColourScreenTheCrosshairIsDrawnInTheColourShownAsOn) {
  // EGA monochrome, 640 x 350 at 62.16 x 46.9 pixels per inch: arms of 19 and 14 pixels.
  rs->pen.chosenScreen = adapterTarget(4);
  test::setFivePoints(rs->dataSet);
  run("MASK\nQ ");
  const auto w = maskWaits();
  ASSERT_EQ(w.size(), 1u);
  ASSERT_EQ(frames.size(), 1u);
  const Wait& atQ = *w[0];
  const std::set<int> arms = crosshairPixels(atQ, 3.0f, 0.3f, adapterTarget(4), 19, 14);
  const int cell = 14;  // text rows 1..20 of the 14-pixel EGA rows
  std::set<int> at;
  for (const auto& [i, v] : plotAreaDifference(atQ.surface, frames[0], cell, 21 * cell)) {
    at.insert(i);
    EXPECT_EQ(v, 15);
  }
  EXPECT_EQ(at, arms);
}

TEST_F(MaskTest, UnmaskAllBringsBackEveryPointInTimeOrder) {
  DataSet& ds = rs->dataSet;
  test::setFivePoints(ds);
  run("MASK\nQ ");  // the picture of five active points
  // Points 2 and 4 masked, stored behind the others.
  const float t[] = {3, 12, 48, 6, 24}, s[] = {0.3f, 1.2f, 4.8f, 0.6f, 2.4f};
  for (int i = 0; i < 5; ++i) {
    ds.obsTime[static_cast<std::size_t>(i)] = t[i];
    ds.obsDrawdown[static_cast<std::size_t>(i)] = s[i];
  }
  ds.nPoints = 3;
  run("MASK\nAQ ");
  EXPECT_EQ(ds.nPoints, 5);
  EXPECT_EQ(ds.nPointsTotal, 5);
  EXPECT_EQ(times(ds), (std::vector<float>{3, 6, 12, 24, 48}));
  EXPECT_EQ(ds.obsDrawdown[1], 0.6f);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].pixels() == frames[1].pixels()) << "squares in place of the crosses";
}

TEST_F(MaskTest, TheLastPointOfACurveIsNotMasked) {
  DataSet& ds = rs->dataSet;
  test::setFivePoints(ds);
  ds.nPoints = ds.nPointsTotal = 2;
  mem->type("MASK\nM");
  mem->press(key::Right);
  run("MQ UQ ");  // the refusal, a key, then unmask point 1 and leave
  const auto refused = waitsShowing("YOU NEED AT LEAST ONE POINT ON EACH CURVE!");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]->row(23, 10, 42), "YOU NEED AT LEAST ONE POINT ON EACH CURVE!");
  EXPECT_EQ(refused[0]->row(24, 10, 25), "PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(refused[0]->row(21), std::string(80, ' '));
  // Masking starts again with the flags just set.
  const auto w = maskWaits();
  ASSERT_EQ(w.size(), 6u);  // before M, Right, M, Q; then before U and Q
  EXPECT_EQ(w[4]->row(21, 0, 9), "POINT:  1");
  EXPECT_EQ(w[4]->row(21, 76, 3), "YES");
  EXPECT_EQ(ds.nPoints, 1);
  EXPECT_EQ(ds.nPointsTotal, 2);
  EXPECT_EQ(times(ds), (std::vector<float>{3, 6}));
}

// Movements: several waiting keys are taken after one blink; PgUp goes 5 points to later
// times, PgDn 5 to earlier ones, each movement limited to the first and last point.
struct MoveCase {
  const char* name;
  std::vector<key::Code> keys;
  int point;  // 1-based, shown at the wait after the keys
};

class MoveTest : public MaskTest, public ::testing::WithParamInterface<MoveCase> {
 protected:
  bool pushed = false;
};

TEST_P(MoveTest, MovesTheCrosshairFromPointToPoint) {
  ASSERT_EQ(rs->dataSet.nPoints, 58);
  // The keys are already waiting at the first wait of the masking: that wait takes the
  // first, the blink after it all the others.
  afterWait = [this](const Wait& w) {
    if (!w.shows("MASKED:") || pushed) return;
    pushed = true;
    for (const key::Code k : GetParam().keys) mem->pressAhead(k);
    mem->type("Q ");
  };
  run("MASK\n");
  const auto w = maskWaits();
  ASSERT_EQ(w.size(), 2u) << "no wait between the keys";
  EXPECT_EQ(w[1]->row(21, 6, 3), INTTXT(GetParam().point, 3));
  const auto i = static_cast<std::size_t>(GetParam().point - 1);
  EXPECT_EQ(w[1]->row(21, 26, 10), FPNTXT(w[1]->ds.obsTime[i], 10));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MoveTest,
    ::testing::Values(MoveCase{"RightHeldDown", {key::Right, key::Right, key::Right}, 4},
                      MoveCase{"PgUp", {key::PgUp}, 6},
                      MoveCase{"PgUpPgUpPgDn", {key::PgUp, key::PgUp, key::PgDn}, 6},
                      MoveCase{"PgDnAtTheFirst", {key::PgDn}, 1},
                      MoveCase{"LeftAtTheFirst", {key::Left, key::Right}, 2},
                      MoveCase{"PastTheLast", std::vector<key::Code>(14, key::PgUp), 58}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(MaskTest, AMaskedPointLeavesTheFitAndStaysInTheReport) {
  registerModelCommands(registry);
  registerReportCommands(registry);
  // The fit of the same test without its third point.
  DataSet without = rs->dataSet;
  const int n = without.nPoints;
  for (int i = 2; i < n - 1; ++i) {
    without.obsTime[static_cast<std::size_t>(i)] = without.obsTime[static_cast<std::size_t>(i + 1)];
    without.obsDrawdown[static_cast<std::size_t>(i)] =
        without.obsDrawdown[static_cast<std::size_t>(i + 1)];
  }
  without.nPoints = without.nPointsTotal = static_cast<std::int16_t>(n - 1);
  {
    RunFlags flags;
    ModelTable table;
    NumericsObserver unseen;
    ForwardContext fwd{without, flags, rs->forward, table, unseen};
    CALC(fwd);
  }
  const float third = rs->dataSet.obsTime[2];
  mem->type("MASK\n");
  mem->press(key::Right);
  mem->press(key::Right);
  run("MQ FORWARD\n SHOW DATA\n          ");  // a key for the hold of the FORWARD list
  EXPECT_EQ(rs->dataSet.nPoints, n - 1);
  EXPECT_TRUE(rs->flags.modelComputed);
  EXPECT_FLOAT_EQ(rs->dataSet.fitError, without.fitError);
  // SHOW DATA lists every point in time order, the masked one in its place (numbers at
  // column 8, times at 13, data at 29).
  const std::string& t = mem->transcript;
  const auto list = t.rfind("SHOW DATA");
  ASSERT_NE(list, std::string::npos);
  const auto second = t.find("  2       7.00            0.00641", list);
  const auto masked = t.find("  3       7.71            0.00858", list);
  const auto fourth = t.find("  4       8.48            0.0113", list);
  ASSERT_NE(masked, std::string::npos) << t.substr(list, 1500);
  EXPECT_LT(second, masked);
  EXPECT_LT(masked, fourth);
  EXPECT_NE(fourth, std::string::npos);
  EXPECT_FLOAT_EQ(third, 7.713f);
}

TEST_F(MaskTest, TheFlowScheduleOfAVariableRateTestIsMaskedOnItsOwnCurve) {
  DataSet& ds = rs->dataSet;
  ds.testCode.assign("VCON");
  for (int i = 0; i < ds.nPoints; ++i) {
    ds.flowTime[static_cast<std::size_t>(i)] = ds.obsTime[static_cast<std::size_t>(i)];
    ds.flowRate[static_cast<std::size_t>(i)] = ds.testRate * (1.0f + 0.01f * static_cast<float>(i));
  }
  ds.nFlow = ds.nFlowTotal = ds.nPoints;
  const DataSet before = ds;
  mem->type("MASK\n");
  mem->press(key::Down);
  mem->press(key::Right);
  mem->type("M");
  mem->press(key::Up);
  run("Q ");
  const auto w = maskWaits();
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[1]->row(21, 26, 10), FPNTXT(before.flowTime[0], 10)) << "on the flow curve";
  EXPECT_EQ(w[1]->row(21, 55, 10), FPNTXT(before.flowRate[0], 10));
  EXPECT_EQ(w[3]->row(21, 76, 3), "YES");
  EXPECT_EQ(w[4]->row(21, 55, 10), FPNTXT(before.obsDrawdown[1], 10)) << "back on the data";
  EXPECT_EQ(w[4]->row(21, 76, 3), "NO ");
  EXPECT_EQ(ds.nFlow, before.nFlow - 1);
  EXPECT_EQ(ds.nFlowTotal, before.nFlowTotal);
  EXPECT_EQ(ds.flowTime[static_cast<std::size_t>(ds.nFlowTotal - 1)], before.flowTime[1]);
  EXPECT_EQ(ds.flowRate[1], before.flowRate[2]);
  EXPECT_EQ(ds.nPoints, before.nPoints) << "the observations are not masked";
  EXPECT_TRUE(ds.axes == before.axes);
}

TEST_F(MaskTest, AltSSoundsTheBlinkAndOtherKeysBeep) {
  mem->type("MASK\n");
  mem->press(key::make(31, 0));  // Alt-S
  run("xQ MASK\nQ ");
  EXPECT_EQ(mem->beeps(), 1);
  int tones = 0;
  for (const auto& s : mem->sounds) tones += !(s.first == 60 && s.second == 1000);
  EXPECT_GT(tones, 0) << "the blink is heard after Alt-S";
  const auto heard = tones;
  mem->sounds.clear();
  run("MASK\nQ ");
  EXPECT_TRUE(mem->sounds.empty()) << "each masking starts quiet" << heard;
}

TEST_F(MaskTest, TheBlinkIsCalibratedFromTheClockAtTheFirstBlink) {
  DeviceContext dc{*con, rs->pen, rs->defaults};
  PlotContext pc{dc, rs->dataSet, rs->flags, rs->plot};
  rs->pen.screen = adapterTarget(8, '8');
  con->setVideoMode(0x12, 640, 480);
  const std::vector<std::uint8_t> blank = con->surface()->pixels();
  CrosshairPace pace;
  const long start = mem->sleptHundredths;
  CRSHRS(pc, pace, 2.0f, 2.0f);
  // The first blink with the initial pacing: 2 cycles of 2 x 8000 loops, then 1 of
  // 2 x 16000, about a microsecond each: 2 + 2 hundredths on this clock. 0.36 s / 0.04 s
  // = 9 = 2 x 2 x 2 x 1.125: 16 cycles of a delay of 9000.
  EXPECT_EQ(mem->sleptHundredths - start, 4);
  EXPECT_EQ(pace.blinkCycles, 16);
  EXPECT_EQ(pace.blinkDelay, 9000);
  EXPECT_TRUE(con->surface()->pixels() == blank) << "a blink leaves the screen as it was";
  const long second = mem->sleptHundredths;
  CRSHRS(pc, pace, 2.0f, 2.0f);
  EXPECT_EQ(pace.blinkDelay, 9000) << "calibrated once";
  const long blink = mem->sleptHundredths - second;
  EXPECT_GE(blink, 30);
  EXPECT_LE(blink, 50);
}

}  // namespace
}  // namespace veldo
