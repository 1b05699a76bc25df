#include "model/Neuman.h"

#include <array>
#include <cmath>

#include "model/HankelFilter.h"

namespace veldo {

namespace {

constexpr double kPi = 3.14159265358979323846;
using C = UnconfinedConstants;

// Shanks' transformation of three consecutive entries; where the differences vanish the
// sequence has settled and its newest entry stands.
double shanks(double a, double b, double c) {
  const double den = a + c - 2.0 * b;
  if (den == 0.0) return c;
  return (a * c - b * b) / den;
}

// The newest partial sums of the un series, against which an accelerated value is checked.
// The repeated Shanks transformation can report a converged value far from the series'
// limit when the terms follow a sign pattern longer than two (a piezometer at mid-depth
// gives + + - - ...) and decay slowly (large y): its estimates then jump between wild
// values, two of which may agree by chance. An accelerated value is taken only where the
// partial sums allow it: within their range when the recent terms change sign (the limit
// of such a series lies between its partial sums), and beyond the newest sum by at most
// k |u_k| (the tail of terms decaying like 1/n^2 or faster) when they all have one sign.
struct PartialSumWindow {
  static constexpr int kSize = 4;
  std::array<double, kSize> sum{}, term{};
  int count = 0;

  void add(double s, double u) {
    sum[static_cast<std::size_t>(count % kSize)] = s;
    term[static_cast<std::size_t>(count % kSize)] = u;
    ++count;
  }
  int filled() const { return count < kSize ? count : kSize; }
  double newestSum() const { return sum[static_cast<std::size_t>((count - 1) % kSize)]; }
  double newestTerm() const { return term[static_cast<std::size_t>((count - 1) % kSize)]; }
  bool oneSign() const {
    bool pos = false, neg = false;
    for (int i = 0; i < filled(); ++i) (term[static_cast<std::size_t>(i)] >= 0.0 ? pos : neg) = true;
    return !(pos && neg);
  }
  bool consistent(double value, int k) const {
    if (!std::isfinite(value)) return false;
    if (oneSign()) {
      const double gap = value - newestSum(), u = newestTerm();
      return std::fabs(gap) <= k * std::fabs(u) && gap * (u >= 0.0 ? 1.0 : -1.0) >= -std::fabs(u);
    }
    double lo = sum[0], hi = sum[0];
    for (int i = 1; i < filled(); ++i) {
      lo = std::fmin(lo, sum[static_cast<std::size_t>(i)]);
      hi = std::fmax(hi, sum[static_cast<std::size_t>(i)]);
    }
    return value >= lo && value <= hi;
  }
  // Without an accepted value: the newest sum of a one-signed series, else the mean of the
  // newest sums, which smooths an oscillation of the partial sums about the limit.
  double plainEstimate() const {
    if (count == 0) return 0.0;
    if (oneSign()) return newestSum();
    double m = 0.0;
    for (int i = 0; i < filled(); ++i) m += sum[static_cast<std::size_t>(i)];
    return m / filled();
  }
};

double expClampedBelow(double x) { return std::exp(std::fmax(x, -60.0)); }  // exponent raised to -60
double expNegClamped(double x) { return std::exp(-std::fmin(x, 60.0)); }     // e^-x, x lowered to 60
double expOrZero(double x) { return x < -60.0 ? 0.0 : std::exp(x); }

}  // namespace

bool LSHANK(NeumanSeries& s) {
  auto& e = s.shanksTable;
  const int k = s.nTermCount;
  // Slot of entry number i (1-based) of level j: three slots per level, used cyclically.
  auto slot = [](int j, int i) { return static_cast<std::size_t>(3 * j + (i - 1) % 3); };
  const int levels = (k - 1) / 2;
  if (3 * levels + 3 > kShanksTableSize) return false;  // table full: no more levels
  e[slot(0, k)] = s.nPartialSum;
  if (levels == 0) return false;
  for (int j = 1; j <= levels; ++j) {
    const int i = k - 2 * j;  // the new entry of level j; built from entries i, i+1, i+2 below
    e[slot(j, i)] = shanks(e[slot(j - 1, i)], e[slot(j - 1, i + 1)], e[slot(j - 1, i + 2)]);
  }
  const int top = k - 2 * levels;  // entries at the top level: 2 (k even) or 1 (k odd)
  if (top == 2) {
    const double a = e[slot(levels, 1 + (k - 2 * levels) - 2)], b = e[slot(levels, k - 2 * levels)];
    s.nSeriesValue = 0.5 * (a + b);
    s.nShanksErr = std::fabs(a - b);
  } else {
    const int i = k - 2 * levels;  // = 1
    s.nSeriesValue = e[slot(levels, i)];
    s.nShanksErr = std::fabs(e[slot(levels - 1, i)] - e[slot(levels - 1, i + 2)]) / 2.0;
  }
  return std::fabs(s.nShanksErr / s.nSeriesValue) <= s.nShanksTol;
}

double FNEU75(float yIn, const PenetrationGeometry& g, NeumanSeries& s, const AbortPoll& aborted) {
  const double y = yIn;
  if (y <= 0.001) return 0.0;
  const double sigma = g.nSigma, tsBeta = g.nTsBeta;
  const double y2 = y * y;
  const double d = g.nPumpTop, l = g.nPumpBottom;
  const bool piezometer = g.nObsTop == 0.0 && g.nObsBottom == 0.0;
  // The observation factors work with heights above the base (1 - depth), as the pumping
  // factor does with its own screen.
  const double hTop = 1.0 - g.nObsTop, hBottom = 1.0 - g.nObsBottom;  // heights of d' and l'
  const double hPiezo = 1.0 - g.nPiezoDepth;
  const double screenLen = g.nObsBottom - g.nObsTop;

  // Root of sigma gamma sinh gamma - (y^2 - gamma^2) cosh gamma, with e^gamma/2 divided out.
  double gam = y;
  double eg = 0.0;
  for (int it = 0; it < C::nNewtonMax; ++it) {
    if (aborted()) return 0.0;
    eg = gam > 30.0 ? 0.0 : std::exp(-2.0 * gam);
    const double f = sigma * gam * (1.0 - eg) + (gam * gam - y2) * (1.0 + eg);
    const double fp = (gam * gam - y2 + sigma) * (1.0 - eg) + (sigma + 2.0) * gam * (1.0 + eg);
    const double step = f / fp;
    gam -= step;
    if (std::fabs(step) <= C::nNewtonTol) break;
  }
  eg = gam > 30.0 ? 0.0 : std::exp(-2.0 * gam);

  double pObs;
  if (piezometer) {
    pObs = (expClampedBelow(-(1.0 + hPiezo) * gam) + expClampedBelow((hPiezo - 1.0) * gam)) / (1.0 + eg);
  } else {
    // [sinh(gamma hTop) - sinh(gamma hBottom)] / (len gamma cosh gamma)
    pObs = (expNegClamped((1.0 - hTop) * gam) + expNegClamped((1.0 + hBottom) * gam) -
            expNegClamped((1.0 - hBottom) * gam) - expNegClamped((1.0 + hTop) * gam)) /
           (screenLen * gam * (1.0 + eg));
  }
  double pPump;
  if (l == 0.0) {
    pPump = gam * (1.0 + eg) / (1.0 - eg);
  } else if (d == 0.0 && l == 1.0) {
    pPump = 1.0;
  } else {
    pPump = (expOrZero(-gam * d) - expOrZero((d - 2.0) * gam) - expOrZero(-gam * l) + expOrZero((l - 2.0) * gam)) /
            ((l - d) * (1.0 - eg));
  }
  const double g02 = gam * gam;
  const double u0 = pPump * pObs * (1.0 - expOrZero(-tsBeta * (y2 - g02))) /
                    (y2 + (1.0 + sigma) * g02 - (y2 - g02) * (y2 - g02) / sigma);

  // Series over the roots of sigma gamma sin gamma + (gamma^2 + y^2) cos gamma = 0.
  PartialSumWindow recent;
  bool accepted = false;
  s.nPartialSum = 0.0;
  s.nTermCount = 1;
  s.nShanksTol = 0.1 * C::nSeriesTol;
  for (int n = 1; n <= C::nTermMax; ++n) {
    if (aborted()) return 0.0;
    gam = (n - 0.5) * kPi + 1.0e-11;
    double sn = 1.0, cn = -1.0e-11;
    for (int it = 0; it < C::nNewtonMax; ++it) {
      if (aborted()) return 0.0;
      if (n > 1 || it > 0) {
        sn = std::sin(gam);
        cn = std::cos(gam);
      }
      const double f = sigma * gam * sn + (gam * gam + y2) * cn;
      const double fp = (sigma + 2.0) * gam * cn + (sigma - gam * gam - y2) * sn;
      const double step = f / fp;
      gam -= step;
      if (std::fabs(step) <= C::nNewtonTol) break;
    }
    sn = std::sin(gam);
    cn = std::cos(gam);
    const double po = piezometer ? std::cos(gam * hPiezo)
                                 : (std::sin(gam * hTop) - std::sin(gam * hBottom)) / (screenLen * gam);
    double pp;
    if (l == 0.0) {
      pp = gam * cn / sn;
    } else if (d == 0.0 && l == 1.0) {
      pp = 1.0;
    } else {
      pp = (std::sin(gam * (1.0 - d)) - std::sin(gam * (1.0 - l))) / ((l - d) * sn);
    }
    const double gn2 = gam * gam;
    const double un = pp * po * (1.0 - expOrZero(-tsBeta * (y2 + gn2))) /
                      ((y2 - (1.0 + sigma) * gn2 - (y2 + gn2) * (y2 + gn2) / sigma) * cn);
    // A term whose screen factors happen to vanish (a piezometer or a screen end at a node
    // of this mode) says nothing about the terms after it: it is added, but it neither ends
    // the series nor becomes a step of the accelerated sequence (a repeated partial sum
    // makes every Shanks entry built on it equal to that sum, which then looks converged).
    const double envObs = piezometer ? 1.0 : std::fmin(1.0, 2.0 / (screenLen * gam));
    const double envPump = (l == 0.0 || (d == 0.0 && l == 1.0))
                               ? std::fabs(pp)
                               : std::fmin(2.0, gam * (l - d)) / ((l - d) * std::fabs(sn));
    s.nPartialSum += un;
    if (std::fabs(pp * po) < 0.05 * envObs * envPump) continue;
    recent.add(s.nPartialSum, un);
    if (std::fabs(un) <= C::nSeriesTol * std::fabs(s.nPartialSum)) {
      s.nSeriesValue = s.nPartialSum;
      accepted = true;
      break;
    }
    if (LSHANK(s) && recent.consistent(s.nSeriesValue, s.nTermCount)) {
      accepted = true;
      break;
    }
    if (aborted()) return 0.0;
    ++s.nTermCount;
  }
  if (!accepted) s.nSeriesValue = recent.plainEstimate();
  return 4.0 * y * (s.nSeriesValue + u0);
}

float XNEU75(float ts, const PenetrationGeometry& geo, const ModelHooks& hooks) {
  PenetrationGeometry g = geo;
  g.nTsBeta = static_cast<double>(ts) * g.nBeta;
  const float b = static_cast<float>(g.nSqrtBeta);
  // No value without a transform variable (r = 0 or no vertical conductivity).
  if (!(b > 0.0f) || std::isinf(b)) return 0.0f;
  float start = 1.0f / b;
  float tol = 1.0e-5f;
  NeumanSeries series;
  auto f = [&](float y) { return FNEU75(y, g, series, hooks.aborted); };
  const float sd = DHANKL(start, f, b, tol, 0, hooks);
  return std::isfinite(sd) ? sd : 0.0f;
}

}  // namespace veldo
