#include "model/PartialPenetration.h"

#include <cmath>
#include <cstdint>
#include <numeric>

#include "model/LeakyWell.h"

namespace veldo {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxModes = 10000;

// Screens placed symmetrically to each other's modes (a pumping screen over the upper half
// and a piezometer at mid-depth, say) make every mode's term vanish: each n has
// sin(n pi l) = sin(n pi d) or a zero observation factor, and the series would run all its
// modes without adding one. That is decided here exactly, in integers, before the loop.
// The screen depths are single-precision numbers, so each is an integer multiple of
// 2^-30 (every float from 2^-7 up is; others are not handled here and take the loop). With
// X = x 2^30 and M = 2^30:
//   sin(n pi x) - sin(n pi y) = 2 cos(n pi (x + y)/2) sin(n pi (x - y)/2) is zero exactly
//   when n (X + Y) = M or n (X - Y) = 0 (mod 2M); cos(n pi z) when 2 n Z = M (mod 2M).
// Each condition repeats in n with a period that divides 2M, so the modes up to the
// period (or up to the last mode, if fewer) decide them all. Where a factor is zero
// exactly, its computed value is below 1e-10 for every mode up to the last (the rounding
// of n pi and of the sines), far under the loop's 1e-5: the loop would skip every mode.
class VanishingModes {
 public:
  static constexpr std::int64_t kM = std::int64_t{1} << 30;

  // False when x is not a multiple of 2^-30 in a range the integers hold.
  static bool scaled(double x, std::int64_t& out) {
    if (!(std::fabs(x) <= 4.0)) return false;
    const double v = x * static_cast<double>(kM);
    if (v != std::floor(v)) return false;
    out = static_cast<std::int64_t>(v);
    return true;
  }

  // Every mode n = 1..nModes has a zero pumping or observation factor.
  static bool all(double d, double l, bool piezometer, double dObs, double lObs, int nModes) {
    std::int64_t D, L, Do, Lo;
    if (!scaled(d, D) || !scaled(l, L) || !scaled(dObs, Do) || !scaled(lObs, Lo)) return false;
    struct Cond {
      std::int64_t a, b;  // n a = b (mod 2M)
    };
    Cond conds[4] = {};
    int nc = 0;
    conds[nc++] = {L + D, kM};
    conds[nc++] = {L - D, 0};
    if (piezometer) {
      conds[nc++] = {2 * Do, kM};
    } else {
      conds[nc++] = {Lo + Do, kM};
      conds[nc++] = {Lo - Do, 0};
    }
    auto holds = [](const Cond& c, std::int64_t n) { return (n * c.a - c.b) % (2 * kM) == 0; };
    auto vanishes = [&](std::int64_t n) {
      const bool pumpZero = holds(conds[0], n) || holds(conds[1], n);
      const bool obsZero =
          piezometer ? holds(conds[2], n) : holds(conds[2], n) || holds(conds[3], n);
      return pumpZero || obsZero;
    };
    // Ordinary screens fail at once, at the first modes; the period is worked out only
    // for screens that pass those.
    constexpr std::int64_t kFirst = 16;
    for (std::int64_t n = 1; n <= std::min<std::int64_t>(kFirst, nModes); ++n)
      if (!vanishes(n)) return false;
    std::int64_t g = 2 * kM;
    for (int i = 0; i < nc; ++i) g = std::gcd(g, conds[i].a);
    const std::int64_t last = std::min<std::int64_t>(2 * kM / g, nModes);
    for (std::int64_t n = kFirst + 1; n <= last; ++n)
      if (!vanishes(n)) return false;
    return true;
  }
};

}  // namespace

float PARTH(float u, const PenetrationGeometry& geo, float seriesTol, const AbortPoll& aborted) {
  const float leak = geo.leakBeta;
  const float w0 = WL(u, leak / 2.0f, aborted);
  const double d = geo.pumpTopRel, l = geo.pumpBottomRel;
  const double dObs = geo.obsTopRel, lObs = geo.obsBottomRel;
  if (geo.obsTopRel == geo.obsBottomRel && geo.pumpTopRel == geo.pumpBottomRel) return w0;
  if (geo.obsBottomRel == 1.0f && geo.obsTopRel == 0.0f && geo.pumpBottomRel == 1.0f &&
      geo.pumpTopRel == 0.0f)
    return w0;

  const bool piezometer = geo.obsTopRel == geo.obsBottomRel;
  const double p = piezometer ? kPi * (l - d) / 2.0 : kPi * kPi * (l - d) * (lObs - dObs) / 2.0;
  double tol = seriesTol * 0.01 * p;
  if (tol < 1.0e-20) tol = 1.0e-20;

  if (VanishingModes::all(d, l, piezometer, dObs, lObs, kMaxModes + 1)) {
    // No mode adds a term: the sum stays 0, as after the full loop.
    const double v = w0 + 0.0 / p;
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
  }

  const double aniso = geo.rAnisoOverB;
  double sum = 0.0;
  double betaPrev = std::sqrt((kPi * aniso) * (kPi * aniso) + static_cast<double>(leak) * leak);
  float w = WL(u, static_cast<float>(betaPrev / 2.0), aborted);
  // Once the leaky value of the current mode is 0 and stays 0 for every later one (beta
  // grows with n), each later term is a x c x g x 0 = 0 and the sum is final: ending the
  // loop there gives what running it out would. (Far out the leaky values underflow to 0
  // while a near-symmetric pair of screens keeps a sum of 0, which never passes the
  // relative stopping test: without this the loop ran all its modes.)
  const bool finiteScreens =
      std::isfinite(d) && std::isfinite(l) && std::isfinite(dObs) && std::isfinite(lObs);
  auto restVanishes = [&] {
    if (w != 0.0f || !finiteScreens) return false;
    return aniso == 0.0 || WLZeroBeyond(u, static_cast<float>(betaPrev / 2.0));
  };
  if (restVanishes()) {
    const double v = w0 + sum / p;
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
  }
  for (int n = 1; n <= kMaxModes + 1; ++n) {
    if (aborted()) return w0;
    const double npi = n * kPi;
    const double a = std::sin(npi * l) - std::sin(npi * d);
    if (std::fabs(a) < 1.0e-5) continue;
    double c, g;
    if (piezometer) {
      c = std::cos(npi * dObs);
      g = 1.0 / n;
    } else {
      c = std::sin(npi * lObs) - std::sin(npi * dObs);
      g = 1.0 / (static_cast<double>(n) * n);
    }
    if (std::fabs(c) < 1.0e-5) continue;
    if (aniso != 0.0) {
      const double betaN =
          std::sqrt((npi * aniso) * (npi * aniso) + static_cast<double>(leak) * leak);
      if (std::fabs(betaN - betaPrev) / betaPrev > seriesTol) {
        w = WL(u, static_cast<float>(betaN / 2.0), aborted);
        betaPrev = betaN;
        if (restVanishes()) break;
      }
    }
    sum += a * c * g * w;
    if (std::fabs(g * w / sum) < tol) break;
  }
  // A pumping screen of zero length leaves 0/0: no value.
  const double v = w0 + sum / p;
  return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

}  // namespace veldo
