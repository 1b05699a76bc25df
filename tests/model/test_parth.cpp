// Partial penetration (HT64): the published values and the special geometries.
#include <gtest/gtest.h>

#include <cmath>

#include "model/LeakyWell.h"
#include "model/PartialPenetration.h"

namespace veldo {
namespace {

PenetrationGeometry geometry(float d, float l, float dObs, float lObs, float aniso = 0.05f, float leak = 0.1f) {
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
  EXPECT_EQ(PARTH(0.01f, geometry(0, 0.5f, 0, 0.5f), 0.001f, AbortPoll(stop)), WL(0.01f, 0.05f, AbortPoll(stop)));
}

}  // namespace
}  // namespace veldo
