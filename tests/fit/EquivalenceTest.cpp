// The equivalence analysis: interpolation, coupled moves, the searches and their bounds,
// the quiet and the interactive form.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FitFixture.h"
#include "forms/InputState.h"
#include "text/FieldText.h"

namespace veldo::test {
namespace {

TEST(Flagri, InterpolatesTheParabolaThroughThreePoints) {
  const float x[] = {1, 2, 4};
  float y[3];
  for (int k = 0; k < 3; ++k) y[k] = 3 * x[k] * x[k] - 2 * x[k] + 1;
  EXPECT_NEAR(FLAGRI(x, y, 3.0f, 3), 3 * 9 - 6 + 1, 1e-4);
  EXPECT_EQ(FLAGRI(x, y, 2.0f, 3), y[1]);  // at a node: its value
  // Two equal nodes: no division by zero.
  const float xd[] = {1, 1, 4};
  EXPECT_TRUE(std::isfinite(FLAGRI(xd, y, 2.5f, 3)));
}

TEST(GeometricMean, IsTheRootOfTheProduct) {
  // The root of the product, as the interpolation takes it, not the product of the roots
  // (which differs in the last bits: 2.29309392 here).
  EXPECT_EQ(geometricMean(1.74f, 3.022f), std::sqrt(1.74f * 3.022f));
  EXPECT_EQ(geometricMean(4.0f, 9.0f), 6.0f);
  EXPECT_EQ(geometricMean(-4.0f, -9.0f), -6.0f);
  // Parameters of 1.0E20 (NONE): the product overflows, the mean does not.
  EXPECT_NEAR(geometricMean(1.0e20f, 1.0e30f) / 1.0e25f, 1.0f, 1e-6f);
  EXPECT_NEAR(geometricMean(1.0e-25f, 1.0e-30f) / 3.16227766e-28f, 1.0f, 1e-6f);
}

TEST(StartingStep, FollowsTheResolutionDiagonal) {
  EXPECT_FLOAT_EQ(startingStep(1.0f), 1.44f);
  EXPECT_FLOAT_EQ(startingStep(0.98f), 1.44f);
  EXPECT_FLOAT_EQ(startingStep(0.25f), 2.4f);
  EXPECT_FLOAT_EQ(startingStep(0.05f), 10.0f);
  EXPECT_FLOAT_EQ(startingStep(std::numeric_limits<float>::quiet_NaN()), 10.0f);
  // The lower search starts with 1 / sqrt of the upper start: / 1.2 for a resolved one.
  EXPECT_FLOAT_EQ(1.0f / std::sqrt(startingStep(0.99f)), 1.0f / 1.2f);
}

TEST(Changp, MovesAlongTheResolutionColumn) {
  FitWorld w;
  w.ds.model.nParams = 3;
  w.param()[0] = 1e-4f;
  w.param()[1] = 1e-2f;
  w.param()[2] = 0.3f;
  // R = [[0.5, 0.2, 0], [0.2, 0.9, 0.1], [0, 0.1, 0.6]] packed by rows.
  w.ds.resolution = {0.5f, 0.2f, 0.9f, 0.0f, 0.1f, 0.6f};
  CHANGP(w.fc, 0, 4.0f);
  EXPECT_FLOAT_EQ(w.param()[0], 4e-4f);
  EXPECT_NEAR(w.param()[1], 1e-2f * std::pow(4.0f, -0.2f / 0.5f), 1e-8);
  EXPECT_FLOAT_EQ(w.param()[2], 0.3f);
  // A fully resolved parameter and a factor that is not a positive number change nothing.
  const auto before = w.param();
  w.ds.resolution[0] = 1.0f;
  CHANGP(w.fc, 0, 4.0f);
  EXPECT_EQ(w.param(), before);
  CHANGP(w.fc, 1, 0.0f);
  CHANGP(w.fc, 1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(w.param(), before);
}

// A fitted test with a resolution matrix, ready for the analysis.
void fitted(FitWorld& w, const SynthCase& c, bool noisy = true) {
  makeSynthetic(w, c);
  if (noisy)
    for (int i = 0; i < w.ds.nPoints; ++i) w.ds.obsDrawdown[i] *= 1.0f + 0.05f * std::sin(2.7f * i);
  w.console.LKILL(1);
  INVERT(w.fc, 12, 1.03f, 0.0f);
  w.console.LKILL(-1);
  ASSERT_TRUE(w.flags.resolutionValid);
}

const SynthCase kLeaky{"HT60", "FCON", {1e-4f, 1e-2f, 0.3f}};
const SynthCase kTheis{"TH35", "FCON", {1e-4f, 1e-2f}};

TEST(Parbnd, QuietAnalysisBracketsTheBestFitAndRestoresIt) {
  FitWorld w;
  fitted(w, kLeaky);
  w.flags.submitted = true;
  w.console.clearScreen();
  const auto best = w.param();
  const float bestPercent = w.ds.fitErrorPercent;
  const auto bestCalc = w.ds.calcDrawdown;
  ASSERT_TRUE(PARBND(w.fc));
  EXPECT_TRUE(w.flags.equivalenceValid);
  EXPECT_TRUE(w.flags.resolutionValid);
  EXPECT_FALSE(w.flags.equivRequested);
  EXPECT_EQ(w.param(), best);
  EXPECT_EQ(w.ds.fitErrorPercent, bestPercent);
  EXPECT_EQ(w.ds.calcDrawdown, bestCalc);
  const float accept = 1.2f * bestPercent;
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(w.ds.paramLow[i], best[i]);
    EXPECT_GE(w.ds.paramHigh[i], best[i]);
    // Each model was pushed to the acceptable level (or is the best fit itself).
    for (int m : {2 * i, 2 * i + 1})
      EXPECT_LE(w.ds.eqModelError[m], accept + 0.1f * (accept - bestPercent) + 1e-4f) << m;
  }
  EXPECT_LT(w.ds.paramLow[1], best[1]);  // T is well determined but not exactly
  EXPECT_GT(w.ds.paramHigh[1], best[1]);
  // Nothing written on the screen in the quiet form.
  for (int r = 0; r < kRows; ++r) EXPECT_EQ(w.row(r), std::string(kCols, ' ')) << r;
}

TEST(Parbnd, FixedParameterKeepsItsSlotsAndAllFixedRunsNoSearch) {
  FitWorld w;
  fitted(w, kLeaky);
  w.flags.submitted = true;
  w.ds.model.paramFixed[2] = true;
  w.console.LKILL(1);
  ADJUST(w.fc);  // the resolution of the fit with beta fixed
  ASSERT_TRUE(w.flags.resolutionValid);
  w.ds.eqModel[4][0] = w.ds.eqModel[5][0] = -7.0f;
  w.ds.eqModelError[4] = -7.0f;
  ASSERT_TRUE(PARBND(w.fc));
  EXPECT_EQ(w.ds.eqModel[4][0], -7.0f);
  EXPECT_EQ(w.ds.eqModel[5][0], -7.0f);
  EXPECT_EQ(w.ds.eqModelError[4], -7.0f);
  EXPECT_EQ(w.ds.paramLow[2], w.param()[2]);
  EXPECT_EQ(w.ds.paramHigh[2], w.param()[2]);

  for (int i = 0; i < 3; ++i) w.ds.model.paramFixed[i] = true;
  ASSERT_TRUE(PARBND(w.fc));
  EXPECT_TRUE(w.flags.equivalenceValid);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w.ds.paramLow[i], w.param()[i]);
    EXPECT_EQ(w.ds.paramHigh[i], w.param()[i]);
  }
}

