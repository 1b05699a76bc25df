// Accuracy of the model functions over wide grids, against values computed here by slow,
// careful quadrature (long double, 20-point Gauss-Legendre panels) that shares nothing with
// the functions' own methods. The bounds are a little above the errors found; they move
// only when the method changes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "model/Hantush.h"
#include "model/LeakyWell.h"
#include "model/Neuman.h"
#include "model/PartialPenetration.h"
#include "model/WellFunction.h"
#include "reference_model.h"

namespace veldo {
namespace {

using namespace reference;

struct Worst {
  double rel = 0, abs = 0;
  // scale: the size the error is measured against (the reference itself by default)
  void add(double got, LD ref, double scale = 0) {
    const double e = std::fabs(got - static_cast<double>(ref));
    if (scale == 0) scale = std::fabs(static_cast<double>(ref));
    abs = std::fmax(abs, e);
    rel = std::fmax(rel, e / scale);
    if (std::getenv("VELDO_ACCURACY_TRACE"))
      std::printf("    got %.9g ref %.12Lg rel %.2e\n", got, ref, e / scale);
  }
  void report(const char* name) const {
    std::printf("  accuracy %-28s max rel %.2e  max abs %.2e\n", name, rel, abs);
  }
};

std::vector<double> decades(double from, double to, int perDecade) {
  std::vector<double> v;
  for (double e = std::log10(from); e <= std::log10(to) + 1e-9; e += 1.0 / perDecade)
    v.push_back(std::pow(10.0, e));
  return v;
}

TEST(ModelAccuracy, Wellf) {
  Worst small, large;
  for (double u : decades(1e-12, 1.0, 4)) small.add(WELLF(u), refE1(u));
  for (double u : decades(1.0, 700.0, 8)) large.add(WELLF(u), refE1(u));
  small.report("WELLF u <= 1 (series)");
  large.report("WELLF u > 1 (fraction)");
  EXPECT_LT(small.rel, 1e-14);
  EXPECT_LT(large.rel, 1e-14);
}

TEST(ModelAccuracy, LeakyWell) {
  Worst w, wTheis;
  for (double b : {0.0, 0.001, 0.01, 0.05, 0.2, 0.5, 1.0, 2.0}) {
    for (double u : decades(1e-6, 10.0, 3)) {
      const LD ref = refLeaky(u, b);
      if (ref < 1e-12L) continue;  // below single precision's interest
      (b == 0.0 ? wTheis : w).add(WL(static_cast<float>(u), static_cast<float>(b)), ref);
    }
  }
  wTheis.report("WL b = 0");
  w.report("WL b > 0");
  EXPECT_LT(wTheis.abs, 5e-6);
  EXPECT_LT(w.abs, 5e-6);
}

TEST(ModelAccuracy, Hantush) {
  Worst w;
  for (double beta : {1e-3, 0.01, 0.1, 0.5, 1.0, 2.0, 5.0}) {
    for (double u : decades(1e-5, 5.0, 3)) {
      const float uf = static_cast<float>(u);
      if (beta * beta * uf / 10 > 10) continue;  // the shortcut, not an integral
      const LD ref = refHantush(uf, static_cast<float>(beta));
      if (std::getenv("VELDO_ACCURACY_TRACE")) std::printf("  u %g beta %g\n", u, beta);
      w.add(HNTUSH(uf, HantushInputs{static_cast<float>(beta), 0.5f}), ref);
    }
  }
  w.report("HNTUSH division 0.5");
  // The six-point rule on the last interval [u, 2u] meets the 1/sqrt(y - u) behaviour of
  // the erfc factor near y = u; for beta of 0.01 to 0.1 that costs up to 1.4e-3.
  EXPECT_LT(w.rel, 1.6e-3);
  EXPECT_LT(w.abs, 3e-3);
}

TEST(ModelAccuracy, PartialPenetration) {
  struct Geo {
    float d, l, dObs, lObs;
  };
  const Geo geos[] = {
      {0, 0.5f, 0, 0.5f}, {0, 0.5f, 0.75f, 0.75f}, {0.2f, 0.6f, 0.1f, 0.3f}, {0.5f, 1, 0.1f, 0.1f}};
  Worst w;
  for (const Geo& s : geos) {
    for (float aniso : {0.05f, 0.5f}) {
      for (float leak : {0.02f, 0.5f}) {
        for (double u : {1e-4, 1e-2, 0.3, 3.0}) {
          PenetrationGeometry g;
          g.leakBeta = leak;
          g.rAnisoOverB = aniso;
          g.pumpTopRel = s.d;
          g.pumpBottomRel = s.l;
          g.obsTopRel = s.dObs;
          g.obsBottomRel = s.lObs;
          const LD ref = refPartial(static_cast<float>(u), g);
          if (std::getenv("VELDO_ACCURACY_TRACE"))
            std::printf("  geo %g %g %g %g aniso %g leak %g u %g\n", s.d, s.l, s.dObs, s.lObs,
                        aniso, leak, u);
          // measured against the fully penetrating value where the partial-penetration sum
          // cancels it (a piezometer far from the screen)
          const LD full = refLeaky(static_cast<float>(u), leak / 2.0f);
          w.add(PARTH(static_cast<float>(u), g, 0.001f), ref,
                std::fmax(static_cast<double>(ref), static_cast<double>(full)));
        }
      }
    }
  }
  w.report("PARTH (relative to W(u, r/B))");
  EXPECT_LT(w.rel, 1e-3);
  EXPECT_LT(w.abs, 1e-4);
}

TEST(ModelAccuracy, Unconfined) {
  const UnconfinedCase cases[] = {
      {0.01, 0.1, 0, 1, 0, 1, 0},       {0.01, 0.1, 0, 1, 0.3, 0.7, 0},
      {0.01, 0.1, 0, 1, 0, 0, 0.5},     {0.01, 0.1, 0, 0.5, 0, 0.5, 0},
      {0.01, 0.1, 0.2, 0.6, 0, 0, 0.8}, {0.1, 1.0, 0, 0.5, 0.5, 1.0, 0},
  };
  const ModelHooks hooks;
  Worst early, later;
  for (const UnconfinedCase& c : cases) {
    PenetrationGeometry g;
    g.nSigma = c.sigma;
    g.nBeta = c.beta;
    g.nSqrtBeta = std::sqrt(c.beta);
    g.nPumpTop = c.d;
    g.nPumpBottom = c.l;
    g.nObsTop = c.dObs;
    g.nObsBottom = c.lObs;
    g.nPiezoDepth = c.z;
    for (double ts : {0.3, 10.0, 1.0e4}) {
      const double ref = refNeuman(static_cast<float>(ts), c);
      if (std::getenv("VELDO_ACCURACY_TRACE"))
        std::printf("  sigma %g beta %g pump %g-%g obs %g-%g z %g ts %g\n", c.sigma, c.beta, c.d,
                    c.l, c.dObs, c.lObs, c.z, ts);
      (ts < 1 ? early : later).add(XNEU75(static_cast<float>(ts), g, hooks), ref);
    }
  }
  early.report("XNEU75 ts = 0.3");
  later.report("XNEU75 ts = 10, 1e4");
  // The roots series ends at the first term below 0.001 of the sum, with terms of unequal
  // screen factors; early, where sD is small, that costs up to 1.7 % beside a partial screen.
  EXPECT_LT(early.rel, 2.5e-2);
  EXPECT_LT(later.rel, 1e-3);

  // piezometers from near the water table to near the base, fully penetrating well
  Worst depths;
  for (double z : {0.1, 0.2, 0.3, 0.6, 0.9}) {
    const UnconfinedCase c{0.01, 0.1, 0, 1, 0, 0, z};
    PenetrationGeometry g;
    g.nSigma = c.sigma;
    g.nBeta = c.beta;
    g.nSqrtBeta = std::sqrt(c.beta);
    g.nPumpBottom = 1.0;
    g.nPiezoDepth = z;
    for (double ts : {1.0, 100.0})
      depths.add(XNEU75(static_cast<float>(ts), g, hooks), refNeuman(ts, c));
  }
  depths.report("XNEU75 piezometer z 0.1-0.9");
  EXPECT_LT(depths.rel, 3e-3);
}

}  // namespace
}  // namespace veldo
