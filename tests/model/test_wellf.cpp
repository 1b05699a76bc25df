// Theis, Hantush 1960 and leaky well functions: the published values, the branches and the
// building blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Hantush.h"
#include "model/LeakyWell.h"
#include "model/WellFunction.h"

namespace veldo {
namespace {

// One single-precision step at x.
float ulp(float x) {
  return std::nextafter(std::fabs(x), std::numeric_limits<float>::infinity()) - std::fabs(x);
}

float H(float u, float beta, float division = 0.5f) {
  return HNTUSH(u, HantushInputs{beta, division});
}

TEST(Wellf, PublishedValuesWithExactArguments) {
  EXPECT_NEAR(WELLF(1.0), 0.219383934395520, 1e-15);
  EXPECT_NEAR(WELLF(0.01), 4.03792957653811, 1e-14);
  EXPECT_NEAR(WELLF(1.0e-6), 13.2382958930625, 1e-13);
  // The single-precision 0.01 is 0.0099999998 and gives its own value.
  EXPECT_NEAR(WELLF(0.01f), 4.0379296, 5e-8);
}

TEST(Wellf, LargeArgumentsKeepFullPrecision) {
  // E1(u) values (Abramowitz & Stegun 5.1, and e^u u E1(u) tables), where the power series
  // would have lost every digit.
  EXPECT_NEAR(WELLF(2.0) / 0.04890051070806112, 1.0, 1e-14);
  EXPECT_NEAR(WELLF(10.0) / 4.156968929685324e-06, 1.0, 1e-13);
  EXPECT_NEAR(WELLF(20.0) / 9.835525290649886e-11, 1.0, 1e-13);
  EXPECT_NEAR(WELLF(100.0) * std::exp(100.0) * 100.0, 0.9901942286733019, 1e-14);
  // Continuous where the method changes.
  EXPECT_NEAR(WELLF(std::nextafter(1.0, 2.0)), WELLF(1.0), 1e-14);
  EXPECT_EQ(WELLF(800.0), 0.0);  // below the double range: no value
}

// The power series summed to its stopping ratio of 1e-30, term by term.
double fullSeries(double u) {
  double w = -(std::log(u) - (-0.5772156649015329));
  double term = -1.0;
  for (int n = 1; n <= 1000; ++n) {
    term = -term * u / n;
    const double element = term / n;
    w += element;
    if (std::fabs(element / w) <= 1.0e-30) break;
  }
  return w;
}

TEST(Wellf, SeriesEndsWhereNoTermCanChangeTheSum) {
  // WELLF stops once the terms fall below the last digit of W; every value must be the
  // one the sum down to 1e-30 gives, bit for bit.
  for (double u = 1.0e-30; u <= 1.0; u *= 1.003) ASSERT_EQ(WELLF(u), fullSeries(u)) << u;
  for (int k = 0; k < 20000; ++k) {
    const double u = 1.0 - k * 2.5e-5;  // near 1, where the most terms are needed
    ASSERT_EQ(WELLF(u), fullSeries(u)) << u;
  }
  EXPECT_EQ(WELLF(1.0), fullSeries(1.0));
}

TEST(Erfc, EndsAndTable) {
  EXPECT_NEAR(ERFC(0.0f), 1.0f, 1e-7);
  EXPECT_EQ(ERFC(9.5f), 0.0f);
  for (float x : {0.1f, 0.5f, 1.0f, 2.0f, 3.5f})
    EXPECT_NEAR(ERFC(x), std::erfc(x), 3e-7) << x;  // 1.5e-7 and the rounding
}

TEST(Glpqad, ExactForPolynomialsAndReversedInterval) {
  auto p = [](double x) { return 11 * std::pow(x, 10) - 3 * x * x + 1; };  // degree 10 < 12
  EXPECT_NEAR(GLPQAD(0.0f, 1.0f, p), 1.0 - 1.0 + 1.0, 2e-9);
  EXPECT_NEAR(GLPQAD(1.0f, 0.0f, p), -1.0, 2e-9);
}

TEST(Hantush, PublishedValues) {
  EXPECT_NEAR(H(0.01f, 0.1f), 2.84428f, 0.000005f + ulp(2.84428f));
  EXPECT_NEAR(H(0.01f, 1.0f), 1.11217f, 0.000005f);
  EXPECT_NEAR(H(0.1f, 0.5f), 0.694682f, 0.0000005f);
  EXPECT_NEAR(H(1.0f, 2.0f), 0.00992751f, 0.000000005f);
}

TEST(Hantush, SmallBetaIsTheis) {
  for (float u : {1.0e-5f, 0.01f, 0.3f, 4.0f, 30.0f}) {
    EXPECT_EQ(H(u, 0.0f), static_cast<float>(WELLF(u))) << u;
    EXPECT_EQ(H(u, 9.9e-5f), static_cast<float>(WELLF(u))) << u;
  }
  // A stored 1.0e-4 is not below 1.0e-4: it integrates, and lands below Theis by about
  // 4 beta / sqrt(pi u), the first term of H in beta.
  const float atLimit = H(0.01f, 1.0e-4f);
  const double firstOrder = 4 * 1.0e-4 / std::sqrt(3.14159265 * 0.01);
  EXPECT_NEAR(WELLF(0.01f) - atLimit, firstOrder, 0.1 * firstOrder);
}

TEST(Hantush, LargeArgumentShortcut) {
  // beta^2 u / 10 = 12 > 10
  EXPECT_FLOAT_EQ(H(0.3f, 20.0f), std::pow(20.0f * 20.0f * 0.3f / 10.0f, -5.0f));
  EXPECT_FLOAT_EQ(H(12.0f, 0.5f), std::pow(12.0f, -5.0f));
}

TEST(Hantush, DivisionFactorOneOrMoreGivesZero) {
  EXPECT_EQ(H(0.01f, 0.1f, 1.0f), 0.0f);
  EXPECT_EQ(H(0.01f, 0.1f, 100.0f), 0.0f);
  // Other intervals change the value only within the quadrature error (about 6e-5).
  EXPECT_NEAR(H(0.01f, 0.1f, 0.2f), H(0.01f, 0.1f), 3e-4);
  EXPECT_NEAR(H(0.01f, 0.1f, 0.7f), H(0.01f, 0.1f), 3e-4);
}

TEST(Hantush, AbortStopsTheIntervals) {
  int polls = 0;
  auto stop = [&] { return ++polls >= 2; };
  HNTUSH(1.0e-6f, HantushInputs{0.1f, 0.5f}, AbortPoll(stop));
  EXPECT_EQ(polls, 2);
}

TEST(LeakyWell, PublishedValues) {
  EXPECT_NEAR(WL(0.1f, 1.0f), 0.227784f, 0.0000005f);
  EXPECT_NEAR(WL(2.0f, 0.5f), 0.0444362f, 0.00000005f);
}

TEST(LeakyWell, NoLeakageIsTheis) {
  // within the error of the 12-point rule (about 4e-6 absolute)
  for (float u : {1.0e-4f, 0.05f, 0.5f, 0.99f, 1.0f, 2.0f, 6.0f})
    EXPECT_NEAR(WL(u, 0.0f), WELLF(u), 5e-6 + 2e-5 * WELLF(u)) << u;
}

TEST(LeakyWell, ContinuousWhereTheMethodChanges) {
  // across u = 1 (series + quadrature / quadrature alone)
  for (float b : {0.0f, 0.1f, 0.5f}) {
    const float below = WL(std::nextafter(1.0f, 0.0f), b), at = WL(1.0f, b);
    EXPECT_NEAR(below, at, 2e-5 * at) << b;
  }
  // across b^2/u = 1 (series / Bessel identity)
  for (float u : {0.01f, 0.25f, 0.64f}) {
    const float b = std::sqrt(u);
    const float lo = WL(u, std::nextafter(b, 0.0f)), hi = WL(u, std::nextafter(b, 1.0f));
    EXPECT_NEAR(lo, hi, 2e-5 * lo) << u;
  }
}

TEST(LeakyWell, SeriesAndBessel) {
  // integral of e^-y/y from 0.5 to 1 (no leakage) = E1(0.5) - E1(1)
  EXPECT_NEAR(SERIES(0.5, 0.0), WELLF(0.5) - WELLF(1.0), 1e-6);
  float k0 = 1.0f;
  int ier = -1;
  BESK(1.0f, 0, k0, ier);
  EXPECT_EQ(ier, 0);
  EXPECT_NEAR(k0, 0.42102444f, 3e-7);
  BESK(2.0f, 0, k0, ier);
  EXPECT_NEAR(k0, 0.11389387f, 3e-7);
  BESK(0.1f, 0, k0, ier);
  EXPECT_NEAR(k0, 2.4270690f, 3e-6);
  BESK(-1.0f, 0, k0, ier);
  EXPECT_EQ(ier, 2);
  EXPECT_EQ(k0, 0.0f);
  BESK(1.0f, -1, k0, ier);
  EXPECT_EQ(ier, 1);
  BESK(171.0f, 0, k0, ier);
  EXPECT_EQ(ier, 3);
  EXPECT_EQ(k0, 0.0f);
}

}  // namespace
}  // namespace veldo