TEST(Esearc, SearchesAreBoundedAndIndependentOfEachOther) {
  FitWorld w;
  fitted(w, kTheis);
  w.flags.submitted = true;
  EquivWork ew;
  ew.bestParam = w.param();
  ew.bestErrorPercent = w.ds.fitErrorPercent;
  const float accept = 1.2f * w.ds.fitErrorPercent;
  // A tolerance of zero is never met: the search must still end.
  float step = 1.44f;
  const SearchEnd end = ESEARC(w.fc, ew, 1, step, accept, 0.0f);
  EXPECT_NE(end, SearchEnd::Bound);
  EXPECT_LE(w.inv.searchCalcs, kSearchCalcLimit);
  if (end == SearchEnd::Limit) {
    EXPECT_EQ(w.param(), ew.bestParam);
  }

  // The same lower search alone and after other searches gives the same model.
  auto lower = [&](FitWorld& x) {
    x.param() = ew.bestParam;
    x.calc();
    float s = 1.0f / 1.2f;
    ESEARC(x.fc, ew, 0, s, accept, 0.1f * (accept - ew.bestErrorPercent));
    return x.param();
  };
  FitWorld fresh;
  fitted(fresh, kTheis);
  fresh.flags.submitted = true;
  const auto alone = lower(fresh);
  for (int j = 0; j < 2; ++j) {
    w.param() = ew.bestParam;
    w.calc();
    float s = 10.0f;
    ESEARC(w.fc, ew, j, s, accept, 0.1f * (accept - ew.bestErrorPercent));
  }
  EXPECT_EQ(lower(w), alone);
}

