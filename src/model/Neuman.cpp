#include "model/Neuman.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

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
  static constexpr unsigned kSize = 4;
  std::array<double, kSize> sum{}, term{};
  int count = 0;

  void add(double s, double u) {
    sum[static_cast<unsigned>(count) % kSize] = s;
    term[static_cast<unsigned>(count) % kSize] = u;
    ++count;
  }
  int filled() const { return count < static_cast<int>(kSize) ? count : static_cast<int>(kSize); }
  double newestSum() const { return sum[static_cast<unsigned>(count - 1) % kSize]; }
  double newestTerm() const { return term[static_cast<unsigned>(count - 1) % kSize]; }
  bool oneSign() const {
    bool pos = false, neg = false;
    for (int i = 0; i < filled(); ++i)
      (term[static_cast<std::size_t>(i)] >= 0.0 ? pos : neg) = true;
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

double expClampedBelow(double x) {
  return std::exp(std::fmax(x, -60.0));
}  // exponent raised to -60
double expNegClamped(double x) { return std::exp(-std::fmin(x, 60.0)); }  // e^-x, x lowered to 60
double expOrZero(double x) { return x < -60.0 ? 0.0 : std::exp(x); }

// e^-x in a term's time factor 1 - e^-x, and 0 where that factor is 1 to double precision
// whatever e^-x is: beyond x = 38, e^-x < 3.2e-17 lies below half the spacing of the
// doubles under 1 (2^-54), so 1 - e^-x rounds to 1 as 1 - 0 does. The term is then late
// (its factor stays 1 at every later time) without the library call.
double termDecay(double x) { return x > 38.0 ? 0.0 : std::exp(-x); }

constexpr int kShanksBlockFrom = 12;  // levels of the table from which steps are made at once

// LSHANK's estimate from the top of the table of step k, its levels made.
ShanksStep shanksTop(const NeumanSeries& s, int k, int levels) {
  const auto& e = s.shanksTable;
  const int top = k - 2 * levels;  // entries at the top level: 2 (k even) or 1 (k odd)
  const std::size_t t = static_cast<std::size_t>(3 * levels);
  ShanksStep r;
  if (top == 2) {
    const double a = e[t], b = e[t + 1];
    r.value = 0.5 * (a + b);
    r.err = std::fabs(a - b);
  } else {
    r.value = e[t];
    r.err = std::fabs(e[t - 3] - e[t - 1]) / 2.0;
  }
  r.converged = std::fabs(r.err / r.value) <= s.nShanksTol;
  return r;
}

constexpr unsigned kNext[3] = {1, 2, 0};  // the cyclic offset after each

}  // namespace

namespace {

// LSHANK, compiled into the series loop.
[[gnu::always_inline]] inline bool lshank(NeumanSeries& s) {
  auto& e = s.shanksTable;
  const int k = s.nTermCount;
  // Entry number i (1-based) of level j lives in slot 3j + (i - 1) mod 3: three slots per
  // level, used cyclically.
  const int levels = (k - 1) / 2;
  // Past 80 partial sums the table is full: acceleration stops, and the series goes on
  // with its plain partial sums up to nTermMax (FNEU75 takes those when no accelerated
  // value was accepted).
  if (3 * levels + 3 > kShanksTableSize) return false;
  unsigned o = static_cast<unsigned>(k - 1) % 3u;  // offset of entry k, the new one of level 0
  e[o] = s.nPartialSum;
  if (levels == 0) return false;
  // The new entry of level j is number i = k - 2j, built from entries i, i+1, i+2 of level
  // j - 1, the last of them the one just built (so the levels follow one another, and it is
  // carried from level to level in c). Going up a level lowers i by 2, which moves its
  // cyclic offset (i - 1) mod 3 on by one.
  double c = s.nPartialSum;
  double* below = e.data();
  for (int j = 1; j <= levels; ++j) {
    o = kNext[o];
    c = shanks(below[o], below[kNext[o]], c);
    below += 3;
    below[o] = c;
  }
  const ShanksStep r = shanksTop(s, k, levels);
  s.nSeriesValue = r.value;
  s.nShanksErr = r.err;
  return r.converged;
}

}  // namespace

