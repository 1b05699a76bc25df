// Unconfined model (NU75): filter weights, the Hankel transform, the root series and its
// acceleration, and the published drawdowns.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "model/HankelFilter.h"
#include "model/Neuman.h"
#include "model/WellFunction.h"
#include "reference_model.h"

namespace veldo {
namespace {

struct Lines {
  std::vector<std::string> lines;
  ModelHooks hooks() {
    ModelHooks h;
    h.printLine = [this](std::string_view s) { lines.emplace_back(s); };
    return h;
  }
};

PenetrationGeometry unconfined(double sigma, double beta, double d, double l, double dObs,
                               double lObs, double z = 0.0) {
  PenetrationGeometry g;
  g.nSigma = sigma;
  g.nBeta = beta;
  g.nSqrtBeta = std::sqrt(beta);
  g.nPumpTop = d;
  g.nPumpBottom = l;
  g.nObsTop = dObs;
  g.nObsBottom = lObs;
  g.nPiezoDepth = z;
  return g;
}

std::string weightText(int position) {
  char buf[32];
  std::snprintf(
      buf, sizeof buf, "%.7e",
      static_cast<double>(kHankelWeights[static_cast<std::size_t>(position - 1)]) * 1.0e-20);
  return buf;
}

TEST(HankelWeights, TellingRowsAfterScaling) {
  EXPECT_EQ(weightText(1), "2.1969101e-11");
  EXPECT_EQ(weightText(2), "4.1201159e-09");
  EXPECT_EQ(weightText(3), "-6.1322979e-09");
  EXPECT_EQ(weightText(141), "3.8273718e-01");
  EXPECT_EQ(weightText(142), "2.2014118e-01");
  EXPECT_EQ(weightText(283), "-1.7064872e-13");
  EXPECT_EQ(weightText(284), "-4.2129715e-16");
  EXPECT_EQ(weightText(285), "5.3667031e-15");
  EXPECT_EQ(weightText(566), "-8.2740936e-11");
}

TEST(Dhankl, KnownTransforms) {
  Lines out;
  const ModelHooks hooks = out.hooks();
  // integral of e^-l J0(l b) = 1/sqrt(1+b^2); of l e^-l^2 J1(l b)... use e^-l J1(l b) = (1 - 1/sqrt(1+b^2))/b
  auto f = [](float l) { return std::exp(-static_cast<double>(l)); };
  for (float b : {0.3f, 1.0f, 3.0f}) {
    float g = 0.0f, tol = 1.0e-6f;
    EXPECT_NEAR(DHANKL(g, f, b, tol, 0, hooks), 1.0 / std::sqrt(1.0 + b * b), 2e-6) << b;
    g = 1.0f / b;
    EXPECT_NEAR(DHANKL(g, f, b, tol, 1, hooks), (1.0 - 1.0 / std::sqrt(1.0 + b * b)) / b, 2e-6)
        << b;
  }
  EXPECT_TRUE(out.lines.empty());
}

TEST(Dhankl, StartsNearestToG) {
  // With G = 1/B the first abscissa is filter position 132: lambda B = e^0.093319.
  std::vector<float> seen;
  auto f = [&](float l) {
    seen.push_back(l);
    return std::exp(-static_cast<double>(l));
  };
  Lines out;
  float b = 2.0f, g = 0.5f, tol = 1.0e-5f;
  DHANKL(g, f, b, tol, 0, out.hooks());
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen[0] * b, 1.0978, 1e-4);
}

TEST(Dhankl, Messages) {
  Lines out;
  auto f = [](float l) { return std::exp(-static_cast<double>(l)); };
  float g = 1.0f, tol = 1.0e-5f;
  EXPECT_EQ(DHANKL(g, f, 1.0f, tol, 2, out.hooks()), 0.0f);
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_EQ(out.lines[0], "    2 HANKEL TRANSFORM NOT AVAILABLE- USE 0 OR 1");

  // zero everywhere: rescue scan finds nothing
  out.lines.clear();
  auto zero = [](float) { return 0.0; };
  g = 1.0f;
  EXPECT_EQ(DHANKL(g, zero, 1.0f, tol, 0, out.hooks()), 0.0f);
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_EQ(out.lines[0], " NO NONZERO FUNCTION VALUES WITHINFILTER RANGE (HANKL)");

  // a start off the filter, then the scan finds where the function lives
  out.lines.clear();
  g = 1.0e30f;
  const float v = DHANKL(g, f, 1.0f, tol, 0, out.hooks());
  ASSERT_GE(out.lines.size(), 1u);
  EXPECT_EQ(out.lines[0], " STARTING VALUE G =    1.00E+30 IS OFF FILTER EDGE");
  EXPECT_NEAR(v, 1.0 / std::sqrt(2.0), 1e-5);

  // tolerance raised from 1e-8 or less
  tol = 1.0e-9f;
  g = 1.0f;
  DHANKL(g, f, 1.0f, tol, 0, out.hooks());
  EXPECT_EQ(tol, 1.0e-7f);
}

TEST(Dhankl, RescueScanFindsANarrowFunction) {
  // Zero near the start and everywhere the first pass looks, non-zero far out.
  Lines out;
  auto narrow = [](float l) { return (l > 1.0e5f && l < 1.0e7f) ? 1.0e-6 : 0.0; };
  float g = 1.0f, tol = 1.0e-5f;
  const float v = DHANKL(g, narrow, 1.0f, tol, 0, out.hooks());
  EXPECT_TRUE(out.lines.empty());
  EXPECT_NE(g, 1.0f);  // the scan's abscissa
  EXPECT_TRUE(std::isfinite(v));
}

TEST(Dhankl, AbortReturnsZero) {
  Lines out;
  ModelHooks hooks = out.hooks();
  auto stop = [] { return true; };
  hooks.aborted = AbortPoll(stop);
  auto f = [](float l) { return std::exp(-static_cast<double>(l)); };
  float g = 1.0f, tol = 1.0e-5f;
  EXPECT_EQ(DHANKL(g, f, 1.0f, tol, 0, hooks), 0.0f);
}

TEST(Lshank, FirstEstimateWithTheThirdSum) {
  NeumanSeries s;
  s.nShanksTol = 1.0e-4;
  // partial sums of the alternating series for ln 2
  double sum = 0.0;
  for (int k = 1; k <= 12; ++k) {
    sum += (k % 2 ? 1.0 : -1.0) / k;
    s.nPartialSum = sum;
    s.nTermCount = static_cast<std::int16_t>(k);
    const bool done = LSHANK(s);
    if (k < 3) {
      EXPECT_FALSE(done);
      EXPECT_EQ(s.nSeriesValue, 0.0);
    }
    if (k == 3) {
      EXPECT_NEAR(s.nSeriesValue, 0.7, 1e-12);  // e(1, 0.5, 0.8333) = 0.7
    }
    if (done) {
      EXPECT_NEAR(s.nSeriesValue, std::log(2.0), 1e-5);
      return;
    }
  }
  FAIL() << "no convergence";
}

TEST(Lshank, TableNeverOverflows) {
  NeumanSeries s;
  s.nShanksTol = 0.0;
  for (int k = 1; k <= 90; ++k) {
    s.nPartialSum = k;  // diverging: never converges
    s.nTermCount = static_cast<std::int16_t>(k);
    LSHANK(s);
  }
  SUCCEED();
}

// Several Shanks steps built side by side must leave the table and give the estimates of
// the same steps made one by one, bit for bit, for every run length and start (also where
// the table has no levels yet or runs out), over sequences that converge, oscillate in
// pairs, settle exactly (vanishing differences) and diverge.
TEST(Lshank, StepsAtOnceEqualStepsOneByOne) {
  const auto sequence = [](int kind, int k) {
    switch (kind) {
      case 0:
        return (k % 2 ? 1.0 : -1.0) / k;  // ln 2
      case 1:
        return ((k / 2) % 2 ? -1.0 : 1.0) / std::pow(k, 1.5);  // + + - -
      case 2:
        return k < 20 ? std::pow(0.5, k) : 0.0;  // settles exactly
      default:
        return std::sqrt(static_cast<double>(k));  // diverges
    }
  };
  for (int kind = 0; kind < 4; ++kind) {
    std::vector<double> sums;
    double sum = 0.0;
    for (int k = 1; k <= 90; ++k) sums.push_back(sum += sequence(kind, k));
    for (int m = 1; m <= kShanksBlock; ++m) {
      for (int first = 1; first + m - 1 <= 90; ++first) {
        // The table as the steps before first left it.
        NeumanSeries one;
        one.nShanksTol = 1.0e-4;
        for (int k = 1; k < first; ++k) {
          one.nTermCount = static_cast<std::int16_t>(k);
          one.nPartialSum = sums[static_cast<std::size_t>(k - 1)];
          LSHANK(one);
        }
        NeumanSeries block = one;
        block.nTermCount = static_cast<std::int16_t>(first);
        std::vector<ShanksStep> out(static_cast<std::size_t>(m));
        LSHANKS(block,
                std::span(sums).subspan(static_cast<std::size_t>(first - 1),
                                        static_cast<std::size_t>(m)),
                out);
        EXPECT_EQ(block.nTermCount, first);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(block.nSeriesValue),
                  std::bit_cast<std::uint64_t>(one.nSeriesValue));
        for (int r = 0; r < m; ++r) {
          one.nTermCount = static_cast<std::int16_t>(first + r);
          one.nPartialSum = sums[static_cast<std::size_t>(first + r - 1)];
          const bool converged = LSHANK(one);
          const ShanksStep& got = out[static_cast<std::size_t>(r)];
          const std::string where = "kind " + std::to_string(kind) + " m " + std::to_string(m) +
                                    " step " + std::to_string(first + r);
          EXPECT_EQ(got.converged, converged) << where;
          // Compared as bits: a NaN estimate must come out the same NaN.
          EXPECT_EQ(std::bit_cast<std::uint64_t>(got.value),
                    std::bit_cast<std::uint64_t>(one.nSeriesValue))
              << where;
          EXPECT_EQ(std::bit_cast<std::uint64_t>(got.err),
                    std::bit_cast<std::uint64_t>(one.nShanksErr))
              << where;
        }
        for (std::size_t i = 0; i < one.shanksTable.size(); ++i)
          ASSERT_EQ(std::bit_cast<std::uint64_t>(block.shanksTable[i]),
                    std::bit_cast<std::uint64_t>(one.shanksTable[i]))
              << "kind " << kind << " m " << m << " first " << first << " slot " << i;
      }
    }
  }
}

