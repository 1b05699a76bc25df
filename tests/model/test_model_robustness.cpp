// No argument makes a model function crash, hang or return a value that is not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Hantush.h"
#include "model/LeakyWell.h"
#include "model/Neuman.h"
#include "model/PartialPenetration.h"
#include "model/Spline.h"
#include "model/WellFunction.h"

namespace veldo {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The list mixes both signed zeros, values below the smallest normal float (1.0e-45f, 1.0e-38f), a
// close pair on either side of 10, a value near the float maximum, both infinities and NaN. Three
// of the tests below run through it.
const float kArgs[] = {0.0f,  -0.0f,  -1.0f, 1.0e-45f, 1.0e-38f, 1.0e-20f, 1.0e-7f, 0.5f,  1.0f,
                       9.99f, 10.01f, 80.0f, 200.0f,   1.0e10f,  3.0e38f,  kInf,    -kInf, kNaN};

TEST(ModelRobustness, Wellf) {
  for (float u : kArgs) {
    const double w = WELLF(u);
    EXPECT_TRUE(std::isfinite(w)) << u;
    // This holds for negative and NaN arguments too: a NaN result would fail the comparison as
    // well as the check above.
    EXPECT_GE(w, 0.0) << u;
  }
  // 1.0e-300 fits only in a double; as a float it would become 0, so it cannot stand in kArgs.
  EXPECT_TRUE(std::isfinite(WELLF(1.0e-300)));
  EXPECT_EQ(WELLF(0.0), 0.0);  // no value (W(0) is infinite); the caller replaces it
}

// Each beta meets each division factor and each u, since a bad factor may matter only with certain
// arguments. The factor sets how the integration range is divided: 0.5 gives a last interval of
// [u, 2u], while 1 would not shrink it at all. A loop that never ends shows as a test that does
// not finish, not as a failed expectation. Squaring a beta of 1.0e20 also exceeds the float range.
TEST(ModelRobustness, Hantush) {
  for (float beta : {0.0f, -1.0f, 1.0e-4f, 0.01f, 1.0f, 100.0f, 1.0e20f, kInf, kNaN})
    for (float division : {0.5f, 0.0f, -1.0f, 1.0e-6f, 0.999f, 1.0f, 100.0f, kInf, kNaN})
      for (float u : kArgs)
        EXPECT_TRUE(std::isfinite(HNTUSH(u, HantushInputs{beta, division})))
            << u << " " << beta << " " << division;
}

TEST(ModelRobustness, LeakyWell) {
  for (float b : {0.0f, -0.5f, 1.0e-20f, 0.3f, 5.0f, 84.0f, 86.0f, 1.0e10f, kInf, kNaN})
    for (float u : kArgs) EXPECT_TRUE(std::isfinite(WL(u, b))) << u << " " << b;
}

TEST(ModelRobustness, PartialPenetration) {
  struct Screens {
    float d, l, dObs, lObs;
  };
  // Rows with d equal to l have a pumped screen of zero length, so dividing by l - d would divide
  // by zero. Rows with dObs equal to lObs observe at a point.
  const Screens screens[] = {
      {0, 1, 0, 1}, {0, 0.5f, 0.2f, 0.2f}, {0.5f, 0.5f, 0, 1},      {0.5f, 0.5f, 0.2f, 0.2f},
      {0, 0, 0, 1}, {1, 1, 0, 0},          {0.2f, 0.9f, 0.9f, 0.9f}};
  for (const Screens& s : screens)
    for (float aniso : {0.0f, 1.0e-6f, 0.05f, 5.0f, 1.0e6f})
      for (float leak : {0.0f, 0.1f, 10.0f, 1.0e6f})
        for (float u : {0.0f, -1.0f, 1.0e-30f, 1.0e-4f, 0.3f, 30.0f, 1.0e30f, kNaN}) {
          PenetrationGeometry g;
          g.leakBeta = leak;
          g.rAnisoOverB = aniso;
          g.pumpTopRel = s.d;
          g.pumpBottomRel = s.l;
          g.obsTopRel = s.dObs;
          g.obsBottomRel = s.lObs;
          EXPECT_TRUE(std::isfinite(PARTH(u, g, 0.001f)))
              << u << " " << aniso << " " << leak << " " << s.d << s.l;
        }
}

TEST(ModelRobustness, Unconfined) {
  struct Screens {
    double d, l, dObs, lObs, z;
  };
  // Where dObs and lObs are both 0, z gives the piezometer depth, tried here at both ends, 0 and
  // 1, and at 0.8.
  const Screens screens[] = {{0, 1, 0, 1, 0},      {0, 1, 0, 0, 0},     {0, 1, 0, 0, 1},
                             {0, 0, 0, 1, 0},      {0.4, 0.4, 0, 1, 0}, {0, 0.5, 0.3, 0.3, 0},
                             {0.2, 0.6, 0, 0, 0.8}};
  const ModelHooks hooks;
  for (const Screens& s : screens)
    for (double sigma : {1.0e-9, 1.0e-2, 1.0e9})
      for (double beta : {1.0e-12, 0.1, 1.0e4, 0.0})
        for (float ts : {0.0f, -1.0f, 1.0e-30f, 1.0e-3f, 10.0f, 1.0e8f, 1.0e30f}) {
          PenetrationGeometry g;
          g.nSigma = sigma;
          g.nBeta = beta;
          // nSqrtBeta has to be kept in step with nBeta by whoever fills the geometry; a beta of 0
          // makes both zero.
          g.nSqrtBeta = std::sqrt(beta);
          g.nPumpTop = s.d;
          g.nPumpBottom = s.l;
          g.nObsTop = s.dObs;
          g.nObsBottom = s.lObs;
          g.nPiezoDepth = s.z;
          EXPECT_TRUE(std::isfinite(XNEU75(ts, g, hooks)))
              << ts << " " << sigma << " " << beta << " " << s.d << s.l;
        }
}

TEST(ModelRobustness, SplineWithoutKnots) {
  ModelTable t;
  EXPECT_EQ(SPLINU(1.0f, t), 0.0f);
  // A negative count must read as no knots, and SPLINP must return without changing it.
  t.nSpline = -5;
  EXPECT_EQ(SPLINU(1.0f, t), 0.0f);
  SPLINP(t);
  EXPECT_EQ(t.nSpline, -5);
}

}  // namespace
}  // namespace veldo