bool LSHANK(NeumanSeries& s) { return lshank(s); }

void LSHANKS(NeumanSeries& s, std::span<const double> sums, std::span<ShanksStep> out) {
  const int k = s.nTermCount;
  const int m = static_cast<int>(sums.size());
  if (m == 0 || out.size() != sums.size()) return;
  // Steps without levels, and beyond the table's end, as LSHANK itself makes them.
  if (m > kShanksBlock || (k - 1) / 2 < 1 || 3 * ((k + m - 2) / 2) + 3 > kShanksTableSize) {
    const double sum = s.nPartialSum, value = s.nSeriesValue, err = s.nShanksErr;
    for (int r = 0; r < m; ++r) {
      s.nTermCount = static_cast<std::int16_t>(k + r);
      s.nPartialSum = sums[static_cast<std::size_t>(r)];
      const bool converged = LSHANK(s);
      out[static_cast<std::size_t>(r)] = {s.nSeriesValue, s.nShanksErr, converged};
    }
    s.nTermCount = static_cast<std::int16_t>(k);
    s.nPartialSum = sum;
    s.nSeriesValue = value;
    s.nShanksErr = err;
    return;
  }
  // A wavefront: step r makes its level l in round l + r. Every entry a step reads was
  // made two or more rounds before, or earlier in the same round by a step before it (a
  // later step overwrites an entry only in the round in which the earlier one reads it,
  // after it); each step takes its estimate as soon as its top level is made, before a
  // later step overwrites the entries it needs.
  auto& e = s.shanksTable;
  std::array<double, kShanksBlock> c{};
  std::array<double*, kShanksBlock> below{};
  std::array<unsigned, kShanksBlock> o{};
  std::array<int, kShanksBlock> levels{};
  for (std::size_t r = 0; r < sums.size(); ++r) levels[r] = (k + static_cast<int>(r) - 1) / 2;
  const int rounds = levels[sums.size() - 1] + m - 1;
  for (int j = 0; j <= rounds; ++j) {
    for (std::size_t r = 0; r < sums.size(); ++r) {
      const int l = j - static_cast<int>(r);
      if (l < 0 || l > levels[r]) continue;
      if (l == 0) {
        o[r] = static_cast<unsigned>(k + static_cast<int>(r) - 1) % 3u;
        c[r] = sums[r];
        below[r] = e.data();
        e[o[r]] = c[r];
        continue;
      }
      o[r] = kNext[o[r]];
      c[r] = shanks(below[r][o[r]], below[r][kNext[o[r]]], c[r]);
      below[r] += 3;
      below[r][o[r]] = c[r];
      if (l == levels[r]) out[r] = shanksTop(s, k + static_cast<int>(r), l);
    }
  }
}

