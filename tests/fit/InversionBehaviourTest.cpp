// The rules of a step and of a run: fixed and zero parameters, the error never rising, the
// step clip, the size limits, hostile data, Ctrl-K and the screen hooks.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "FitFixture.h"

namespace veldo::test {
namespace {

const SynthCase kTheis{"TH35", "FCON", {1e-4f, 1e-2f}};
const SynthCase kLeaky{"HT60", "FCON", {1e-4f, 1e-2f, 0.3f}};

// The observations of the case, disturbed by a fixed pattern of a few percent.
void makeNoisy(FitWorld& w, const SynthCase& c) {
  makeSynthetic(w, c);
  for (int i = 0; i < w.ds.nPoints; ++i) w.ds.obsDrawdown[i] *= 1.0f + 0.04f * std::sin(2.7f * i);
}

std::string screenText(const FitWorld& w) {
  std::string all;
  for (int r = 0; r < kRows; ++r) all += w.row(r) + "\n";
  return all;
}

TEST(InversionRules, FixedParameterDoesNotMoveAndHasZeroResolution) {
  FitWorld w;
  makeSynthetic(w, kLeaky);
  w.param()[0] *= 3.0f;
  w.param()[1] = 0.004f;  // fixed away from the truth
  w.ds.model.paramFixed[1] = true;
  w.console.LKILL(1);
  INVERT(w.fc, 10, 1.03f, 1.0f);
  EXPECT_EQ(w.param()[1], 0.004f);
  ASSERT_TRUE(w.flags.resolutionValid);
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(resolutionAt(w.ds, 1, a), 0.0f) << a;
    EXPECT_EQ(resolutionAt(w.ds, a, 1), 0.0f) << a;
  }
  EXPECT_GT(resolutionAt(w.ds, 0, 0), 0.0f);
}

TEST(InversionRules, AllFixedLeavesParametersAndConvergesAtOnce) {
  FitWorld w;
  makeSynthetic(w, kTheis);
  w.param()[0] *= 2.0f;
  w.ds.model.paramFixed[0] = w.ds.model.paramFixed[1] = true;
  const auto before = w.param();
  w.console.LKILL(1);
  EXPECT_EQ(INVERT(w.fc, 5, 1.03f, 1.0f), 1);
  EXPECT_EQ(w.param(), before);
  EXPECT_FALSE(w.flags.resolutionValid);
  EXPECT_NE(screenText(w).find(" CONVERGENCE IN   1 ITERATIONS"), std::string::npos);
}

TEST(InversionRules, ZeroParameterNeverMoves) {
  FitWorld w;
  makeNoisy(w, kLeaky);
  w.param()[2] = 0.0f;
  w.param()[0] *= 2.0f;
  w.console.LKILL(1);
  INVERT(w.fc, 5, 1.03f, 1.0f);
  EXPECT_EQ(w.param()[2], 0.0f);
  EXPECT_NE(w.param()[0], 2.0f * kLeaky.truth[0]);  // the others were fitted
}

TEST(InversionRules, StepNeverRaisesTheError) {
  const float starts[][3] = {{3, 0.4f, 2}, {0.01f, 100, 0.1f}, {1e3f, 1e-3f, 10}, {1, 1, 1}};
  for (const auto& s : starts) {
    FitWorld w;
    makeNoisy(w, kLeaky);
    for (int i = 0; i < 3; ++i) w.param()[i] = kLeaky.truth[i] * s[i];
    w.calc();
    for (int k = 0; k < 4; ++k) {
      const float before = w.ds.fitError;
      const auto pBefore = w.param();
      w.console.LKILL(1);
      ADJUST(w.fc);
      EXPECT_LE(w.ds.fitError, before) << "start " << s[0] << " step " << k;
      // Each parameter moves at most one and a half decades per step.
      for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::fabs(std::log10(w.param()[i] / pBefore[i])), 1.5f + 1e-5f);
    }
  }
}

