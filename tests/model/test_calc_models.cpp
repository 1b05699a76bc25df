// The forward calculation on the leaky and partially penetrating models: what it hands to
// the model functions (arguments, geometry), the write-backs into the data set, the model
// table against direct evaluation, and stopping a long calculation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Hantush.h"
#include "model/Neuman.h"
#include "model/PartialPenetration.h"
#include "model/WellFunction.h"
#include "test_calc_support.h"

namespace veldo::testing {
namespace {

class CalcModels : public ::testing::Test, public CalcFixture {
 protected:
  // A partially penetrating test: b = 50 m, pumping screen 0..25 m, observation screen
  // 10..40 m, sqrt(Kz/Kr) = 0.5, so r sqrt(Kz/Kr)/b = 0.1.
  void partialTest(const char* code, const char* model) {
    siTest(code, model);
    ds.model.param[2] = model[0] == 'N' ? 0.2f : 0.05f;  // Sy, or r/B
    ds.model.param[3] = 0.5f;
    ds.pumpScreenTop = 0.0f, ds.pumpScreenBottom = 25.0f;
    ds.obsScreenTop = 10.0f, ds.obsScreenBottom = 40.0f;
  }
  std::vector<float> curve() const {
    return {ds.calcDrawdown.begin(), ds.calcDrawdown.begin() + ds.nPointsTotal};
  }
};

TEST_F(CalcModels, Ht60WithTinyBetaIsTheis) {
  for (bool spline : {false, true}) {
    siTest("FCON", "HT60");
    settings.splineAll = spline;
    ds.model.param[2] = 5.0e-5f;
    calc();
    // A cubic through five knots per decade of u follows the fast decay of W at large u to
    // about 1e-3.
    const double tol = spline ? 2e-3 : 2e-6;
    for (int i = 0; i < ds.nPointsTotal; ++i) {
      const double expected = static_cast<double>(kScale * referenceE1(kArgFactor / ds.obsTime[i]));
      EXPECT_NEAR(ds.calcDrawdown[i] / expected, 1.0, tol) << "spline " << spline << " point " << i;
    }
  }
}

TEST_F(CalcModels, Ht60HandsBetaAndDivisionFactorOn) {
  siTest("FCON", "HT60");
  settings.splineAll = false;
  settings.divisionFactor = 0.25f;
  ds.model.param[2] = 0.7f;
  calc();
  const HantushInputs in{0.7f, 0.25f};
  for (int i = 0; i < ds.nPointsTotal; ++i) {
    const float u = 2.5f / ds.obsTime[i];
    EXPECT_FLOAT_EQ(ds.calcDrawdown[i], static_cast<float>(kScale * HNTUSH(u, in))) << i;
  }
}

TEST_F(CalcModels, Ht64GeometryIsRelativeToTheThickness) {
  struct Case {
    const char* code;
    float obsTop, obsBottom;  // relative depths the model should see
  };
  for (const Case& c :
       {Case{"FCON", 0.2f, 0.8f}, Case{"FCPN", 0.2f, 0.2f}, Case{"FCFN", 0.0f, 0.5f}}) {
    partialTest(c.code, "HT64");
    settings.splineAll = false;
    calc();
    PenetrationGeometry g;
    g.leakBeta = 0.05f;
    g.rAnisoOverB = 0.1f;
    g.pumpTopRel = 0.0f, g.pumpBottomRel = 0.5f;
    g.obsTopRel = c.obsTop, g.obsBottomRel = c.obsBottom;
    if (c.code[2] == 'F') g.rAnisoOverB = 0.1f;  // radius and distance units are both metres
    for (int i = 0; i < ds.nPointsTotal; i += 3) {
      const float u = 2.5f / ds.obsTime[i];
      const double expected = kScale * PARTH(u, g, settings.seriesTol);
      EXPECT_NEAR(ds.calcDrawdown[i] / expected, 1.0, 2e-6) << c.code << " point " << i;
    }
  }
}

TEST_F(CalcModels, WriteBacksIntoTheDataSet) {
  partialTest("FCPN", "HT64");
  ds.aquiferThickness = 0.0f;
  calc();
  EXPECT_EQ(ds.aquiferThickness, 200.0f);
  EXPECT_EQ(ds.obsScreenBottom, ds.obsScreenTop);

  for (const char* model : {"TH35", "HT60", "NU75"}) {
    partialTest("FCFN", model);
    ds.aquiferThickness = -1.0f;
    calc();
    EXPECT_EQ(ds.obsScreenTop, 0.0f) << model;
    EXPECT_EQ(ds.obsScreenBottom, 25.0f) << model;
    EXPECT_EQ(ds.aquiferThickness, model[0] == 'N' ? 200.0f : -1.0f) << model;
  }
}

TEST_F(CalcModels, Nu75UsesDimensionlessTimeAndTheScreens) {
  struct Case {
    const char* code;
    double obsTop, obsBottom, piezo;
  };
  for (const Case& c : {Case{"FUON", 0.2, 0.8, 0.0}, Case{"FUPN", 0.0, 0.0, 0.2}}) {
    partialTest(c.code, "NU75");
    settings.splineAll = false;
    ds.nPoints = ds.nPointsTotal = 6;
    calc();
    PenetrationGeometry g;
    g.nSigma = 1.0e-4f / 0.2f;
    g.nSqrtBeta = 0.1f;
    g.nBeta = 0.1f * 0.1f;
    g.nPumpTop = 0.0, g.nPumpBottom = 0.5;
    g.nObsTop = static_cast<float>(c.obsTop), g.nObsBottom = static_cast<float>(c.obsBottom);
    g.nPiezoDepth = static_cast<float>(c.piezo);
    const ModelHooks hooks;
    for (int i = 0; i < ds.nPointsTotal; ++i) {
      const float ts = 0.1f * ds.obsTime[i];  // T t/(S r^2) = 1e-3 t/(1e-4 x 100)
      const double expected = kScale * XNEU75(ts, g, hooks);
      EXPECT_NEAR(ds.calcDrawdown[i] / expected, 1.0, 2e-6) << c.code << " point " << i;
    }
  }
}

// The table interpolates the model function in its plain argument; with five points per
// decade it follows the direct values closely over the whole range of the data.
TEST_F(CalcModels, ModelTableFollowsTheDirectValues) {
  for (const char* model : {"HT60", "HT64", "NU75"}) {
    for (const char* code : {"FCON", "FCOR", "VCON"}) {
      partialTest(code, model);
      ds.model.param[2] = model[0] == 'N' ? 0.2f : 0.3f;
      ds.nFlow = 1;
      ds.flowTime[0] = 0.5f, ds.flowRate[0] = 0.005f;  // before every observation
      settings.splineAll = false;
      calc();
      const std::vector<float> direct = curve();
      // A residual drawdown is the difference of two drawdowns; it carries the interpolation
      // error of the larger one.
      std::vector<float> scale = direct;
      if (code[3] == 'R') {
        DataSet recovery = ds;
        ds.testCode.assign("FCON");
        for (int i = 0; i < ds.nPointsTotal; ++i) ds.obsTime[i] += ds.pumpDuration;
        calc();
        scale = curve();
        ds = recovery;
      }
      settings.splineAll = true;
      calc();
      ASSERT_GE(table.nSpline, 3);
      for (int i = 0; i < ds.nPointsTotal; ++i) {
        EXPECT_NEAR(ds.calcDrawdown[i], direct[i], 5e-3 * scale[i])
            << model << " " << code << " point " << i;
      }
    }
  }
}

TEST_F(CalcModels, ModelTableSpansTheDataAtTheChosenDensity) {
  siTest("FCOR", "HT60");
  ds.model.param[2] = 0.3f;
  settings.splinePerDecade = 4;
  calc();
  const int n = table.nSpline;
  ASSERT_GE(n, 3);
  const float ratio = std::exp(2.3025849f / 4.0f);
  EXPECT_NEAR(table.splineX[1] / table.splineX[0], ratio, 1e-5);
  // From below the argument of the latest time (after the recovery shift) to beyond the
  // argument of the earliest.
  EXPECT_LE(table.splineX[0], 2.5f / (1.0e4f + ds.pumpDuration));
  EXPECT_GT(table.splineX[n - 1], 2.5f / 1.0f);
  EXPECT_LE(table.splineX[n - 2], ratio * 2.5f / 1.0f * 1.0001f);
  for (int k = 0; k < n; ++k) {
    EXPECT_FLOAT_EQ(table.splineY[k], HNTUSH(table.splineX[k], HantushInputs{0.3f, 0.5f})) << k;
  }
}

// The ends of the table worked out from the range of the times: u = argFactor / t runs from
// below the latest time's argument, ts = argFactor x t from below the earliest time's; a
// variable-rate test reaches down to its closest pair of times, a recovery test up by the
// duration of pumping.
TEST_F(CalcModels, ModelTableEndsFollowTheTestForm) {
  const float ratio = std::exp(2.3025849f / 5.0f);
  const float u1 = 10.0f * 10.0f * 1.0e-4f / (4.0f * 1.0e-3f);  // u at t = 1 s
  const float ts1 = 0.25f / u1;                                 // ts at t = 1 s
  struct Case {
    const char* code;
    const char* model;
    float low, high;  // argument range the table must cover
  };
  // The times are 1 .. 1e4 s; the variable-rate case puts a time at 1.25 s, next to 1 s.
  const Case cases[] = {
      {"FCON", "HT60", u1 / (ratio * 1.0e4f), ratio * u1 / 1.0f},
      {"FCOR", "HT64", u1 / (ratio * (1.0e4f + 1000.0f)), ratio * u1 / 1.0f},
      {"VCON", "HT60", u1 / (ratio * 1.0e4f), ratio * u1 / 0.25f},
      {"FUON", "NU75", 1.0f * ts1 / ratio, ts1 * 1.0e4f * ratio},
      {"FUOR", "NU75", 1.0f * ts1 / ratio, ts1 * (1.0e4f + 1000.0f) * ratio},
  };
  for (const Case& c : cases) {
    partialTest(c.code, c.model);
    if (c.code[0] == 'V') ds.obsTime[3] = 1.25f;
    calc();
    const int n = table.nSpline;
    ASSERT_GE(n, 3) << c.code << c.model;
    EXPECT_FLOAT_EQ(table.splineX[0], c.low) << c.code << c.model;
    EXPECT_GT(table.splineX[n - 1], c.high) << c.code << c.model;
    EXPECT_LE(table.splineX[n - 2], c.high) << c.code << c.model;
    EXPECT_NEAR(table.splineX[n - 1] / table.splineX[n - 2], ratio, 1e-5) << c.code << c.model;
  }
}

TEST_F(CalcModels, ModelTableStopsAtAHundredKnots) {
  siTest("FCON", "HT60");
  ds.model.param[2] = 0.3f;
  settings.splinePerDecade = 20;
  ds.obsTime[0] = 1.0e-3f;  // 7 decades of data at 20 per decade: more than 100 knots
  calc();
  EXPECT_EQ(table.nSpline, 100);
  EXPECT_TRUE(flags.modelComputed);
}

// A rate change closer before an observation than the table reaches: the table's range line
// and the previous value, and the calculation goes on.
TEST_F(CalcModels, RateChangeOffTheTablePrintsTheRangeLine) {
  siTest("VCON", "HT60");
  ds.model.param[2] = 0.3f;
  ds.nFlow = 1;
  ds.flowTime[0] = ds.obsTime[10] - 1.0e-3f, ds.flowRate[0] = 0.02f;
  calc();
  EXPECT_TRUE(flags.modelComputed);
  EXPECT_NE(keys->transcript.find(" SPLINU:"), std::string::npos);
  EXPECT_NE(keys->transcript.find(" NOT BETWEEN"), std::string::npos);
  for (int i = 0; i < ds.nPointsTotal; ++i) EXPECT_TRUE(std::isfinite(ds.calcDrawdown[i])) << i;
}

TEST_F(CalcModels, RecoveryIsPositiveForEveryModel) {
  for (const char* model : {"TH35", "HT60", "HT64", "NU75"}) {
    for (bool spline : {true, false}) {
      partialTest("FCOR", model);
      settings.splineAll = spline;
      calc();
      for (int i = 0; i < ds.nPointsTotal; ++i) {
        EXPECT_GT(ds.calcDrawdown[i], 1.0e-12f) << model << " spline " << spline << " point " << i;
      }
    }
  }
}

TEST_F(CalcModels, ScreensOfZeroLengthAndExtremeSigmaStayFinite) {
  struct Case {
    const char* what;
    float pumpTop, pumpBottom, obsTop, obsBottom, sy;
  };
  const Case cases[] = {
      {"zero pumping screen below the top", 20.0f, 20.0f, 10.0f, 40.0f, 0.2f},
      {"zero observation screen", 0.0f, 25.0f, 30.0f, 30.0f, 0.2f},
      {"both zero", 10.0f, 10.0f, 30.0f, 30.0f, 0.2f},
      {"sigma 1e-6", 0.0f, 50.0f, 0.0f, 50.0f, 100.0f},
      {"sigma 100", 0.0f, 50.0f, 0.0f, 50.0f, 1.0e-6f},
      {"screens beyond the base", 0.0f, 80.0f, 60.0f, 90.0f, 0.2f},
  };
  for (const char* model : {"HT64", "NU75"}) {
    for (const Case& c : cases) {
      partialTest("FCON", model);
      ds.nPoints = ds.nPointsTotal = 8;
      ds.pumpScreenTop = c.pumpTop, ds.pumpScreenBottom = c.pumpBottom;
      ds.obsScreenTop = c.obsTop, ds.obsScreenBottom = c.obsBottom;
      if (model[0] == 'N') ds.model.param[2] = c.sy;
      calc();
      ASSERT_TRUE(flags.modelComputed) << model << " " << c.what;
      for (int i = 0; i < ds.nPointsTotal; ++i) {
        EXPECT_TRUE(std::isfinite(ds.calcDrawdown[i]) && ds.calcDrawdown[i] > 0.0f)
            << model << " " << c.what << " point " << i;
      }
    }
  }
}

// A keyboard whose Ctrl-K arrives while the calculation is under way, at a given poll.
class LateCtrlK : public MemoryBackend {
 public:
  explicit LateCtrlK(long atPoll) : atPoll_(atPoll) {}
  key::Code readKeyWhileBusy() override {
    ++polls;
    return polls == atPoll_ ? keyForChar(11) : key::Code{0};
  }
  long polls = 0;