namespace {

// Observation geometry in the form the factors use: heights above the base (1 - depth), as
// the pumping factor does with its own screen.
struct Heights {
  bool piezometer;
  double hTop, hBottom, hPiezo, screenLen;
  explicit Heights(const PenetrationGeometry& g)
      : piezometer(g.nObsTop == 0.0 && g.nObsBottom == 0.0),
        hTop(1.0 - g.nObsTop),
        hBottom(1.0 - g.nObsBottom),
        hPiezo(1.0 - g.nPiezoDepth),
        screenLen(g.nObsBottom - g.nObsTop) {}
};

// The parts of u0 and of each un that do not depend on time: the term is
// factor * (1 - e^(-tsBeta * rate)) / den.
using ModeTerm = NeumanCache::ModeTerm;

double timeFactor(double tsBeta, double rate) { return 1.0 - expOrZero(-tsBeta * rate); }

// u0: root of sigma gamma sinh gamma - (y^2 - gamma^2) cosh gamma (e^gamma/2 divided out)
// and its factors. False when stopped.
bool hyperbolicTerm(double y, const PenetrationGeometry& g, const Heights& h,
                    const AbortPoll& aborted, ModeTerm& t) {
  const double sigma = g.nSigma, y2 = y * y;
  const double d = g.nPumpTop, l = g.nPumpBottom;
  double gam = y;
  double eg = 0.0;
  // One poll stands for the few Newton steps (at most nNewtonMax, each a handful of
  // operations).
  if (aborted()) return false;
  for (int it = 0; it < C::nNewtonMax; ++it) {
    eg = gam > 30.0 ? 0.0 : std::exp(-2.0 * gam);
    const double f = sigma * gam * (1.0 - eg) + (gam * gam - y2) * (1.0 + eg);
    const double fp = (gam * gam - y2 + sigma) * (1.0 - eg) + (sigma + 2.0) * gam * (1.0 + eg);
    const double step = f / fp;
    gam -= step;
    if (std::fabs(step) <= C::nNewtonTol) break;
  }
  eg = gam > 30.0 ? 0.0 : std::exp(-2.0 * gam);

  double pObs;
  if (h.piezometer) {
    pObs = (expClampedBelow(-(1.0 + h.hPiezo) * gam) + expClampedBelow((h.hPiezo - 1.0) * gam)) /
           (1.0 + eg);
  } else {
    // [sinh(gamma hTop) - sinh(gamma hBottom)] / (len gamma cosh gamma)
    pObs = (expNegClamped((1.0 - h.hTop) * gam) + expNegClamped((1.0 + h.hBottom) * gam) -
            expNegClamped((1.0 - h.hBottom) * gam) - expNegClamped((1.0 + h.hTop) * gam)) /
           (h.screenLen * gam * (1.0 + eg));
  }
  double pPump;
  if (l == 0.0) {
    pPump = gam * (1.0 + eg) / (1.0 - eg);
  } else if (d == 0.0 && l == 1.0) {
    pPump = 1.0;
  } else {
    pPump = (expOrZero(-gam * d) - expOrZero((d - 2.0) * gam) - expOrZero(-gam * l) +
             expOrZero((l - 2.0) * gam)) /
            ((l - d) * (1.0 - eg));
  }
  const double g02 = gam * gam;
  t.factor = pPump * pObs;
  t.rate = y2 - g02;
  t.den = y2 + (1.0 + sigma) * g02 - (y2 - g02) * (y2 - g02) / sigma;
  return true;
}

// Starting value of the n-th root of sigma gamma sin gamma + (gamma^2 + y^2) cos gamma.
// With gamma = (n - 1/2) pi + delta the equation reads tan delta = sigma gamma /
// (gamma^2 + y^2), a contraction for delta from 0 (its slope is below sigma / (gamma^2 +
// y^2)); three rounds of it put the start within about 1e-10 of the root for the usual
// sigma, so that Newton's method below needs one step where it needed two or three from
// (n - 1/2) pi. The start depends on n, y and sigma only, so every evaluation finds the
// same root whatever it computed before (kept roots and fresh ones agree to the bit).
double rootStart(int n, double y2, double sigma) {
  const double base = (n - 0.5) * kPi;
  double delta = 0.0;
  for (int round = 0; round < 3; ++round) {
    const double g = base + delta;
    const double x = sigma * g / (g * g + y2);
    // atan x by its series where that is exact to double precision, else the library's
    const double x2 = x * x;
    delta = x < 0.01 ? x * (1.0 - x2 * (1.0 / 3.0 - x2 * (0.2 - x2 * (1.0 / 7.0)))) : std::atan(x);
  }
  return base + delta;
}

// The n-th root of sigma gamma sin gamma + (gamma^2 + y^2) cos gamma by Newton's method
// from gamma, with its sine and cosine.
[[gnu::always_inline]] inline void rootNewton(double& gam, double& sn, double& cn, double sigma,
                                              double y2) {
  // The series polls before each term; that poll stands for the term's Newton steps.
  for (int it = 0; it < C::nNewtonMax; ++it) {
    sn = std::sin(gam);
    cn = std::cos(gam);
    const double f = sigma * gam * sn + (gam * gam + y2) * cn;
    const double fp = (sigma + 2.0) * gam * cn + (sigma - gam * gam - y2) * sn;
    const double step = f / fp;
    const double before = gam;
    gam -= step;
    if (std::fabs(step) <= C::nNewtonTol) {
      // The last step is at most 1e-10: sin and cos of the root follow from those just taken
      // by the angle difference, with cos(s) = 1 and sin(s) = s to double precision (s is
      // the step as taken, exact as the difference of two close doubles). This leaves the
      // root's sine and cosine within a few units in the last place of the library's.
      const double s = before - gam;
      const double sn0 = sn;
      sn = sn0 - cn * s;
      cn = cn + sn0 * s;
      return;
    }
  }
  sn = std::sin(gam);
  cn = std::cos(gam);
}

// The factors of un at the root gam with sine sn and cosine cn.
[[gnu::always_inline]] inline void rootFactors(double gam, double sn, double cn, double y2,
                                               const PenetrationGeometry& g, const Heights& h,
                                               ModeTerm& t) {
  const double sigma = g.nSigma;
  const double d = g.nPumpTop, l = g.nPumpBottom;
  const bool pumpScreen = !(l == 0.0 || (d == 0.0 && l == 1.0));
  // A pumping screen end at the piezometer's height (a common design) takes the sine of the
  // angle whose cosine the piezometer takes: one library call gives both.
  const bool sharedAngle =
      h.piezometer && pumpScreen && (1.0 - d == h.hPiezo || 1.0 - l == h.hPiezo);
  double sinAtPiezo = 0.0, cosAtPiezo = 0.0;
  if (sharedAngle) {
    const double at = gam * h.hPiezo;
    sinAtPiezo = std::sin(at);
    cosAtPiezo = std::cos(at);
  } else if (h.piezometer) {
    cosAtPiezo = std::cos(gam * h.hPiezo);
  }
  // A screen end or a pumping screen end at the top of the aquifer (height 1) has sin gamma.
  auto sinAt = [&](double height) {
    if (height == 1.0) return sn;
    return sharedAngle && height == h.hPiezo ? sinAtPiezo : std::sin(gam * height);
  };
  const double po =
      h.piezometer ? cosAtPiezo : (sinAt(h.hTop) - sinAt(h.hBottom)) / (h.screenLen * gam);
  double pp;
  if (l == 0.0) {
    pp = gam * cn / sn;
  } else if (!pumpScreen) {
    pp = 1.0;
  } else {
    pp = (sinAt(1.0 - d) - sinAt(1.0 - l)) / ((l - d) * sn);
  }
  const double gn2 = gam * gam;
  t.factor = pp * po;
  t.rate = y2 + gn2;
  t.den = (y2 - (1.0 + sigma) * gn2 - (y2 + gn2) * (y2 + gn2) / sigma) * cn;
  // A term whose screen factors happen to vanish (a piezometer or a screen end at a node
  // of this mode) says nothing about the terms after it: it is added, but it neither ends
  // the series nor becomes a step of the accelerated sequence (a repeated partial sum
  // makes every Shanks entry built on it equal to that sum, which then looks converged).
  const double envObs = h.piezometer ? 1.0 : std::fmin(1.0, 2.0 / (h.screenLen * gam));
  const double envPump =
      pumpScreen ? std::fmin(2.0, gam * (l - d)) / ((l - d) * std::fabs(sn)) : std::fabs(pp);
  t.vanished = std::fabs(pp * po) < 0.05 * envObs * envPump;
  // The plain stopping test judges a piezometer's term by its envelope: cos(gamma z) runs
  // through every value from mode to mode, and a term it makes small is no sign of the
  // series' end.
  t.envelopeScale = h.piezometer ? 1.0 / std::fabs(po) : 1.0;
}

constexpr int kRootsAtOnce = 4;  // most modes whose roots rootTerms finds side by side

// un for modes n..n+count-1 (count at most kRootsAtOnce): their roots and factors, found
// side by side (each stage for every mode before the next stage) so that the chains of
// divisions and library calls of the modes overlap; each mode's values are those it has
// alone. Kept inline in the series: called apart it made a fit of the unconfined model,
// which finds its roots afresh at every geometry, a third slower.
[[gnu::always_inline]] inline void rootTerms(int n, int count, double y,
                                             const PenetrationGeometry& g, const Heights& h,
                                             ModeTerm* t) {
  const double sigma = g.nSigma, y2 = y * y;
  std::array<double, kRootsAtOnce> gam, sn, cn;
  for (int i = 0; i < count; ++i) gam[static_cast<std::size_t>(i)] = rootStart(n + i, y2, sigma);
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
    rootNewton(gam[i], sn[i], cn[i], sigma, y2);
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
    rootFactors(gam[i], sn[i], cn[i], y2, g, h, t[i]);
}

// A term of the un series with its time factor applied.
struct Term {
  double un, envelopeScale;
  bool vanished, late;  // late: its time factor is exactly 1
};

// The time-independent parts of term n: those kept in entry, else found now (and kept).
[[gnu::always_inline]] inline const ModeTerm* modeTerm(int n, double y,
                                                       const PenetrationGeometry& g,
                                                       const Heights& h, NeumanCache::Entry* entry,
                                                       ModeTerm& fresh) {
  if (!entry) {
    rootTerms(n, 1, y, g, h, &fresh);
    return &fresh;
  }
  if (n > entry->nModes) {
    // The modes are reached in order: this one and the few after it are found at once (a
    // later time at this abscissa, whose series runs longer, takes those not needed now).
    const int count = std::min(kRootsAtOnce, C::nTermMax - entry->nModes);
    rootTerms(entry->nModes + 1, count, y, g, h,
              &entry->modes[static_cast<std::size_t>(entry->nModes)]);
    entry->nModes += count;
  }
  return &entry->modes[static_cast<std::size_t>(n - 1)];
}

// What the series needs to make its terms.
struct SeriesInputs {
  double y, tsBeta;
  const PenetrationGeometry& g;
  const Heights& h;
  const AbortPoll& aborted;
  NeumanCache::Entry* entry;