TEST(Esearc, FirstExpansionWithinToleranceEndsAfterOneCalculation) {
  FitWorld w;
  fitted(w, kTheis);
  w.flags.submitted = true;
  EquivWork ew;
  ew.bestParam = w.param();
  float step = 1.44f;
  // Learn the error of the first expansion, then ask for exactly that level.
  CHANGP(w.fc, 1, step);
  w.calc();
  const float level = w.ds.fitErrorPercent;
  w.param() = ew.bestParam;
  w.calc();
  ASSERT_EQ(ESEARC(w.fc, ew, 1, step, level, 0.01f), SearchEnd::Bound);
  EXPECT_EQ(w.inv.searchCalcs, 1);
}

// The first moves of a search: an overshoot tries the geometric middle, a first model far
// inside the level goes on by the same step, one close to it squares the step. The level
// asked for is the error of the model the rule reaches, so the search ends on that model
// after its second forward calculation.
TEST(Esearc, FirstMovesFollowTheErrorOfTheExpansion) {
  enum class Move { Middle, SameStepOn, SquaredStep };
  struct Case {
    int j;
    float step;
    Move move;
  };
  const Case cases[] = {{1, 4.0f, Move::Middle},       {1, 1.0f / 4.0f, Move::Middle},
                        {1, 10.0f, Move::SameStepOn},  {0, 10.0f, Move::SameStepOn},
                        {1, 1.05f, Move::SquaredStep}, {1, 1.0f / 1.05f, Move::SquaredStep}};
  FitWorld w;
  fitted(w, kTheis);
  w.flags.submitted = true;
  EquivWork ew;
  ew.bestParam = w.param();
  ew.bestErrorPercent = w.ds.fitErrorPercent;
  auto errorAt = [&](int j, float factor) {
    w.param() = ew.bestParam;
    CHANGP(w.fc, j, factor);
    w.calc();
    return std::make_pair(w.ds.fitErrorPercent, w.param()[j]);
  };
  for (const Case& c : cases) {
    const float bestJ = ew.bestParam[c.j];
    const float x2 = bestJ * c.step;  // the first expansion
    float factor = 0;
    if (c.move == Move::Middle) factor = std::sqrt(c.step) * bestJ / bestJ;
    if (c.move == Move::SameStepOn) factor = c.step * x2 / bestJ;
    if (c.move == Move::SquaredStep) factor = c.step * c.step;
    const auto [e2, unused] = errorAt(c.j, c.step);
    const auto [level, target] = errorAt(c.j, factor);
    (void)unused;
    // The case is what it says.
    const float r = std::fabs(level - e2) / level;
    if (c.move == Move::Middle) {
      ASSERT_GT(e2, level + 0.01f) << c.step;
    } else {
      ASSERT_LT(e2, level - 0.01f) << c.step;
      ASSERT_EQ(r >= 0.5f, c.move == Move::SameStepOn) << c.step;
    }

    w.param() = ew.bestParam;
    w.calc();
    float step = c.step;
    EXPECT_EQ(ESEARC(w.fc, ew, c.j, step, level, 1.0e-3f), SearchEnd::Bound) << c.step;
    EXPECT_EQ(w.inv.searchCalcs, 2) << c.step;
    EXPECT_EQ(w.param()[c.j], target) << c.step;
    // Only the squaring hands a new step back to the caller.
    EXPECT_EQ(step, c.move == Move::SquaredStep ? c.step * c.step : c.step) << c.step;
  }
}