TEST(Fneu75, ZeroForTinyY) {
  NeumanSeries s;
  const PenetrationGeometry g = unconfined(0.01, 0.1, 0, 1, 0, 1);
  EXPECT_EQ(FNEU75(0.001f, g, s), 0.0);
  EXPECT_EQ(FNEU75(-1.0f, g, s), 0.0);
}

TEST(Xneu75, PublishedValuesFullScreens) {
  Lines out;
  const PenetrationGeometry g = unconfined(0.01, 0.1, 0, 1, 0, 1);
  const struct {
    float ts;
    double sd, tol;
  } cases[] = {{0.1f, 0.02261, 5e-6},
               {1.0f, 0.7917, 5e-5},
               {10.0f, 1.551, 5e-4},
               {100.0f, 1.820, 5e-4},
               {1.0e4f, 5.406, 5e-4}};
  for (const auto& c : cases) EXPECT_NEAR(XNEU75(c.ts, g, out.hooks()), c.sd, c.tol) << c.ts;
  EXPECT_TRUE(out.lines.empty());
}

TEST(Xneu75, PublishedValuesMidScreen) {
  Lines out;
  const PenetrationGeometry g = unconfined(0.01, 0.1, 0, 1, 0.3, 0.7);
  EXPECT_NEAR(XNEU75(1.0f, g, out.hooks()), 0.9076, 5e-5);
  EXPECT_NEAR(XNEU75(1000.0f, g, out.hooks()), 3.212, 5e-4);
}