TEST(InversionRules, TrialStepIsClippedToOneAndAHalfDecades) {
  FitWorld w;
  makeSynthetic(w, kTheis);
  w.calc();
  // Normal matrix I and a gradient asking for ten decades up and down.
  w.inv.invWork[0] = 1.0f;
  w.inv.invWork[1] = w.inv.invWork[2] = 0.0f;
  w.inv.invWork[3] = 1.0f;
  w.inv.residual[0] = 10.0f;
  w.inv.residual[1] = -10.0f;
  w.inv.stepBestError = std::numeric_limits<float>::infinity();
  const auto start = w.param();
  ERMS(w.fc, 1.0e-3f);
  EXPECT_EQ(w.param(), start);  // the trial is undone
  EXPECT_NEAR(w.inv.stepBestParam[0] / start[0], std::pow(10.0f, 1.5f), 1e-3f);
  EXPECT_NEAR(w.inv.stepBestParam[1] / start[1], std::pow(10.0f, -1.5f), 1e-6f);
}

// The line search starts with the two bounds, then the two dampings between them a third
// of the way apart in log scale, each by one trial step, and ends on one of its trials.
TEST(InversionRules, LineSearchTriesTheBoundsFirstThenTheThirds) {
  FitWorld w;
  makeNoisy(w, kTheis);
  w.param()[0] *= 3.0f;
  w.calc();
  // A normal matrix and a gradient of our own making.
  w.inv.invWork[0] = 2.0f;
  w.inv.invWork[1] = w.inv.invWork[2] = 0.5f;
  w.inv.invWork[3] = 1.0f;
  w.inv.residual[0] = -0.4f;
  w.inv.residual[1] = 0.3f;
  std::vector<float> tried;  // the error of every trial, in the order tried
  int draws = 0;
  FitScreenHooks hooks;
  // The first trial draws its curve; every later one removes the previous curve first.
  hooks.drawCurve = [&](const float*, int) {
    if (++draws % 2 == 1) tried.push_back(w.ds.fitError);
  };
  w.screen.curves = hooks;
  w.flags.equivRequested = true;
  w.inv.stepBestError = w.ds.fitError;
  const float high = 3.0f, low = high * 1.0e-5f;
  float best = -1.0f;
  SEARCH(w.fc, low, high, best);
  w.screen.curves = {};
  ASSERT_GE(tried.size(), 4u);
  ASSERT_LE(tried.size(), 6u);
  const float s = std::pow(10.0f, std::log10(low / high) / 3.0f);
  const float first[4] = {high, low, s * high, s * (s * high)};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(tried[k], ERMS(w.fc, first[k])) << k;
  // The chosen damping is one that was tried.
  const float chosen = ERMS(w.fc, best);
  EXPECT_NE(std::find(tried.begin(), tried.end(), chosen), tried.end()) << best;
  // SEARCH moved nothing; the best trial is kept for the step to take.
  EXPECT_LE(w.inv.stepBestError, *std::min_element(tried.begin(), tried.end()));
}

// The damping choice and its refinement, followed by hand on a list of (damping, error)
// pairs held in descending order of damping: each trial the search makes must be the one
// the rules call for, and the damping chosen the one they choose.
struct SearchTrace {
  std::vector<float> errors;  // in the order tried
  float best = 0;
  // The refinements made: 1 the largest damping best, 4 the smallest, and a middle one best
  // with the new damping below it (d; D when that drops the largest) or above it (u).
  std::string path;
};