TEST(Esearc, FullyResolvedParameterEndsAtTheBestFit) {
  FitWorld w;
  fitted(w, kTheis);
  w.flags.submitted = true;
  w.ds.resolution = {1.0f, 0.0f, 1.0f};
  EquivWork ew;
  ew.bestParam = w.param();
  const float accept = 1.2f * w.ds.fitErrorPercent + 0.1f;
  float step = 1.44f;
  EXPECT_EQ(ESEARC(w.fc, ew, 0, step, accept, 0.01f), SearchEnd::OutOfRange);
  EXPECT_EQ(w.param(), ew.bestParam);
  EXPECT_LT(w.inv.searchCalcs, 20);
}

TEST(Parbnd, CtrlKStopsAndLeavesTheBestFit) {
  FitWorld w;
  fitted(w, kLeaky);
  w.flags.submitted = true;
  const auto best = w.param();
  w.keys.pressAhead(ctrlK());
  EXPECT_FALSE(PARBND(w.fc));
  EXPECT_FALSE(w.flags.equivalenceValid);
  EXPECT_TRUE(w.flags.resolutionValid);
  EXPECT_EQ(w.param(), best);
}

std::string gridText(const TextGrid& g, int row, int col, int n) {
  std::string s;
  for (int c = col; c < col + n; ++c) s += static_cast<char>(g.cells[row][c].ch);
  return s;
}

TEST(Parbnd, InteractiveScreensStandWhereTheyBelong) {
  FitWorld w;
  fitted(w, kTheis);
  Keyboard kb(w.console);
  const float e = w.ds.fitErrorPercent;
  const auto best = w.param();
  std::vector<TextGrid> waits;
  w.keys.onWait = [&](const TextGrid& g) { waits.push_back(g); };
  w.keys.type("\n");  // keep the level offered
  w.keys.type(" ");   // the key after the table
  w.screen.keyboard = &kb;
  ASSERT_TRUE(PARBND(w.fc));
  ASSERT_GE(waits.size(), 2u);

  // The level screen, while the level is edited.
  const TextGrid& level = waits.front();
  EXPECT_EQ(gridText(level, 5, 10, 19), "BEST FIT ERROR IS: ");
  EXPECT_EQ(gridText(level, 5, 29, 8), FPNTXT(e, 8));
  EXPECT_EQ(gridText(level, 6, 10, 41), "ACCEPTABLE MODELS HAVE ERRORS LESS THAN: ");
  EXPECT_EQ(gridText(level, 6, 51, 8), FPNTXT(1.2f * e, 8));
  EXPECT_EQ(gridText(level, 6, 59, 1), "%");
  EXPECT_EQ(gridText(level, 8, 10, 32), "ENTER NEW ERROR LEVEL IF DESIRED");
  EXPECT_EQ(gridText(level, 9, 10, 8), "BETWEEN ");
  EXPECT_EQ(gridText(level, 9, 18, 8), FPNTXT(std::max(1.05f * e, 0.1f), 8));
  EXPECT_EQ(gridText(level, 9, 26, 6), "% AND ");
  EXPECT_EQ(gridText(level, 9, 32, 8), FPNTXT(std::max(5.0f * e, 25.0f), 8));
  EXPECT_EQ(gridText(level, 9, 40, 1), "%");

  // The table, as it stands at the final key: the last search was the lower one of T.
  const TextGrid& table = waits.back();
  EXPECT_EQ(gridText(table, 1, 10, 31), "PARAMETER  2 OF  2: LOWER BOUND");
  EXPECT_EQ(gridText(table, 3, 28, 11), "PARAMETERS:");
  EXPECT_EQ(gridText(table, 4, 13, 40), "NUMBER    MINIMUM   BEST FIT     MAXIMUM");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(gridText(table, 6 + i, 9, 5), "   " + INTTXT(i + 1, 2)) << i;  // arrow gone
    EXPECT_EQ(gridText(table, 6 + i, 20, 10), FPNTXT(w.ds.paramLow[i], 10)) << i;
    EXPECT_EQ(gridText(table, 6 + i, 31, 10), FPNTXT(best[i], 10)) << i;
    EXPECT_EQ(gridText(table, 6 + i, 43, 10), FPNTXT(w.ds.paramHigh[i], 10)) << i;
  }
  EXPECT_EQ(table.cursorRow, 20);
  EXPECT_EQ(table.cursorCol, 0);
}