TEST(Xneu75, EarlyTheisLateDelayedTheis) {
  Lines out;
  const PenetrationGeometry g = unconfined(0.01, 0.1, 0, 1, 0, 1);
  for (float ts : {0.1f, 0.2f, 0.5f}) {
    const float early = XNEU75(ts, g, out.hooks());
    EXPECT_LT(early, WELLF(1.0 / (4 * ts))) << ts;
    EXPECT_GT(early, 0.8 * WELLF(1.0 / (4 * ts))) << ts;
  }
  EXPECT_NEAR(XNEU75(1.0e4f, g, out.hooks()), WELLF(1.0 / (4 * 0.01 * 1.0e4)), 0.02);
}

// A piezometer at mid-depth below a fully penetrating well: the roots series has the sign
// pattern + + - - and decays slowly for large y, where the accelerated value must not be
// taken when the partial sums contradict it.
TEST(Xneu75, MidDepthPiezometerStaysWithThePartialSums) {
  Lines out;
  const PenetrationGeometry g = unconfined(0.01, 0.1, 0, 1, 0, 0, 0.5);
  NeumanSeries s;
  PenetrationGeometry at = g;
  at.nTsBeta = 1.0 * g.nBeta;
  const double f = FNEU75(282.76f, at, s);
  const double ref = reference::refFneu(282.76f, {0.01, 0.1, 0, 1, 0, 0, 0.5}, at.nTsBeta);
  EXPECT_NEAR(f, ref, 0.02 * ref);
  float prev = 0.0f;
  for (float ts : {1.0f, 3.0f, 10.0f, 30.0f, 100.0f}) {
    const float sd = XNEU75(ts, g, out.hooks());
    EXPECT_GT(sd, 0.85f) << ts;
    EXPECT_LT(sd, 2.05f) << ts;
    EXPECT_GT(sd, prev) << ts;  // drawdown grows with time
    prev = sd;
  }
}

