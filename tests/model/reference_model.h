#pragma once
// Slow, careful values of the model functions for checking them: long double quadrature
// with 20-point Gauss-Legendre panels and plainly summed series, sharing nothing with the
// functions' own methods (no Laguerre or six-point rules, no Hankel filter, no Shanks).

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "model/PenetrationGeometry.h"

namespace veldo::reference {

using LD = long double;
constexpr LD kPiL = 3.141592653589793238462643383279502884L;
constexpr double kPiD = 3.14159265358979323846;

// 20-point Gauss-Legendre nodes and weights on [-1, 1], by Newton on P20.
struct Gauss20 {
  std::array<LD, 20> x{}, w{};
  Gauss20() {
    const int n = 20;
    for (int i = 0; i < n; ++i) {
      LD z = std::cos(kPiL * (i + 0.75L) / (n + 0.5L));
      for (int it = 0; it < 100; ++it) {
        LD p0 = 1, p1 = z;
        for (int k = 2; k <= n; ++k) {
          const LD p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        const LD dp = n * (z * p1 - p0) / (z * z - 1);
        const LD dz = p1 / dp;
        z -= dz;
        if (std::fabs(dz) < 1e-19L) {
          x[static_cast<std::size_t>(i)] = z;
          w[static_cast<std::size_t>(i)] = 2 / ((1 - z * z) * dp * dp);
          break;
        }
      }
    }
  }
};
inline const Gauss20& gauss() {
  static const Gauss20 g;
  return g;
}

// Integral of f over [a, b] in n equal panels.
inline LD integrate(const std::function<LD(LD)>& f, LD a, LD b, int n) {
  const Gauss20& g = gauss();
  LD sum = 0, h = (b - a) / n;
  for (int p = 0; p < n; ++p) {
    const LD m = a + (p + 0.5L) * h;
    for (int i = 0; i < 20; ++i)
      sum += g.w[static_cast<std::size_t>(i)] * f(m + 0.5L * h * g.x[static_cast<std::size_t>(i)]);
  }
  return sum * h / 2;
}

// E1(u) = integral over x >= 0 of exp(-u e^x).
inline LD refE1(LD u) {
  const LD top = std::log1p(80.0L / u);
  return integrate([u](LD x) { return std::exp(-u * std::exp(x)); }, 0, top, 400);
}

// W(u, 2b) = integral over x >= ln u of exp(-e^x - b^2 e^-x), y = e^x.
inline LD refLeaky(LD u, LD b, int panels = 400) {
  const LD lo = std::log(u), hi = std::log(u + 80.0L);
  return integrate([b](LD x) { return std::exp(-std::exp(x) - b * b * std::exp(-x)); }, lo, hi,
                   panels);
}

// H(u, beta) with y = u + e^t.
inline LD refHantush(LD u, LD beta) {
  const LD lo = std::log(std::fmin(u, beta * beta * u + 1e-30L)) - 40, hi = std::log(80.0L + u);
  auto f = [u, beta](LD t) {
    const LD s = std::exp(t), y = u + s;
    return std::exp(-y) / y * std::erfc(beta * std::sqrt(u / (y * s))) * s;
  };
  return integrate(f, lo, hi, 800);
}

// HT64: the defining mode sum, each mode's leaky function by the quadrature above.
inline LD refPartial(LD u, const PenetrationGeometry& g) {
  const LD d = g.pumpTopRel, l = g.pumpBottomRel, dObs = g.obsTopRel, lObs = g.obsBottomRel;
  const LD leak = g.leakBeta, aniso = g.rAnisoOverB;
  const bool piezo = g.obsTopRel == g.obsBottomRel;
  const LD p = piezo ? kPiL * (l - d) / 2 : kPiL * kPiL * (l - d) * (lObs - dObs) / 2;
  LD sum = 0;
  for (int n = 1; n <= 4000; ++n) {
    const LD npi = n * kPiL;
    const LD a = std::sin(npi * l) - std::sin(npi * d);
    const LD c = piezo ? std::cos(npi * dObs) : std::sin(npi * lObs) - std::sin(npi * dObs);
    const LD gn = piezo ? 1.0L / n : 1.0L / (static_cast<LD>(n) * n);
    const LD bn = std::sqrt(npi * aniso * npi * aniso + leak * leak);
    static std::map<std::pair<LD, LD>, LD> modeValues;  // shared by every screen geometry
    auto [it, fresh] = modeValues.try_emplace({u, bn});
    if (fresh) it->second = refLeaky(u, bn / 2, 100);
    const LD wn = it->second;
    sum += a * c * gn * wn;
    if (gn * wn < 1e-11L * std::fabs(sum) && n > 20) break;
  }
  return refLeaky(u, leak / 2) + sum / p;
}

// NU75: the transformed function with its series summed to well past gamma = y, and the
// Hankel integral by quadrature between the zeros of J0, its alternating tail summed by
// repeated averaging. Double precision is enough here: the result is checked to 1e-6.
struct UnconfinedCase {
  double sigma, beta, d, l, dObs, lObs, z;  // depths below the top; piezometer when dObs = lObs = 0
};

// Root of f in [a, b] (f(a), f(b) of opposite signs) by Newton steps kept inside the
// shrinking bracket, bisecting whenever a step would leave it.
template <class F, class D>
double safeRoot(F f, D df, double a, double b, double g) {
  const bool riseA = f(a) < 0;
  for (int i = 0; i < 100; ++i) {
    const double v = f(g);
    if (v == 0) return g;
    ((v < 0) == riseA ? a : b) = g;
    double next = g - v / df(g);
    if (!(next > std::fmin(a, b) && next < std::fmax(a, b))) next = 0.5 * (a + b);
    if (std::fabs(next - g) <= 1e-15 * std::fabs(g) || std::fabs(b - a) <= 1e-15 * std::fabs(g))
      return next;
    g = next;
  }
  return g;
}

// Roots gamma0 and gamma_1..gamma_N of the unconfined model at y, which depend on sigma and
// y only: kept for reuse by every time and geometry.
struct UnconfinedRoots {
  double g0 = 0;
  std::vector<double> gn;
};

inline const UnconfinedRoots& unconfinedRoots(double sigma, double y) {
  static std::map<std::pair<double, double>, UnconfinedRoots> cache;
  auto [it, fresh] = cache.try_emplace({sigma, y});
  UnconfinedRoots& r = it->second;
  if (!fresh) return r;
  const double s = sigma, y2 = y * y;
  // gamma0: sigma g tanh g + g^2 - y^2 = 0 on (0, y), increasing in g
  auto q = [&](double g) { return s * g * std::tanh(g) + g * g - y2; };
  auto dq = [&](double g) {
    const double ch = std::cosh(std::fmin(g, 300.0));
    return s * std::tanh(g) + s * g / (ch * ch) + 2 * g;
  };
  r.g0 = safeRoot(q, dq, 0, y, y);
  const int terms = 300 + static_cast<int>(2 * y);
  r.gn.resize(static_cast<std::size_t>(terms));
  for (int n = 1; n <= terms; ++n) {
    auto h = [&](double g) { return s * g * std::sin(g) + (g * g + y2) * std::cos(g); };
    auto dh = [&](double g) { return (s - g * g - y2) * std::sin(g) + (s + 2) * g * std::cos(g); };
    r.gn[static_cast<std::size_t>(n - 1)] =
        safeRoot(h, dh, (n - 0.5) * kPiD, n * kPiD, (n - 0.25) * kPiD);
  }
  return r;
}

inline double refFneu(double y, const UnconfinedCase& c, double tsBeta) {
  const double s = c.sigma, y2 = y * y;
  const bool piezo = c.dObs == 0 && c.lObs == 0;
  const double hz = 1 - c.z, hTop = 1 - c.dObs, hBot = 1 - c.lObs;  // heights above the base
  const UnconfinedRoots& roots = unconfinedRoots(s, y);
  const double g0 = roots.g0;
  auto coshRatio = [](double a, double g) {
    return std::exp(g * (a - 1)) * (1 + std::exp(-2 * a * g)) / (1 + std::exp(-2 * g));
  };
  auto sinhOverCosh = [](double a, double g) {
    return std::exp(g * (a - 1)) * (1 - std::exp(-2 * a * g)) / (1 + std::exp(-2 * g));
  };
  auto sinhOverSinh = [](double a, double g) {
    return std::exp(g * (a - 1)) * (1 - std::exp(-2 * a * g)) / (1 - std::exp(-2 * g));
  };
  const double pObs0 =
      piezo ? coshRatio(hz, g0)
            : (sinhOverCosh(hTop, g0) - sinhOverCosh(hBot, g0)) / ((c.lObs - c.dObs) * g0);
  double pPump0;
  if (c.l == 0)
    pPump0 = g0 / std::tanh(g0);
  else
    pPump0 = (sinhOverSinh(1 - c.d, g0) - sinhOverSinh(1 - c.l, g0)) / (c.l - c.d);
  const double k0 = y2 - g0 * g0;
  const double u0 =
      pPump0 * pObs0 * -std::expm1(-tsBeta * k0) / (y2 + (1 + s) * g0 * g0 - k0 * k0 / s);

  double sum = 0, last[4] = {0, 0, 0, 0};
  int n = 0;
  for (const double g : roots.gn) {
    ++n;
    const double sn = std::sin(g), cn = std::cos(g);
    const double po = piezo ? std::cos(g * hz)
                            : (std::sin(g * hTop) - std::sin(g * hBot)) / ((c.lObs - c.dObs) * g);
    const double pp =
        c.l == 0 ? g * cn / sn
                 : (std::sin(g * (1 - c.d)) - std::sin(g * (1 - c.l))) / ((c.l - c.d) * sn);
    const double qn = y2 + g * g;
    sum += pp * po * -std::expm1(-tsBeta * qn) / ((y2 - (1 + s) * g * g - qn * qn / s) * cn);
    last[n % 4] = sum;
  }
  // the partial sums swing about the limit with a period of up to four terms
  const double series = 0.25 * (last[0] + last[1] + last[2] + last[3]);
  return 4 * y * (u0 + series);
}

inline double refNeuman(double ts, const UnconfinedCase& c) {
  const double sb = std::sqrt(c.beta), tsBeta = ts * c.beta;
  const Gauss20& gl = gauss();
  auto piece = [&](double a, double b, int panels) {
    double sum = 0, h = (b - a) / panels;
    for (int p = 0; p < panels; ++p) {
      const double m = a + (p + 0.5) * h;
      for (int i = 0; i < 20; ++i) {
        const double y = m + 0.5 * h * static_cast<double>(gl.x[static_cast<std::size_t>(i)]);
        sum += static_cast<double>(gl.w[static_cast<std::size_t>(i)]) * refFneu(y, c, tsBeta) *
               std::cyl_bessel_j(0.0, y * sb);
      }
    }
    return sum * h / 2;
  };
  auto zero = [&](int k) {  // approximate zeros of J0(y sqrt(beta)) as panel ends
    const double x = (k - 0.25) * kPiD;
    return (x + 0.125 / x) / sb;
  };
  double total = 0, a = 1e-3;
  const double first = zero(1);
  while (a < first) {
    const double b = std::fmin(2 * a, first);
    total += piece(a, b, 1);
    a = b;
  }
  constexpr int kHalfWaves = 30;
  std::vector<double> partial;
  for (int k = 1; k <= kHalfWaves; ++k) {
    total += piece(zero(k), zero(k + 1), 1);
    partial.push_back(total);
  }
  // repeated averaging of the last partial integrals (the tail alternates smoothly)
  std::vector<double> v(partial.end() - 12, partial.end());
  while (v.size() > 1) {
    for (std::size_t i = 0; i + 1 < v.size(); ++i) v[i] = 0.5 * (v[i] + v[i + 1]);
    v.pop_back();
  }
  return v[0];
}

}  // namespace veldo::reference