SearchTrace searchByHand(FitWorld& w, float low, float high) {
  SearchTrace t;
  std::vector<std::pair<float, float>> v;  // (damping, error), dampings descending
  auto trial = [&](float l) {
    const float e = ERMS(w.fc, l);
    t.errors.push_back(e);
    return std::make_pair(l, e);
  };
  v.push_back(trial(high));
  const auto lowest = trial(low);
  const float s = std::pow(10.0f, std::log10(low / high) / 3.0f);
  v.push_back(trial(s * high));
  v.push_back(trial(s * v.back().first));
  v.push_back(lowest);
  for (int choice = 1;; ++choice) {
    std::size_t b = 0;
    for (std::size_t k = 1; k < 4; ++k)
      if (v[k].second <= 1.01f * v[b].second) b = k;
    t.best = v[b].first;
    if (choice == 3) return t;
    auto ratio = [&](std::size_t k) { return v[k].second / v[b].second; };
    if (b == 0) {
      if (ratio(2) < 2 && ratio(1) < 2) return t;
      v.pop_back();
      v.insert(v.begin(), trial(2.0f * v.front().first));
      t.path += '1';
    } else if (b == 3) {
      if (ratio(1) < 2 && ratio(2) < 2) return t;
      v.erase(v.begin());
      v.push_back(trial(v.back().first / 2.0f));
      t.path += '4';
    } else {
      if (ratio(b - 1) < 2 && ratio(b + 1) < 2) return t;
      const bool below = v[b + 1].first / v[b].first >= 0.9f * v[b].first / v[b - 1].first;
      const std::size_t at = below ? b + 1 : b;  // the new damping goes before v[at]
      v.insert(v.begin() + static_cast<long>(at), trial(std::sqrt(v[at - 1].first * v[at].first)));
      if (b == 2 && below)
        v.erase(v.begin());
      else
        v.pop_back();
      t.path += b == 2 && below ? 'D' : below ? 'd' : 'u';  // D: the largest dropped
    }
  }
}

TEST(InversionRules, LineSearchFollowsItsRefinementRules) {
  struct Case {
    float n11, n12, n22, g1, g2, high;
    bool noisy = true;
  };
  // The start lies log10(1/3) and log10(2) decades from the truth: a system a I with the
  // gradient a (-0.477, 0.301) steps right onto it when undamped, 2 a (...) overshoots.
  const Case cases[] = {
      {2, 0.5f, 1, -0.4f, 0.3f, 3},
      {1, 0, 1, 5, -5, 2},
      {1, 0, 1, -3, 2, 0.05f},
      {50, 7, 2, 0.2f, -0.9f, 52},
      {1, 0.9f, 1, 0.8f, 0.8f, 2},
      {0.01f, 0, 0.01f, 0.3f, 0.1f, 0.02f},
      {1, 0, 1, -0.05f, 0.05f, 200},
      {3, -1, 1, 1.2f, 2.0f, 4},
      {1, 0, 1, -0.4771f, 0.30103f, 100, false},  // the smallest damping best by far
      {1, 0, 1, -0.9542f, 0.60206f, 100, false},  // a middle damping best
      {1, 0, 1, -0.9542f, 0.60206f, 100},
      {4, 0, 4, -3.8168f, 2.40824f, 40, false},
      {1, 0, 1, -0.9542f, 0.60206f, 2154, false},  // the third damping best
  };
  std::string paths;
  for (const Case& c : cases) {
    FitWorld w;
    if (c.noisy)
      makeNoisy(w, kTheis);
    else
      makeSynthetic(w, kTheis);
    w.param()[0] *= 3.0f;
    w.param()[1] *= 0.5f;
    w.calc();
    w.inv.invWork[0] = c.n11;
    w.inv.invWork[1] = w.inv.invWork[2] = c.n12;
    w.inv.invWork[3] = c.n22;
    w.inv.residual[0] = c.g1;
    w.inv.residual[1] = c.g2;
    std::vector<float> tried;
    int draws = 0;
    FitScreenHooks hooks;
    hooks.drawCurve = [&](const float*, int) {
      if (++draws % 2 == 1) tried.push_back(w.ds.fitError);
    };
    w.screen.curves = hooks;
    w.flags.equivRequested = true;
    w.inv.stepBestError = w.ds.fitError;
    float best = -1;
    SEARCH(w.fc, c.high * 1.0e-5f, c.high, best);
    w.screen.curves = {};
    w.flags.equivRequested = false;
    const SearchTrace expect = searchByHand(w, c.high * 1.0e-5f, c.high);
    EXPECT_EQ(tried, expect.errors) << c.n11 << " " << c.g1 << " path " << expect.path;
    EXPECT_EQ(best, expect.best) << c.n11 << " " << c.g1;
    paths += expect.path + "/";
  }
  // The table goes through every rule.
  for (const char rule : std::string("14udD"))
    EXPECT_NE(paths.find(rule), std::string::npos) << rule << " in " << paths;
}