  // Term n. False when stopped.
  [[gnu::always_inline]] bool makeTerm(int n, Term& u) const {
    // One poll per term (the only one: it also stands for the term's root search).
    if (aborted()) return false;
    ModeTerm fresh;
    const ModeTerm* t = modeTerm(n, y, g, h, entry, fresh);
    const double decay = termDecay(tsBeta * t->rate);
    u = {t->factor * (1.0 - decay) / t->den, t->envelopeScale, t->vanished, decay == 0.0};
    return true;
  }
};

// How the series ended.
enum class SeriesEnd { accepted, termLimit, stopped };

// The series from a step whose Shanks table has grown to kShanksBlockFrom levels (term n
// summed, not ended by the plain test), where its chains of divisions are most of the
// time: the terms of the next few steps are made ahead and their Shanks steps built at
// once (LSHANKS), and the loop takes both as it reaches them, as if it had made them
// itself. Those made for steps the series does not reach cost only time.
[[gnu::noinline]] SeriesEnd longSeries(const SeriesInputs& in, int n, NeumanSeries& s,
                                       PartialSumWindow& recent, bool& allLate) {
  std::array<Term, 12> ahead;
  int aheadFirst = 0, aheadCount = 0;  // terms aheadFirst.. made ahead
  std::array<ShanksStep, kShanksBlock> block;
  std::array<double, kShanksBlock> blockSums;
  int blockFirst = 0, blockCount = 0;  // Shanks steps blockFirst.. built ahead
  for (;;) {
    const int k = s.nTermCount;
    if (!(k >= blockFirst && k - blockFirst < blockCount) &&
        3 * ((k + kShanksBlock - 2) / 2) + 3 <= kShanksTableSize) {
      // The partial sums of the next steps, added up in the loop's order.
      blockSums[0] = s.nPartialSum;
      int m = 1;
      double sum = s.nPartialSum;
      aheadFirst = n + 1;
      aheadCount = 0;
      for (int next = n + 1;
           next <= C::nTermMax && m < kShanksBlock && aheadCount < static_cast<int>(ahead.size());
           ++next) {
        Term& v = ahead[static_cast<std::size_t>(aheadCount)];
        if (!in.makeTerm(next, v)) return SeriesEnd::stopped;
        ++aheadCount;
        sum += v.un;
        if (!v.vanished) blockSums[static_cast<std::size_t>(m++)] = sum;
      }
      if (m > 1) {
        LSHANKS(s, std::span(blockSums).first(static_cast<std::size_t>(m)),
                std::span(block).first(static_cast<std::size_t>(m)));
        blockFirst = k;
        blockCount = m;
      }
    }
    bool converged;
    if (k >= blockFirst && k - blockFirst < blockCount) {
      const ShanksStep& step = block[static_cast<std::size_t>(k - blockFirst)];
      s.nSeriesValue = step.value;
      s.nShanksErr = step.err;
      converged = step.converged;
    } else {
      converged = LSHANK(s);
    }
    if (converged && recent.consistent(s.nSeriesValue, s.nTermCount)) return SeriesEnd::accepted;
    ++s.nTermCount;
    // On to the next term that counts.
    Term u;
    do {
      if (++n > C::nTermMax) return SeriesEnd::termLimit;
      if (n >= aheadFirst && n - aheadFirst < aheadCount) {
        u = ahead[static_cast<std::size_t>(n - aheadFirst)];
      } else if (!in.makeTerm(n, u)) {
        return SeriesEnd::stopped;
      }
      allLate = allLate && u.late;
      s.nPartialSum += u.un;
    } while (u.vanished);
    recent.add(s.nPartialSum, u.un);
    if (std::fabs(u.un) * u.envelopeScale <= C::nSeriesTol * std::fabs(s.nPartialSum)) {
      s.nSeriesValue = s.nPartialSum;
      return SeriesEnd::accepted;
    }
  }
}

// FNEU75 with the time-independent parts of its terms taken from (and added to) entry
// when one is given.
double fneu75(float yIn, const PenetrationGeometry& g, NeumanSeries& s, const AbortPoll& aborted,
              NeumanCache::Entry* entry) {
  const double y = yIn;
  if (y <= 0.001) return 0.0;
  const double tsBeta = g.nTsBeta;
  const Heights h(g);

  ModeTerm t0;
  if (entry && entry->hasU0) {
    t0 = entry->u0;
  } else {
    if (!hyperbolicTerm(y, g, h, aborted, t0)) return 0.0;
    if (entry) {
      entry->u0 = t0;
      entry->hasU0 = true;
    }
  }
  const double u0 = t0.factor * timeFactor(tsBeta, t0.rate) / t0.den;
  if (entry && entry->lateTsBeta > 0.0 && tsBeta >= entry->lateTsBeta) {
    s.nSeriesValue = entry->lateSeries;
    return 4.0 * y * (s.nSeriesValue + u0);
  }

  // Series over the roots.
  PartialSumWindow recent;
  bool accepted = false;
  bool allLate = true;  // every term so far has 1 as its time factor
  s.nPartialSum = 0.0;
  s.nTermCount = 1;
  s.nShanksTol = 0.1 * C::nSeriesTol;
  const SeriesInputs in{y, tsBeta, g, h, aborted, entry};
  for (int n = 1; n <= C::nTermMax; ++n) {
    Term u;
    if (!in.makeTerm(n, u)) return 0.0;
    allLate = allLate && u.late;
    s.nPartialSum += u.un;
    if (u.vanished) continue;
    recent.add(s.nPartialSum, u.un);
    if (std::fabs(u.un) * u.envelopeScale <= C::nSeriesTol * std::fabs(s.nPartialSum)) {
      s.nSeriesValue = s.nPartialSum;
      accepted = true;
      break;
    }
    if ((s.nTermCount - 1) / 2 >= kShanksBlockFrom) {
      const SeriesEnd end = longSeries(in, n, s, recent, allLate);
      if (end == SeriesEnd::stopped) return 0.0;
      accepted = end == SeriesEnd::accepted;
      break;
    }
    if (lshank(s) && recent.consistent(s.nSeriesValue, s.nTermCount)) {
      accepted = true;
      break;
    }
    ++s.nTermCount;
  }
  if (!accepted) s.nSeriesValue = recent.plainEstimate();
  if (entry && allLate && (entry->lateTsBeta == 0.0 || tsBeta < entry->lateTsBeta)) {
    entry->lateTsBeta = tsBeta;
    entry->lateSeries = s.nSeriesValue;
  }
  return 4.0 * y * (s.nSeriesValue + u0);
}

}  // namespace

