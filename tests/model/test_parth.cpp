// Partial penetration (HT64): the published values and the special geometries.
#include <gtest/gtest.h>

#include <cmath>

#include "model/LeakyWell.h"
#include "model/PartialPenetration.h"

namespace veldo {
namespace {

PenetrationGeometry geometry(float d, float l, float dObs, float lObs, float aniso = 0.05f,
                             float leak = 0.1f) {
  PenetrationGeometry g;
  g.leakBeta = leak;
  g.rAnisoOverB = aniso;
  g.pumpTopRel = d;
  g.pumpBottomRel = l;
  g.obsTopRel = dObs;
  g.obsBottomRel = lObs;
  return g;
}

TEST(Parth, PublishedValues) {
  EXPECT_NEAR(PARTH(0.01f, geometry(0, 0.5f, 0, 0.5f), 0.001f), 6.7756f, 0.00005f);
  EXPECT_NEAR(PARTH(0.01f, geometry(0, 0.5f, 0.75f, 0.75f), 0.001f), 0.45262f, 0.000005f);
  EXPECT_NEAR(PARTH(0.01f, geometry(0, 1, 0, 1), 0.001f), 3.81501f, 0.000005f);
}

TEST(Parth, FullyPenetratingOrPointScreensGiveTheLeakyValue) {
  EXPECT_EQ(PARTH(0.01f, geometry(0, 1, 0, 1), 0.001f), WL(0.01f, 0.05f));
  EXPECT_EQ(PARTH(0.2f, geometry(0.3f, 0.3f, 0.6f, 0.6f), 0.001f), WL(0.2f, 0.05f));
}

TEST(Parth, NoAnisotropyTermUsesOneLeakyValue) {
  // With rAnisoOverB = 0 every mode has W(u, r/B): the series is a Fourier sum of the screens.
  const float v = PARTH(0.05f, geometry(0, 0.5f, 0.25f, 0.25f, 0.0f), 0.001f);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_GT(v, WL(0.05f, 0.05f));  // a piezometer beside the screen sees more than the average
}

TEST(Parth, PiezometerAtAModeNodeSkipsIt) {
  // z = 0.5: cos(n pi / 2) vanishes for every odd n; the even modes alone make the value.
  const float v = PARTH(0.01f, geometry(0, 0.25f, 0.5f, 0.5f), 0.001f);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_GT(v, 0.0f);
}

TEST(Parth, ZeroLengthPumpingScreenHasNoValue) {
  EXPECT_EQ(PARTH(0.01f, geometry(0.4f, 0.4f, 0, 1), 0.001f), 0.0f);
}

TEST(Parth, AbortReturnsTheFullyPenetratingValue) {
  auto stop = [] { return true; };
  EXPECT_EQ(PARTH(0.01f, geometry(0, 0.5f, 0, 0.5f), 0.001f, AbortPoll(stop)),
            WL(0.01f, 0.05f, AbortPoll(stop)));
}

// The series as the algorithm states it, every mode up to the last one unless the
// relative test ends it: what PARTH's early ends must reproduce bit for bit.
float plainParth(float u, const PenetrationGeometry& geo, float seriesTol) {
  const double kPi = 3.14159265358979323846;
  const float leak = geo.leakBeta;
  const float w0 = WL(u, leak / 2.0f);
  const double d = geo.pumpTopRel, l = geo.pumpBottomRel, dObs = geo.obsTopRel,
               lObs = geo.obsBottomRel;
  if (geo.obsTopRel == geo.obsBottomRel && geo.pumpTopRel == geo.pumpBottomRel) return w0;
  if (lObs == 1.0 && dObs == 0.0 && l == 1.0 && d == 0.0) return w0;
  const bool piezometer = geo.obsTopRel == geo.obsBottomRel;
  const double p = piezometer ? kPi * (l - d) / 2.0 : kPi * kPi * (l - d) * (lObs - dObs) / 2.0;
  const double tol = std::fmax(seriesTol * 0.01 * p, 1.0e-20);
  const double aniso = geo.rAnisoOverB;
  double sum = 0.0;
  double betaPrev = std::sqrt((kPi * aniso) * (kPi * aniso) + static_cast<double>(leak) * leak);
  float w = WL(u, static_cast<float>(betaPrev / 2.0));
  for (int n = 1; n <= 10001; ++n) {
    const double npi = n * kPi;
    const double a = std::sin(npi * l) - std::sin(npi * d);
    if (std::fabs(a) < 1.0e-5) continue;
    const double c =
        piezometer ? std::cos(npi * dObs) : std::sin(npi * lObs) - std::sin(npi * dObs);
    const double g = piezometer ? 1.0 / n : 1.0 / (static_cast<double>(n) * n);
    if (std::fabs(c) < 1.0e-5) continue;
    if (aniso != 0.0) {
      const double betaN =
          std::sqrt((npi * aniso) * (npi * aniso) + static_cast<double>(leak) * leak);
      if (std::fabs(betaN - betaPrev) / betaPrev > seriesTol) {
        w = WL(u, static_cast<float>(betaN / 2.0));
        betaPrev = betaN;
      }
    }
    sum += a * c * g * w;
    if (std::fabs(g * w / sum) < tol) break;
  }
  const double v = w0 + sum / p;
  return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

TEST(Parth, EarlyEndsGiveTheValuesOfTheFullSeries) {
  // Screens whose every mode vanishes (exactly, or by leaky values that underflow while
  // the sum is still 0), screens near such a placement, and ordinary ones.
  const struct {
    float d, l, dObs, lObs;
  } screens[] = {
      {0, 0.5f, 0.5f, 0.5f},                    // pumping the upper half, piezometer at mid-depth
      {0, 0.5f, 0.25f, 0.75f},                  // observation screen symmetric about mid-depth
      {0, 25.0f / 50, 20.0f / 50, 30.0f / 50},  // the same, as depths in metres over 50 m
      {0.25f, 0.75f, 0.5f, 0.5f},  // a mid-depth pumping screen and piezometer: not all vanish
      {0, 0.5f, 0.2f, 0.6f},       // ordinary
      {0, 0.25f, 0.5f, 0.5f},      // odd modes vanish, even ones not
      {0.5f, 0.5f, 0, 1},          // zero-length pumping screen below the top: no value
      {0, 1, 0.3f, 0.3f},          // fully penetrating well, piezometer
  };
  for (const auto& sc : screens) {
    for (float aniso : {0.0f, 0.05f, 0.3f, 2.0f}) {
      const PenetrationGeometry g = geometry(sc.d, sc.l, sc.dObs, sc.lObs, aniso, 0.3f);
      for (float u : {1.0e-5f, 0.01f, 0.5f, 3.0f}) {
        EXPECT_EQ(PARTH(u, g, 0.001f), plainParth(u, g, 0.001f))
            << sc.d << " " << sc.l << " " << sc.dObs << " " << sc.lObs << " aniso " << aniso
            << " u " << u;
      }
    }
  }
}

TEST(LeakyWell, ZeroBeyondHoldsForLargerB) {
  for (float u : {1.0e-4f, 0.3f, 1.0f, 20.0f}) {
    bool seen = false;
    for (float b = 0.01f; b < 2000.0f; b *= 1.01f) {
      if (WLZeroBeyond(u, b)) seen = true;
      if (seen) {
        ASSERT_EQ(WL(u, b), 0.0f) << u << " " << b;
      }
    }
    EXPECT_TRUE(seen) << u;
  }
  EXPECT_FALSE(WLZeroBeyond(0.01f, 1.0f));
}

}  // namespace
}  // namespace veldo