TEST(InversionRules, TooManyParametersTimesPointsIsRefused) {
  FitWorld w;
  makeSynthetic(w, SynthCase{"TH35", "FCON", {1e-4f, 1e-2f}, 60});
  w.ds.model.nParams = 15;  // 15 x 60 = 900 > 890
  for (int i = 2; i < 15; ++i) w.param()[i] = 1.0f;
  w.calc();
  const auto before = w.param();
  ADJUST(w.fc);
  EXPECT_EQ(w.param(), before);
  EXPECT_FALSE(w.flags.resolutionValid);
  const std::string text = screenText(w);
  EXPECT_NE(text.find(" NUMBER OF PARAMETERS TIMES NUMBER OF OBSERVATIONS"), std::string::npos);
  EXPECT_NE(text.find("MUST BE .LE. 890"), std::string::npos);
}

TEST(InversionRules, RunsOutOfIterations) {
  FitWorld w;
  makeNoisy(w, kLeaky);
  for (int i = 0; i < 3; ++i) w.param()[i] = kLeaky.truth[i] * 20.0f;
  w.console.LKILL(1);
  EXPECT_EQ(INVERT(w.fc, 1, 1.0f, 0.0f), 1);
  EXPECT_NE(screenText(w).find("   1 ITERATIONS EXHAUSTED"), std::string::npos);
}

// Data and parameters the user can type or store that the fit must survive.
struct HostileCase {
  const char* name;
  void (*spoil)(DataSet&);
};

const HostileCase kHostile[] = {
    {"NoPoints", [](DataSet& ds) { ds.nPoints = ds.nPointsTotal = 0; }},
    {"OnePoint", [](DataSet& ds) { ds.nPoints = ds.nPointsTotal = 1; }},
    {"ZeroDrawdowns", [](DataSet& ds) { std::fill_n(ds.obsDrawdown.begin(), ds.nPoints, 0.0f); }},
    {"NaNDrawdown",
     [](DataSet& ds) { ds.obsDrawdown[3] = std::numeric_limits<float>::quiet_NaN(); }},
    {"InfiniteDrawdown",
     [](DataSet& ds) { ds.obsDrawdown[3] = std::numeric_limits<float>::infinity(); }},
    {"NaNTime", [](DataSet& ds) { ds.obsTime[5] = std::numeric_limits<float>::quiet_NaN(); }},
    {"ZeroParameters", [](DataSet& ds) { ds.model.param[0] = ds.model.param[1] = 0.0f; }},
    {"NoneParameters", [](DataSet& ds) { ds.model.param[0] = ds.model.param[2] = kNone; }},
    {"NoneTransmissivity", [](DataSet& ds) { ds.model.param[1] = kNone; }},
};

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, FitEndsWithFiniteParameters) {
  FitWorld w;
  makeSynthetic(w, kLeaky);
  w.param()[0] *= 3.0f;
  GetParam().spoil(w.ds);
  const auto before = w.param();
  w.console.LKILL(1);
  INVERT(w.fc, 12, 1.03f, 1.0f);
  w.console.LKILL(-1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isfinite(w.param()[i])) << i;
    if (before[i] == 0.0f) {
      EXPECT_EQ(w.param()[i], 0.0f) << i;
    }
  }
  EXPECT_NE(screenText(w).find("ITERATIONS"), std::string::npos);
  // The quiet equivalence analysis of what came out ends too, back at the fit.
  if (w.flags.resolutionValid) {
    const auto fitted = w.param();
    w.flags.submitted = true;
    PARBND(w.fc);
    EXPECT_EQ(w.param(), fitted);
    for (int m = 0; m < 6; ++m)
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(w.ds.eqModel[m][i])) << m << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Data, HostileInput, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InversionStop, CtrlKBeforeTheFirstStepLeavesTheParameters) {
  FitWorld w;
  makeSynthetic(w, kLeaky);
  w.param()[0] *= 3.0f;
  w.calc();
  const auto before = w.param();
  w.console.LKILL(1);
  w.keys.pressAhead(ctrlK());
  EXPECT_EQ(INVERT(w.fc, 10, 1.03f, 1.0f), 1);
  w.console.LKILL(-1);
  EXPECT_EQ(w.param(), before);
  EXPECT_FALSE(w.flags.resolutionValid);
  EXPECT_TRUE(w.inv.stopped);
  EXPECT_TRUE(w.flags.modelComputed);  // INVERT computed the curve of what it kept
  EXPECT_NE(screenText(w).find(" CONVERGENCE IN   1 ITERATIONS"), std::string::npos);
}