double FNEU75(float y, const PenetrationGeometry& g, NeumanSeries& s, const AbortPoll& aborted) {
  return fneu75(y, g, s, aborted, nullptr);
}

NeumanCache::Entry* NeumanCache::entryFor(float y) {
  // The filter abscissae repeat exactly from one evaluation to the next (same start, same
  // steps), so each has its own slot, found from its filter position.
  // pos = 5 (ln(y B) + 26.306681), with log2 y taken from the float's exponent and
  // mantissa (e + m for y = 2^e (1 + m)): short of the true log2 by 0 to 0.0861, which is
  // 0 to 0.30 filter positions; half of that is added back. The abscissae lie within
  // 1e-4 of their positions, so the nearest one is found; a wrong slot would only miss
  // (each entry keeps its own y).
  if (!(y > 0.0f) || !std::isfinite(y)) return nullptr;
  const auto bits = std::bit_cast<std::uint32_t>(y);
  const int exponent = static_cast<int>(bits >> 23) - 127;
  const double mantissa = static_cast<double>(bits & 0x7FFFFFu) * (1.0 / 8388608.0);
  Kept& k = kept_[current_];
  const double pos = kFiveLn2 * (exponent + mantissa) + k.posOffset + 0.149;
  if (!(pos > 0.5 && pos < kSlots - 0.5)) return nullptr;
  Entry& e = k.entries[static_cast<std::size_t>(pos + 0.5)];
  if (!e.used) {
    e.used = true;
    e.y = y;
    return &e;
  }
  return e.y == y ? &e : nullptr;
}