 private:
  long atPoll_;
};

TEST_F(CalcModels, CtrlKStopsALongNeumanCalculationAtOnce) {
  // Without the table every observation is a full Hankel transform.
  for (long atPoll : {1L, 40L, 2000L}) {
    auto mem = std::make_unique<LateCtrlK>(atPoll);
    LateCtrlK* late = mem.get();
    console = std::make_unique<Console>(std::move(mem));
    partialTest("FUON", "NU75");
    settings.splineAll = false;
    for (float& c : ds.calcDrawdown) c = -1.0f;
    console->LKILL(1);
    calc();
    EXPECT_FALSE(flags.modelComputed) << atPoll;
    // The poll that sees the key also drains the rest of the keyboard buffer (one more
    // read); no poll asks the keyboard afterwards.
    EXPECT_EQ(late->polls, atPoll + 1) << "the key was seen at once";
    // Stopped early: the later observations were never computed.
    EXPECT_EQ(ds.calcDrawdown[ds.nPointsTotal - 1], -1.0f) << atPoll;
  }
}

// The Theis function itself never polls: every poll counted here is one of the calculation,
// one per table point, per observation, and per rate step of a variable-rate test (also for
// a change too small to count), and one after the initial rate.
TEST_F(CalcModels, CtrlKIsPolledAtEveryTablePointObservationAndRateStep) {
  for (const char* code : {"FCON", "VCON"}) {
    for (bool spline : {false, true}) {
      auto mem = std::make_unique<LateCtrlK>(-1);
      LateCtrlK* late = mem.get();
      console = std::make_unique<Console>(std::move(mem));
      siTest(code, "TH35");
      settings.splineAll = spline;
      ds.nFlow = 2;
      ds.flowTime[0] = 5.0f, ds.flowRate[0] = 0.01005f;  // 0.5 %: dropped, still polled
      ds.flowTime[1] = 500.0f, ds.flowRate[1] = 0.02f;
      console->LKILL(1);
      calc();
      ASSERT_TRUE(flags.modelComputed);
      // The Theis function reads no table, so none is built; one poll stands for its polls.
      long expected = spline ? 1 : 0;
      for (int i = 0; i < ds.nPointsTotal; ++i) {
        expected += 1;
        if (code[0] == 'V') {
          expected += 1;
          for (int j = 0; j < 2 && ds.obsTime[i] > ds.flowTime[j]; ++j) expected += 1;
        }
      }
      EXPECT_EQ(late->polls, expected) << code << " spline " << spline;
    }
  }
}

TEST_F(CalcModels, FullNeumanCalculationPollsOften) {
  auto mem = std::make_unique<LateCtrlK>(-1);
  LateCtrlK* late = mem.get();
  console = std::make_unique<Console>(std::move(mem));
  partialTest("FUON", "NU75");
  settings.splineAll = false;
  console->LKILL(1);
  calc();
  EXPECT_TRUE(flags.modelComputed);
  // Several polls per Hankel transform of each of the 20 observations.
  EXPECT_GT(late->polls, 20 * 20);
}

}  // namespace
}  // namespace veldo::testing