// Each end of a parameter is searched from the step its resolution diagonal gives: the
// analysis finds the same models as the searches started by hand from those steps.
TEST(Parbnd, SearchesStartFromTheResolutionDiagonal) {
  const float diagonals[] = {0.99f, 0.5f, 0.2f, 0.05f};
  for (const float rjj : diagonals) {
    FitWorld w;
    fitted(w, kTheis);
    w.flags.submitted = true;
    w.ds.model.paramFixed[0] = true;  // only T is searched
    w.ds.resolution = {0.0f, 0.0f, rjj};
    const auto best = w.param();
    const float accept = 1.2f * w.ds.fitErrorPercent;
    const float tolerance = 0.1f * (accept - w.ds.fitErrorPercent);
    EquivWork ew;
    ew.bestParam = best;
    ew.bestErrorPercent = w.ds.fitErrorPercent;
    const float step0 = rjj >= 0.98f ? 1.44f : rjj < 0.1f ? 10.0f : 1.2f / std::sqrt(rjj);
    float up = step0;
    ESEARC(w.fc, ew, 1, up, accept, tolerance);
    const float upper = w.param()[1];
    w.param() = best;
    w.ds.fitErrorPercent = ew.bestErrorPercent;
    float down = 1.0f / std::sqrt(step0);
    ESEARC(w.fc, ew, 1, down, accept, tolerance);
    const float lower = w.param()[1];

    w.param() = best;
    w.calc();
    ASSERT_TRUE(PARBND(w.fc)) << rjj;
    EXPECT_EQ(w.ds.eqModel[2][1], upper) << rjj;
    EXPECT_EQ(w.ds.eqModel[3][1], lower) << rjj;
    EXPECT_GT(upper, best[1]) << rjj;
    EXPECT_LT(lower, best[1]) << rjj;
  }
}

TEST(Parbnd, CtrlKEndsTheInteractiveAnalysisWithoutTheFinalKey) {
  FitWorld w;
  fitted(w, kLeaky);
  Keyboard kb(w.console);
  const auto best = w.param();
  const float bestPercent = w.ds.fitErrorPercent;
  const auto bestCalc = w.ds.calcDrawdown;
  w.ds.eqModelError.fill(-1.0f);
  w.keys.type("\n");  // the level, then Ctrl-K during the searches
  w.keys.pressAhead(ctrlK());
  w.screen.keyboard = &kb;
  EXPECT_FALSE(PARBND(w.fc));
  EXPECT_FALSE(w.flags.equivalenceValid);
  EXPECT_TRUE(w.flags.resolutionValid);
  EXPECT_FALSE(w.flags.equivRequested);
  EXPECT_EQ(w.param(), best);
  EXPECT_EQ(w.ds.fitErrorPercent, bestPercent);
  EXPECT_EQ(w.ds.calcDrawdown, bestCalc);
  EXPECT_EQ(w.keys.pendingKeys(), 0u);
  EXPECT_EQ(w.ds.eqModelError[5], -1.0f);  // the last end was never reached
  // Stop requests are off again: a later poll does not see the old request.
  EXPECT_FALSE(w.console.LKILL(0));
}

TEST(Parbnd, InteractiveScreenAndAcceptableLevelLimits) {
  FitWorld w;
  fitted(w, kTheis);
  Keyboard kb(w.console);
  const float e = w.ds.fitErrorPercent;
  // Levels below max(1.05 E, 0.1) and above max(5 E, 25) are refused; 20 is accepted.
  // Then any key ends the table.
  w.keys.type("0.01\n");
  w.keys.type("99\n");
  w.keys.type("20\n");
  w.keys.type("x");
  w.screen.keyboard = &kb;
  ASSERT_TRUE(PARBND(w.fc));
  EXPECT_GE(w.keys.beeps(), 2);
  EXPECT_NE(w.keys.transcript.find("VALUE MUST BE BETWEEN"), std::string::npos);
  // The models of T's two ends lie at the accepted 20 % (within the tolerance).
  const float tolerance = 0.1f * (20.0f - e);
  EXPECT_NEAR(w.ds.eqModelError[2], 20.0f, tolerance);
  EXPECT_NEAR(w.ds.eqModelError[3], 20.0f, tolerance);
  EXPECT_EQ(w.keys.pendingKeys(), 0u);
  EXPECT_NE(w.row(1).find("PARAMETER  2 OF  2:"), std::string::npos) << w.row(1);
  EXPECT_NE(w.row(4).find("NUMBER    MINIMUM   BEST FIT     MAXIMUM"), std::string::npos);
  EXPECT_EQ(w.row(6).substr(12, 2), " 1");
  EXPECT_EQ(w.row(7).substr(12, 2), " 2");
  // With 20 % accepted the range of T is wide open around the best fit.
  EXPECT_LT(w.ds.paramLow[1], 0.9f * w.param()[1]);
  EXPECT_GT(w.ds.paramHigh[1], 1.1f * w.param()[1]);
  EXPECT_LT(e, 20.0f);
}