// A piezometer at depth 0.8 below a screen from 0.2 to 0.6: the third mode's factors
// vanish (cos(0.2 gamma) = 0), and that term must not end the series.
TEST(Xneu75, VanishingModeDoesNotEndTheSeries) {
  const reference::UnconfinedCase c{0.01, 0.1, 0.2, 0.6, 0, 0, 0.8};
  const PenetrationGeometry g = unconfined(c.sigma, c.beta, c.d, c.l, c.dObs, c.lObs, c.z);
  for (float y : {2.0f, 10.0f, 20.0f}) {
    PenetrationGeometry at = g;
    at.nTsBeta = 100 * g.nBeta;
    NeumanSeries s;
    const double ref = reference::refFneu(y, c, at.nTsBeta);
    EXPECT_NEAR(FNEU75(y, at, s), ref, 0.005 * ref + 1e-6) << y;
  }
}

// Depths are below the top for the observation point as for the pumping screen; checked
// against the transform computed by quadrature, for geometries that are not symmetric
// about mid-depth.
TEST(Xneu75, AsymmetricScreensMatchQuadrature) {
  Lines out;
  // As heights above the base these would give 2.50 and 2.00: far outside the tolerances.
  // (A piezometer within the screen's depth range takes the roots series' largest error.)
  const struct {
    reference::UnconfinedCase c;
    double tol;
  } cases[] = {{{0.01, 0.1, 0, 0.5, 0, 0.5, 0}, 1e-3}, {{0.01, 0.1, 0, 0.3, 0, 0, 0.15}, 1e-2}};
  for (const auto& [c, tol] : cases) {
    const PenetrationGeometry g = unconfined(c.sigma, c.beta, c.d, c.l, c.dObs, c.lObs, c.z);
    const double ref = reference::refNeuman(1000.0, c);
    EXPECT_NEAR(XNEU75(1000.0f, g, out.hooks()), ref, tol * ref) << c.l << " " << c.z;
  }
}

TEST(Xneu75, ObservationDepthsMeasuredFromTheTop) {
  Lines out;
  // screens in the upper half: the observation screen beside the pumping screen sees more
  // than one in the lower half
  const float upper = XNEU75(1000.0f, unconfined(0.01, 0.1, 0, 0.5, 0, 0.5), out.hooks());
  const float lower = XNEU75(1000.0f, unconfined(0.01, 0.1, 0, 0.5, 0.5, 1.0), out.hooks());
  EXPECT_NEAR(upper, 3.58, 0.005);
  EXPECT_GT(upper, lower);
  // a piezometer near the top vs near the base, same pumping screen
  const float nearTop = XNEU75(10.0f, unconfined(0.01, 0.1, 0, 0.3, 0, 0, 0.1), out.hooks());
  const float nearBase = XNEU75(10.0f, unconfined(0.01, 0.1, 0, 0.3, 0, 0, 0.9), out.hooks());
  EXPECT_GT(nearTop, nearBase);
}