// The interpretation screen's hooks: trial curves come in pairs (drawn, then removed by a
// second exclusive-or draw), the pen colours and the drawing mode are put back.
struct HookLog {
  int draws = 0;
  std::vector<int> pens;
  bool xorOn = false;
  int xorChanges = 0;
  FitScreenHooks hooks() {
    FitScreenHooks h;
    h.selectPen = [this](int c) { pens.push_back(c); };
    h.setXor = [this](bool on) {
      const bool old = xorOn;
      xorOn = on;
      ++xorChanges;
      return old;
    };
    h.drawCurve = [this](const float*, int) { ++draws; };
    return h;
  }
};

TEST(InversionScreen, TrialCurvesAreRemovedAndStatusCleared) {
  FitWorld w;
  makeNoisy(w, kLeaky);
  w.param()[0] *= 3.0f;
  HookLog log;
  const FitScreenHooks hooks = log.hooks();
  w.screen.curves = hooks;
  w.flags.equivRequested = true;
  w.console.LKILL(1);
  ADJUST(w.fc);
  // Every curve is drawn and later removed: one per parameter of the Jacobian, then one per
  // trial of the line search, four to six of them.
  EXPECT_EQ(log.draws % 2, 0);
  const int trials = log.draws / 2 - 3;
  EXPECT_GE(trials, 4);
  EXPECT_LE(trials, 6);
  EXPECT_FALSE(log.xorOn);
  EXPECT_EQ(log.xorChanges, 2);
  ASSERT_FALSE(log.pens.empty());
  EXPECT_EQ(log.pens.front(), 11);
  EXPECT_EQ(log.pens.back(), 15);
  EXPECT_EQ(w.console.readText(22, 40, 17), std::string(17, ' '));
  EXPECT_TRUE(w.flags.resolutionValid);
}

TEST(InversionScreen, StatusLineNamesThePartialAndTheSearch) {
  FitWorld w;
  makeNoisy(w, kLeaky);
  w.param()[0] *= 3.0f;
  std::vector<std::string> status;  // row 22 from column 40 at every curve drawn
  FitScreenHooks hooks;
  hooks.drawCurve = [&](const float*, int) {
    const std::string now = w.console.readText(22, 40, 17);
    if (status.empty() || status.back() != now) status.push_back(now);
  };
  w.screen.curves = hooks;
  w.flags.equivRequested = true;
  w.console.LKILL(1);
  ADJUST(w.fc);
  const std::vector<std::string> expect{"PARTIAL  1 OF  3 ", "PARTIAL  2 OF  3 ",
                                        "PARTIAL  3 OF  3 ", "SOLVE AND TEST..."};
  EXPECT_EQ(status, expect);
}

TEST(InversionScreen, NothingDrawnWhileTheScreenIsNotUp) {
  FitWorld w;
  makeNoisy(w, kLeaky);
  HookLog log;
  const FitScreenHooks hooks = log.hooks();
  w.screen.curves = hooks;
  w.console.LKILL(1);
  ADJUST(w.fc);
  EXPECT_EQ(log.draws, 0);
  EXPECT_TRUE(log.pens.empty());
}