void NeumanCache::bind(const PenetrationGeometry& g) {
  auto same = [&](const PenetrationGeometry& a) {
    return a.nSigma == g.nSigma && a.nBeta == g.nBeta && a.nSqrtBeta == g.nSqrtBeta &&
           a.nPumpTop == g.nPumpTop && a.nPumpBottom == g.nPumpBottom && a.nObsTop == g.nObsTop &&
           a.nObsBottom == g.nObsBottom && a.nPiezoDepth == g.nPiezoDepth;
  };
  if (kept_[current_].bound && same(kept_[current_].geo)) return;
  current_ = 1 - current_;
  Kept& k = kept_[current_];
  if (k.bound && same(k.geo)) return;
  k.geo = g;
  k.bound = true;
  k.sqrtBeta = static_cast<float>(g.nSqrtBeta);
  k.posOffset = 5.0 * (std::log(static_cast<double>(k.sqrtBeta)) + 26.306681);
  if (k.entries.empty()) k.entries.resize(kSlots);
  for (Entry& e : k.entries) {
    e.used = false;
    e.hasU0 = false;
    e.nModes = 0;
    e.lateTsBeta = 0.0;
  }
}

namespace {

float xneu75(float ts, const PenetrationGeometry& geo, const ModelHooks& hooks,
             NeumanCache* cache) {
  PenetrationGeometry g = geo;
  g.nTsBeta = static_cast<double>(ts) * g.nBeta;
  const float b = static_cast<float>(g.nSqrtBeta);
  // No value without a transform variable (r = 0 or no vertical conductivity).
  if (!(b > 0.0f) || std::isinf(b)) return 0.0f;
  float start = 1.0f / b;
  float tol = 1.0e-5f;
  NeumanSeries series;
  auto f = [&](float y) {
    return fneu75(y, g, series, hooks.aborted, cache ? cache->entryFor(y) : nullptr);
  };
  const float sd = DHANKL(start, f, b, tol, 0, hooks);
  return std::isfinite(sd) ? sd : 0.0f;
}

}  // namespace

float XNEU75(float ts, const PenetrationGeometry& geo, const ModelHooks& hooks) {
  return xneu75(ts, geo, hooks, nullptr);
}

float XNEU75(float ts, const PenetrationGeometry& geo, const ModelHooks& hooks,
             NeumanCache& cache) {
  cache.bind(geo);
  return xneu75(ts, geo, hooks, &cache);
}

}  // namespace veldo
