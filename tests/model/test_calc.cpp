// The forward calculation on the Theis model: scales and units, the test forms (constant
// rate, recovery, constant drawdown, variable rate), the fitting error and the failure cases.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "data/Sort.h"
#include "model/Calc.h"
#include "model/WellFunction.h"
#include "test_calc_support.h"

namespace veldo::testing {
namespace {

class CalcTheis : public ::testing::Test, public CalcFixture {
 protected:
  long double theis(long double t) const { return kScale * referenceE1(kArgFactor / t); }
};

void expectRel(long double expected, float actual, double tol, int i) {
  EXPECT_NEAR(actual / expected, 1.0, tol)
      << "point " << i << " expected " << static_cast<double>(expected) << " got " << actual;
}

TEST_F(CalcTheis, ConstantRateMatchesTheisAtEveryTime) {
  siTest("FCON", "TH35");
  calc();
  ASSERT_TRUE(flags.modelComputed);
  for (int i = 0; i < ds.nPointsTotal; ++i)
    expectRel(theis(ds.obsTime[i]), ds.calcDrawdown[i], 2e-6, i);
}

TEST_F(CalcTheis, SlugTestIsComputedAsConstantRate) {
  siTest("SCON", "TH35");
  calc();
  for (int i = 0; i < ds.nPointsTotal; ++i)
    expectRel(theis(ds.obsTime[i]), ds.calcDrawdown[i], 2e-6, i);
}

TEST_F(CalcTheis, UnknownModelCodeIsComputedAsTheis) {
  siTest("FCON", "XY99");
  settings.splineAll = false;
  calc();
  for (int i = 0; i < ds.nPointsTotal; ++i)
    expectRel(theis(ds.obsTime[i]), ds.calcDrawdown[i], 2e-6, i);
}

// Field units: minutes, feet of drawdown, US gallons per minute, feet of distance, inches of
// well radius, gallons per day per foot; the conversion factors are the program's own
// (0.3048, 0.0254, 60, 86400, 0.0037756).
TEST_F(CalcTheis, FieldUnitsConvertWithTheProgramFactors) {
  siTest("FCON", "TH35");
  ds.unitTime = 2;
  ds.unitDrawdown = 3;
  ds.unitFlowVolume = 4;
  ds.unitFlowTime = 2;
  ds.unitDistance = 3;
  ds.unitRadius = 4;
  ds.unitTransVolume = 4;
  ds.unitTransLength = 3;
  ds.unitTransTime = 4;
  ds.obsRadius = 200.0f;         // feet (an observation well: distance units)
  ds.testRate = 500.0f;          // gal/min
  ds.model.param[0] = 2.0e-4f;   // S
  ds.model.param[1] = 30000.0f;  // gal/day/ft
  calc();
  const long double gal = 0.0037756L, ft = 0.3048L;
  const long double T = 30000.0L * gal / (ft * 86400.0L);  // m2/s
  const long double Q = 500.0L * gal / 60.0L;              // m3/s
  const long double r = 200.0L * ft;
  for (int i = 0; i < ds.nPointsTotal; ++i) {
    const long double u = r * r * 2.0e-4L / (4.0L * T * ds.obsTime[i] * 60.0L);
    const long double s = Q / (12.5663L * T) * referenceE1(u) / ft;
    expectRel(s, ds.calcDrawdown[i], 4e-6, i);
  }
}

TEST_F(CalcTheis, PumpedWellRadiusIsInRadiusUnits) {
  siTest("FCFN", "TH35");
  ds.unitRadius = 2;  // cm
  ds.unitDistance = 1;
  ds.obsRadius = 1000.0f;  // 1000 cm = 10 m
  calc();
  for (int i = 0; i < ds.nPointsTotal; ++i)
    expectRel(theis(ds.obsTime[i]), ds.calcDrawdown[i], 3e-6, i);
}

TEST_F(CalcTheis, RecoveryGivesTheResidualDrawdown) {
  siTest("FCOR", "TH35");
  calc();
  const long double tp = ds.pumpDuration;
  for (int i = 0; i < ds.nPointsTotal; ++i) {
    const long double t = ds.obsTime[i];
    const long double expected = theis(t + tp) - theis(t);
    ASSERT_GT(expected, 0.0L);
    // The difference of two nearly equal drawdowns late in the recovery loses digits in
    // single precision.
    EXPECT_NEAR(ds.calcDrawdown[i], static_cast<double>(expected),
                2e-6 * static_cast<double>(theis(t + tp)))
        << "point " << i;
  }
}

TEST_F(CalcTheis, ConstantDrawdownGivesDecreasingDischarge) {
  siTest("DCON", "TH35");
  ds.testRate = 2.0f;  // constant drawdown of 2 m; the result is m3/s
  calc();
  const long double scaleD = 2.0L * 12.566L * 1.0e-3L;
  for (int i = 0; i < ds.nPointsTotal; ++i) {
    expectRel(scaleD / referenceE1(kArgFactor / ds.obsTime[i]), ds.calcDrawdown[i], 2e-6, i);
    if (i > 0) {
      EXPECT_LT(ds.calcDrawdown[i], ds.calcDrawdown[i - 1]);
    }
  }
}

TEST_F(CalcTheis, ConstantDrawdownRecoveryIsTheDifferenceOfTwoDischarges) {
  siTest("DCOR", "TH35");
  ds.testRate = 2.0f;
  calc();
  const long double scaleD = 2.0L * 12.566L * 1.0e-3L;
  auto q = [&](long double t) { return scaleD / referenceE1(kArgFactor / t); };
  for (int i = 0; i < ds.nPointsTotal; ++i) {
    const long double t = ds.obsTime[i];
    EXPECT_NEAR(ds.calcDrawdown[i], static_cast<double>(q(t) - q(t + ds.pumpDuration)), 2e-6 * q(t))
        << "point " << i;
  }
}

// The superposition worked out by hand: steps at 100 s (+1 % of the initial rate: dropped),
// 200 s (from the dropped rate to 1.5 times the initial one) and 2000 s (+1.01 %: kept).
TEST_F(CalcTheis, VariableRateSuperposesTheChangesAndDropsOnePercent) {
  siTest("VCON", "TH35");
  ds.testRate = 100.0f;  // m3/s, so that the steps are exact fractions
  ds.nFlow = ds.nFlowTotal = 3;
  ds.flowTime[0] = 100.0f, ds.flowRate[0] = 101.0f;
  ds.flowTime[1] = 200.0f, ds.flowRate[1] = 150.0f;
  ds.flowTime[2] = 2000.0f, ds.flowRate[2] = 151.01f;
  calc();
  const long double scale = 100.0L / (12.5663L * 1.0e-3L);
  auto w = [](long double dt) { return referenceE1(kArgFactor / dt); };
  for (int i = 0; i < ds.nPointsTotal; ++i) {
    const long double t = ds.obsTime[i];
    long double s = scale * w(t);
    if (t > 200.0L) s += scale * (150.0L - 101.0L) / 100.0L * w(t - 200.0L);
    if (t > 2000.0L) s += scale * (151.01f - 150.0f) / 100.0L * w(t - 2000.0L);
    expectRel(s, ds.calcDrawdown[i], 4e-6, i);
  }
}

TEST_F(CalcTheis, VariableRateWithChangesAfterTheLastTimeIsConstantRate) {
  siTest("VCON", "TH35");
  ds.nFlow = ds.nFlowTotal = 2;
  ds.flowTime[0] = 2.0e4f, ds.flowRate[0] = 0.05f;
  ds.flowTime[1] = 3.0e4f, ds.flowRate[1] = 0.0f;
  calc();
  std::vector<float> variable(ds.calcDrawdown.begin(), ds.calcDrawdown.begin() + ds.nPointsTotal);
  ds.testCode.assign("FCON");
  calc();
  for (int i = 0; i < ds.nPointsTotal; ++i) EXPECT_EQ(variable[i], ds.calcDrawdown[i]) << i;
}

// Every model value is kept in single precision and the calculation goes on in single
// precision: worked out here step by step from WELLF, each value rounded as it is stored.
TEST_F(CalcTheis, ArithmeticIsSinglePrecisionOnStoredModelValues) {
  const float rs = 0.01f / (1.0e-3f * 12.5663f);                       // Q / (12.5663 T), m
  const float rsD = 2.0f * 12.566f * 1.0e-3f;                          // D test: s0 x 12.566 x T
  const float argFactor = 10.0f * 10.0f * 1.0e-4f / (4.0f * 1.0e-3f);  // r2 S / (4 T), s
  auto W = [](float u) { return static_cast<float>(WELLF(u)); };
  struct Case {
    const char* code;
    float (*expected)(float t, float rs, float rsD, float argFactor, float (*W)(float));
  };
  const Case cases[] = {
      {"FCON",
       [](float t, float rs, float, float af, float (*w)(float)) { return rs * w(af / t); }},
      {"FCOR",
       [](float t, float rs, float, float af, float (*w)(float)) {
         const float c = rs * w(af / t);
         return rs * w(af / (t + 1000.0f)) - c;
       }},
      {"DCOR",
       [](float t, float, float rsD, float af, float (*w)(float)) {
         const float c = rsD / w(af / t);
         return c - rsD / w(af / (t + 1000.0f));
       }},
      {"VCON",
       [](float t, float rs, float, float af, float (*w)(float)) {
         float c = rs * w(af / t);
         float qPrev = 0.01f;
         const float times[] = {3.0f, 40.0f}, rates[] = {0.0137f, 0.0071f};
         for (int j = 0; j < 2 && t > times[j]; ++j) {
           const float r = (rates[j] - qPrev) / 0.01f;
           const float contribution = rs * r * w(af / (t - times[j]));
           c = c + contribution;
           qPrev = rates[j];
         }
         return c;
       }},
  };
  for (const Case& k : cases) {
    siTest(k.code, "TH35", 60);
    if (k.code[0] == 'D') ds.testRate = 2.0f;
    ds.nFlow = 2;
    ds.flowTime[0] = 3.0f, ds.flowRate[0] = 0.0137f;
    ds.flowTime[1] = 40.0f, ds.flowRate[1] = 0.0071f;
    calc();
    for (int i = 0; i < ds.nPointsTotal; ++i) {
      const float t = ds.obsTime[i];
      EXPECT_EQ(ds.calcDrawdown[i], k.expected(t, rs, rsD, argFactor, +W))
          << k.code << " point " << i;
    }
  }
}

// The scale factors in the order they are written, each product rounded to single
// precision: hours, cm of drawdown, litres per minute, feet, cubic feet per day per inch.
TEST_F(CalcTheis, ScaleFactorsAreFormedInSinglePrecisionInTheirOrder) {
  const float Lcm = 0.01f, Lft = 0.3048f, Lin = 0.0254f, Tmin = 60.0f, Th = 3600.0f,
              Tday = 86400.0f, Vl = 0.001f, Vcuft = 0.028317f;
  for (const char* code : {"FCON", "DCON"}) {
    siTest(code, "TH35");
    ds.unitTime = 3, ds.unitDrawdown = 2, ds.unitFlowVolume = 2, ds.unitFlowTime = 2;
    ds.unitDistance = 3, ds.unitTransVolume = 3, ds.unitTransLength = 4, ds.unitTransTime = 4;
    ds.obsRadius = 33.0f, ds.testRate = 750.0f;
    const float S = 3.0e-4f, T = 45.0f;
    ds.model.param[0] = S, ds.model.param[1] = T;
    for (int i = 0; i < ds.nPointsTotal; ++i) ds.obsTime[i] *= 1.0e-3f;  // hours
    calc();
    const float r = 33.0f * Lft;
    const float af = r * r * S * Lin * Tday / (4.0f * T * Vcuft * Th);
    const float rs = code[0] == 'D'
                         ? 750.0f * 12.566f * Tmin * Lcm * Vcuft * T / (Lin * Vl * Tday)
                         : 750.0f * Vl * Lin * Tday / (T * 12.5663f * Vcuft * Tmin * Lcm);
    for (int i = 0; i < ds.nPointsTotal; ++i) {
      const float w = static_cast<float>(WELLF(af / ds.obsTime[i]));
      const float expected = code[0] == 'D' ? rs / w : rs * w;
      if (!(expected > 0.0f) || !std::isfinite(expected)) continue;  // far beyond the data
      EXPECT_EQ(ds.calcDrawdown[i], expected) << code << " point " << i;
    }
  }
}

TEST_F(CalcTheis, SecondCallWithoutChangeDoesNothing) {
  siTest("FCON", "TH35");
  calc();
  const float first = ds.calcDrawdown[5];
  ds.model.param[1] *= 2.0f;  // not announced by clearing modelComputed
  ForwardContext ctx = context();
  CALC(ctx);
  EXPECT_EQ(ds.calcDrawdown[5], first);
  EXPECT_TRUE(flags.modelComputed);
}

TEST_F(CalcTheis, FittingErrorIsTheRmsOfTheLogRatio) {
  siTest("FCON", "TH35");
  calc();
  // Observations a factor 10^0.3 below the model: every log ratio is 0.3.
  for (int i = 0; i < ds.nPointsTotal; ++i)
    ds.obsDrawdown[i] = ds.calcDrawdown[i] / std::pow(10.0f, 0.3f);
  // A masked point far off does not count.
  ds.nPoints = static_cast<std::int16_t>(ds.nPointsTotal - 1);
  ds.obsDrawdown[ds.nPointsTotal - 1] = 1.0e6f;
  calc();
  EXPECT_NEAR(ds.fitError, 0.3, 1e-5);
  EXPECT_NEAR(ds.fitErrorPercent, 99.526, 2e-3);
}

TEST_F(CalcTheis, ErrorOutOfRangeKeepsThePercent) {
  struct Case {
    const char* what;
    int nPoints;
    float firstObservation;
  };
  for (const Case& c : {Case{"zero observation", 20, 0.0f}, Case{"no active points", 0, 1.0f}}) {
    siTest("FCON", "TH35");
    ds.fitErrorPercent = 12.5f;
    ds.nPoints = static_cast<std::int16_t>(c.nPoints);
    ds.obsDrawdown[0] = c.firstObservation;
    calc();
    EXPECT_TRUE(flags.modelComputed) << c.what;
    EXPECT_FALSE(std::isfinite(ds.fitError)) << c.what;
    EXPECT_EQ(ds.fitErrorPercent, 12.5f) << c.what;
    EXPECT_GT(ds.calcDrawdown[5], 0.0f) << c.what;
  }
}

// A finite error of 30 decades or more keeps the percentage; just below, it is computed.
// (Observations far above the model cannot get there: the 1.0e-30 added to the ratio holds
// such an error below 30.)
TEST_F(CalcTheis, PercentFollowsTheErrorOnlyBelowThirtyDecades) {
  for (float decades : {29.0f, 31.0f}) {
    siTest("FCON", "TH35");
    calc();
    for (int i = 0; i < ds.nPointsTotal; ++i)
      ds.obsDrawdown[i] = ds.calcDrawdown[i] / std::pow(10.0f, decades);
    ds.fitErrorPercent = 12.5f;
    calc();
    ASSERT_NEAR(ds.fitError, decades, 1e-4 * decades);
    if (decades < 30.0f) {
      EXPECT_NEAR(ds.fitErrorPercent / 1.0e31f, 1.0, 1e-3);
    } else {
      EXPECT_EQ(ds.fitErrorPercent, 12.5f);
    }
  }
}

// Values that are not positive and finite become 1.0e-20 and the loop goes on; nothing of
// this may crash or leave a value that is not finite, for any model or test form.
TEST_F(CalcTheis, BadTimesGiveTheReplacementValueForEveryModel) {
  for (const char* model : {"TH35", "HT60", "HT64", "NU75"}) {
    for (const char* code : {"FCON", "FCOR", "DCON", "VCON", "FCPN"}) {
      for (bool spline : {true, false}) {
        siTest(code, model, 6);
        settings.splineAll = spline;
        ds.model.param[2] = 0.1f;
        ds.model.param[3] = 1.0f;
        ds.obsTime[1] = 0.0f;
        ds.obsTime[3] = -5.0f;
        ds.nFlow = 1;
        ds.flowTime[0] = 50.0f, ds.flowRate[0] = 0.02f;
        calc();
        ASSERT_TRUE(flags.modelComputed) << model << code;
        for (int i = 0; i < 6; ++i) {
          EXPECT_TRUE(std::isfinite(ds.calcDrawdown[i]) && ds.calcDrawdown[i] > 0.0f)
              << model << " " << code << " spline " << spline << " point " << i;
        }
        if (!spline && code[0] != 'V' && code[3] != 'R') {
          EXPECT_EQ(ds.calcDrawdown[1], 1.0e-20f) << model << code;
          EXPECT_EQ(ds.calcDrawdown[3], 1.0e-20f) << model << code;
          EXPECT_GT(ds.calcDrawdown[2], 1.0e-10f) << model << code;
        }
      }
    }
  }
}

TEST_F(CalcTheis, DataSetWithoutObservationsCompletes) {
  for (const char* model : {"TH35", "HT60", "HT64", "NU75"}) {
    for (const char* code : {"FCON", "VCOR"}) {
      siTest(code, model);
      ds.nPoints = ds.nPointsTotal = 0;
      ds.fitErrorPercent = 3.0f;
      calc();
      EXPECT_TRUE(flags.modelComputed) << model << code;
      EXPECT_EQ(ds.fitErrorPercent, 3.0f) << model << code;
      EXPECT_LE(table.nSpline, 100);
    }
  }
}

TEST_F(CalcTheis, DegenerateParametersStayFinite) {
  struct Case {
    const char* what;
    float S, T, rate, radius;
  };
  const Case cases[] = {
      {"zero storage", 0.0f, 1.0e-3f, 0.01f, 10.0f},
      {"zero transmissivity", 1.0e-4f, 0.0f, 0.01f, 10.0f},
      {"zero rate", 1.0e-4f, 1.0e-3f, 0.0f, 10.0f},
      {"zero radius", 1.0e-4f, 1.0e-3f, 0.01f, 0.0f},
      {"huge u", 1.0f, 1.0e-9f, 0.01f, 1000.0f},
      {"tiny u", 1.0e-12f, 1.0e3f, 0.01f, 0.01f},
  };
  for (const char* model : {"TH35", "HT60", "HT64", "NU75"}) {
    for (const Case& c : cases) {
      siTest("FCON", model, 8);
      ds.model.param[0] = c.S;
      ds.model.param[1] = c.T;
      ds.model.param[2] = 0.1f;
      ds.model.param[3] = 1.0f;
      ds.testRate = c.rate;
      ds.obsRadius = c.radius;
      calc();
      ASSERT_TRUE(flags.modelComputed) << model << " " << c.what;
      for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(std::isfinite(ds.calcDrawdown[i]) && ds.calcDrawdown[i] > 0.0f)
            << model << " " << c.what << " point " << i;
      }
    }
  }
}

TEST_F(CalcTheis, ProgressMessageIsRemovedAfterTheCalculation) {
  siTest("FCON", "TH35");
  console->writeText(12, 30, "abcdefghijklmnopqrst");
  calc();
  EXPECT_EQ(console->readText(12, 30, 20), "abcdefghijklmnopqrst");
}

TEST_F(CalcTheis, CtrlKStopsAndLeavesTheMessage) {
  siTest("FCON", "TH35");
  for (float& c : ds.calcDrawdown) c = -1.0f;
  ds.fitError = 7.0f;
  armWithCtrlKWaiting();
  calc();
  EXPECT_FALSE(flags.modelComputed);
  EXPECT_EQ(ds.fitError, 7.0f);
  EXPECT_EQ(console->readText(12, 36, 7), "WORKING");
  EXPECT_EQ(console->grid().cells[12][36].attr, console->color(3) + 128);
  // Stopped in the model table, before any observation.
  EXPECT_EQ(ds.calcDrawdown[0], -1.0f);
  EXPECT_EQ(table.nSpline, 0);
}

TEST_F(CalcTheis, InterpretationScreenShowsItsOwnLine) {
  siTest("FCON", "TH35");
  flags.equivRequested = true;
  armWithCtrlKWaiting();
  int pen = 0;
  flags.modelComputed = false;
  screen->calculationPen = [&pen](int colour) { pen = colour; };
  ForwardContext ctx = context();
  CALC(ctx);
  EXPECT_EQ(pen, 11);
  EXPECT_EQ(console->readText(22, 9, 30), "CALCULATING -<ctrl-K> to ABORT");
  console->LKILL(-1);
  calc();
  EXPECT_TRUE(flags.modelComputed);
  EXPECT_EQ(console->readText(22, 9, 30), std::string(30, ' '));
}

TEST(SortAndRange, SortCarriesCompanionsAndIsStable) {
  float x[] = {3, 1, 2, 1, 5};
  float y[] = {30, 10, 20, 11, 50};
  float z[] = {-3, -1, -2, -11, -5};
  std::uint8_t m[] = {3, 1, 2, 4, 5};
  SORTL(x, y, z, m, 5, true);
  EXPECT_EQ(std::vector<float>(x, x + 5), (std::vector<float>{1, 1, 2, 3, 5}));
  EXPECT_EQ(std::vector<float>(y, y + 5), (std::vector<float>{10, 11, 20, 30, 50}));
  EXPECT_EQ(std::vector<float>(z, z + 5), (std::vector<float>{-1, -11, -2, -3, -5}));
  EXPECT_EQ(std::vector<int>(m, m + 5), (std::vector<int>{1, 4, 2, 3, 5}));
  float a[] = {2, 1}, b[] = {20, 10}, untouched[] = {7, 8};
  SORTL(a, b, untouched, nullptr, 2, false);
  EXPECT_EQ(b[0], 10);
  EXPECT_EQ(untouched[0], 7);
}

TEST(SortAndRange, RangeSkipsNoneValues) {
  const float x[] = {5.0f, 1.0e20f, -3.0f, -2.5e7f, 2.0e7f};
  float lo = 1.0e30f, hi = -1.0e30f;
  FINDNX(x, 5, lo, hi);
  EXPECT_EQ(lo, -3.0f);
  EXPECT_EQ(hi, 2.0e7f);
}

}  // namespace
}  // namespace veldo::testing