TEST(InversionStop, CtrlKInALaterStepIsSeen) {
  FitWorld w;
  makeNoisy(w, kLeaky);
  for (int i = 0; i < 3; ++i) w.param()[i] *= 5.0f;
  // The user presses Ctrl-K while the second step computes its Jacobian: each step starts
  // by choosing the trial pen, and its first curve follows.
  int stepsStarted = 0;
  FitScreenHooks hooks;
  hooks.selectPen = [&](int c) { stepsStarted += c == 11; };
  hooks.drawCurve = [&](const float*, int) {
    if (stepsStarted == 2 && w.keys.pendingKeys() == 0) w.keys.pressAhead(ctrlK());
  };
  w.screen.curves = hooks;
  w.flags.equivRequested = true;
  w.console.LKILL(1);
  const int k = INVERT(w.fc, 10, 1.0f, 0.0f);
  w.console.LKILL(-1);
  EXPECT_EQ(k, 2);
  EXPECT_TRUE(w.inv.stopped);
  EXPECT_FALSE(w.flags.resolutionValid);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(w.param()[i]));
}

TEST(ErrorLine, GrowsAndWraps) {
  FitWorld w;
  w.console.setCursor(3, 0);
  const FixedText<8> name("PUMP1");
  ERROUT(w.fc, name, 0);
  w.ds.fitErrorPercent = 12.34f;
  ERROUT(w.fc, name, 1);
  w.ds.fitErrorPercent = 5.0f;
  ERROUT(w.fc, name, 2);
  EXPECT_EQ(w.console.readText(3, 0, 20), "PUMP1: 12.3 % 5.0 % ");
  for (int k = 3; k < 20; ++k) ERROUT(w.fc, name, k);
  EXPECT_NE(w.row(4).find("5.0 %"), std::string::npos);  // went on on the next row
  EXPECT_EQ(w.row(3).substr(73).find_first_not_of(' '), std::string::npos);
}

TEST(ErrorLine, ValueForms) {
  EXPECT_EQ(errorText(0.0f), " 0.0");
  EXPECT_EQ(errorText(99999.0f), "99999.0");
  EXPECT_EQ(errorText(3.25f), " 3.2");
  EXPECT_EQ(errorText(123456.0f), " 0.12E+06");
  EXPECT_EQ(errorText(1.0e20f), " 0.10E+21");
}

// A step ends on the model of its best trial without computing it again: that model must be
// the one a calculation at the step's parameters gives, to the bit, for every model (the
// unconfined one with its trials computed side by side).
TEST(InversionRules, AStepEndsOnTheModelACalculationGivesAtItsParameters) {
  const SynthCase cases[] = {kTheis,
                             kLeaky,
                             {"HT64", "FCOP", {1e-4f, 1e-2f, 0.05f, 0.5f}},
                             {"NU75", "FUON", {1e-4f, 1e-2f, 0.1f, 0.5f}}};
  for (const SynthCase& c : cases) {
    FitWorld w;
    makeNoisy(w, c);
    w.console.LKILL(1);
    for (int step = 0; step < 3; ++step) {
      ADJUST(w.fc);
      ASSERT_TRUE(w.flags.modelComputed) << c.model;
      const auto curve = w.ds.calcDrawdown;
      const float error = w.ds.fitError, percent = w.ds.fitErrorPercent;
      const float splineLast = w.table.splineLast;
      w.calc();
      EXPECT_EQ(w.ds.calcDrawdown, curve) << c.model << " step " << step;
      EXPECT_EQ(w.ds.fitError, error) << c.model << " step " << step;
      EXPECT_EQ(w.ds.fitErrorPercent, percent) << c.model << " step " << step;
      EXPECT_EQ(w.table.splineLast, splineLast) << c.model << " step " << step;
    }
  }
}

}  // namespace
}  // namespace veldo::test