// An unconfined test whose error jumps across the acceptable level near two of its bounds:
// the searches there settle on one trial model and reach it again and again. The equivalent
// models and bounds are those the analysis found when it computed every trial anew (printed
// with nine digits by the program before it took a repeated trial as it stood).
TEST(Parbnd, SearchesThatSettleFindTheModelsOfComputingEveryTrial) {
  FitWorld w;
  DataSet& ds = w.ds;
  ds.model.modelCode.assign("NU75");
  ds.testCode.assign("FUON");
  ds.model.nParams = 4;
  ds.obsRadius = 30.0f;
  ds.testRate = 0.01f;
  ds.aquiferThickness = 40.0f;
  ds.pumpScreenTop = 0.0f, ds.pumpScreenBottom = 25.0f;
  ds.obsScreenTop = 10.0f, ds.obsScreenBottom = 20.0f;
  const float truth[] = {1e-4f, 1e-2f, 0.1f, 0.5f};
  for (int i = 0; i < 4; ++i) ds.model.param[i] = truth[i];
  ds.nPoints = ds.nPointsTotal = 60;
  for (int i = 0; i < 60; ++i) ds.obsTime[i] = std::pow(10.0f, 5.0f * i / 59);
  w.calc();
  for (int i = 0; i < 60; ++i)
    ds.obsDrawdown[i] = ds.calcDrawdown[i] * (1.0f + 0.03f * std::sin(2.7f * i));
  const float away[] = {3.0f, 0.4f, 2.0f, 0.5f};
  for (int i = 0; i < 4; ++i) ds.model.param[i] = truth[i] * away[i];
  w.flags.modelComputed = false;
  w.console.LKILL(1);
  INVERT(w.fc, 10, 1.03f, 1.0f);
  w.console.LKILL(-1);
  w.flags.submitted = true;
  ASSERT_TRUE(PARBND(w.fc));

  const float low[] = {9.25457716e-05f, 0.00883097015f, 0.0779830292f, 0.441669226f};
  const float high[] = {0.000111464884f, 0.0118510295f, 0.121516369f, 0.547340989f};
  const float models[8][5] = {
      {0.000111464884f, 0.0118335942f, 0.0780909956f, 0.442429423f, 2.54768133f},
      {9.25457716e-05f, 0.00883097015f, 0.119808502f, 0.547340989f, 2.57524252f},
      {0.000110948597f, 0.0117896684f, 0.0784359649f, 0.44387576f, 2.53460407f},
      {0.000100679688f, 0.01008265f, 0.0986963436f, 0.497054994f, 2.60111094f},
      {9.29697417e-05f, 0.00886345748f, 0.121516369f, 0.54516834f, 2.54027843f},
      {0.000110185858f, 0.0116670532f, 0.0779830292f, 0.447674543f, 2.52331495f},
      {0.000100679688f, 0.01008265f, 0.0986963436f, 0.497054994f, 2.47352123f},
      {0.000111362111f, 0.0118510295f, 0.0780079663f, 0.441669226f, 2.54608393f},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ds.paramLow[i], low[i]) << i;
    EXPECT_EQ(ds.paramHigh[i], high[i]) << i;
  }
  for (int m = 0; m < 8; ++m) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ds.eqModel[m][i], models[m][i]) << m << " " << i;
    EXPECT_EQ(ds.eqModelError[m], models[m][4]) << m;
  }
}

}  // namespace
}  // namespace veldo::test