TEST(Xneu75, CacheGivesTheSameValues) {
  Lines out;
  NeumanCache cache;
  const PenetrationGeometry geos[] = {
      unconfined(0.01, 0.1, 0, 1, 0, 0, 0.5), unconfined(0.01, 0.1, 0, 1, 0.3, 0.7),
      unconfined(0.2, 3.0, 0.2, 0.6, 0, 0, 0.8), unconfined(0.01, 0.1, 0, 1, 0, 0, 0.5)};
  for (const PenetrationGeometry& g : geos) {
    // twice over the times, growing and shrinking, so entries are both made and reused
    for (int pass = 0; pass < 2; ++pass)
      for (float ts : {1.0e4f, 0.1f, 3.0f, 300.0f, 0.01f, 1.0e6f}) {
        const float plain = XNEU75(ts, g, out.hooks());
        EXPECT_EQ(XNEU75(ts, g, out.hooks(), cache), plain) << ts;
      }
  }
}

TEST(Xneu75, CacheKeepsTwoGeometriesApart) {
  // An inversion step's order: a geometry, another, back to the first (kept), a third
  // (in place of the older), and so on; every value must be the plain one, bit for bit,
  // whichever kept geometry served it.
  Lines out;
  NeumanCache cache;
  // The first three share their abscissae (the same beta): entries kept for one of them
  // would be found for the others.
  const PenetrationGeometry geos[] = {
      unconfined(0.01, 0.1, 0, 0.5, 0, 0, 0.5), unconfined(0.011, 0.1, 0, 0.5, 0, 0, 0.5),
      unconfined(0.012, 0.1, 0, 0.5, 0, 0, 0.5), unconfined(0.01, 0.12, 0, 0.5, 0, 0, 0.5)};
  for (int k : {0, 1, 0, 1, 2, 0, 2, 1, 3, 1, 0, 0}) {
    const PenetrationGeometry& g = geos[k];
    for (float ts : {0.1f, 3.0f, 300.0f, 1.0e5f}) {
      const float plain = XNEU75(ts, g, out.hooks());
      ASSERT_EQ(XNEU75(ts, g, out.hooks(), cache), plain) << "geometry " << k << " ts " << ts;
    }
  }
}

TEST(Xneu75, CacheOverAModelTableGivesTheSameValues) {
  // Times rising through a table as CALC builds it, five per decade: late in the table the
  // cache hands back the series of an earlier time whose terms had all stopped changing
  // with time; every value must still be the plain one, bit for bit.
  Lines out;
  const PenetrationGeometry geos[] = {
      unconfined(0.02, 0.09, 0, 0.5, 0, 0, 0.5), unconfined(0.02, 0.09, 0, 0.5, 0.2, 0.6),
      unconfined(0.5, 0.01, 0.1, 0.4, 0.6, 0.9), unconfined(0.001, 2.0, 0, 1, 0, 0, 0.3)};
  for (const PenetrationGeometry& g : geos) {
    NeumanCache cache;
    for (int k = 0; k <= 35; ++k) {
      const float ts = 0.01f * std::pow(10.0f, k / 5.0f);
      const float plain = XNEU75(ts, g, out.hooks());
      ASSERT_EQ(XNEU75(ts, g, out.hooks(), cache), plain)
          << ts << " sigma " << g.nSigma << " beta " << g.nBeta;
    }
    // and back down again, where nothing kept for late times may be used
    for (float ts : {3.0f, 0.2f})
      EXPECT_EQ(XNEU75(ts, g, out.hooks(), cache), XNEU75(ts, g, out.hooks())) << ts;
  }
}

TEST(Xneu75, AbortIsQuick) {
  Lines out;
  ModelHooks hooks = out.hooks();
  int polls = 0;
  auto stop = [&] { return ++polls > 10; };
  hooks.aborted = AbortPoll(stop);
  XNEU75(10.0f, unconfined(0.01, 0.1, 0, 1, 0, 0, 0.5), hooks);
  EXPECT_LE(polls, 12);
}

}  // namespace
}  // namespace veldo
