#include "model/LeakyWell.h"

#include <cmath>
#include <limits>

namespace veldo {

namespace {

// 12-point Gauss-Laguerre rule (zeros of L12 and their weights), largest node first: the
// order in which the sum is taken.
constexpr double kLaguerreX[12] = {37.09912104446692, 28.48796725098400,  22.15109037939701,
                                   17.11685518746226, 13.00605499330635,  9.621316842456867,
                                   6.844525453115177, 4.599227639418348,  2.833751337743507,
                                   1.512610269776419, 0.6117574845151307, 0.1157221173580207};
constexpr double kLaguerreW[12] = {
    8.14807746742624e-16,  3.061601635035021e-12, 1.342391030515004e-09, 1.668493876540910e-07,
    8.365055856819799e-06, 2.032315926629994e-04, 2.663973541865316e-03, 2.010238115463410e-02,
    9.044922221168093e-02, 2.440820113198776e-01, 3.777592758731380e-01, 0.2647313710554432};

// Upper bound of the terms of either sum of the series: they fall factorially, so this is
// never reached by an argument the series is used for; it only bounds the work.
constexpr int kSeriesMaxTerms = 2000;

// F(y) = sum_n (-1)^n A_n(y) S_n of the series; false when stopped by an abort.
bool seriesF(double y, double b, const AbortPoll& aborted, double& result) {
  const double b2 = b * b;
  const double q = b2 / y;
  double f = 0.0;
  double yPow = 1.0, qPow = 1.0;  // y^n and (b^2/y)^n
  double nFact = 1.0;             // n!
  for (int n = 0; n <= kSeriesMaxTerms; ++n) {
    if (aborted()) return false;
    double a;
    if (n == 0) {
      a = std::log(y);
    } else {
      yPow *= y;
      qPow = (std::fabs(qPow) < 1.0e-30) ? 0.0 : qPow * q;
      nFact *= n;
      a = (yPow - qPow) / n;
    }
    // S_n = sum_k b^(2k)/((n+k)! k!)
    double term = 1.0 / nFact;
    double s = term;
    for (int k = 1; k <= kSeriesMaxTerms; ++k) {
      term *= b2 / (static_cast<double>(n + k) * k);
      s += term;
      if (std::fabs(k * a * term) < 5.0e-7) break;
      if (aborted()) return false;
    }
    f += (n % 2 == 0 ? a : -a) * s;
    if (n >= 1 && std::fabs(s * a) < 5.0e-7) break;
  }
  result = f;
  return true;
}

}  // namespace

double FCT(double x, double lkB, double lkBase) {
  if (x < 0.0) return 0.0;
  const double y = x + lkBase;
  const double e = lkB * lkB / y + lkBase;
  if (e > 50.0) return 0.0;
  return std::exp(-e) / y;
}

double DQL12(FunctionRef<double(double)> f) {
  double y = 0.0;
  for (int i = 0; i < 12; ++i) y += kLaguerreW[i] * f(kLaguerreX[i]);
  return y;
}

double SERIES(double x, double b, const AbortPoll& aborted) {
  double atX = 0.0, atOne = 0.0;
  if (!seriesF(x, b, aborted, atX)) return 0.0;
  if (!seriesF(1.0, b, aborted, atOne)) return 0.0;
  return atOne - atX;
}

void BESK(float x, int n, float& bk, int& ier) {
  bk = 0.0f;
  if (n < 0) {
    ier = 1;
    return;
  }
  if (x <= 0.0f) {
    ier = 2;
    return;
  }
  if (x > 170.0f) {
    ier = 3;
    return;
  }
  ier = 0;
  if (n != 0) return;  // higher orders are not needed
  if (x > 1.0f) {
    static constexpr float c[13] = {
        1.2533141f,  -0.1566642f, 0.08811128f, -0.09139095f, 0.1344596f,   -0.2299850f, 0.3792410f,
        -0.5247277f, 0.5575368f,  -0.4262633f, 0.2184518f,   -0.06680977f, 0.009189383f};
    const float r = 1.0f / x;
    float poly = c[12];
    for (int k = 11; k >= 0; --k) poly = poly * r + c[k];
    bk = std::exp(-x) / std::sqrt(x) * poly;
    return;
  }
  const float lx = -0.57721567f - std::log(x / 2.0f);
  const float x4 = x * x / 4.0f;
  float p = 1.0f;   // (x^2/4)^k
  float fk = 1.0f;  // (k!)^2
  float hk = 0.0f;  // harmonic number H_k
  float sum = 0.0f;
  for (int k = 0; k <= 6; ++k) {
    if (k > 0) {
      p *= x4;
      if (p < 1.0e-40f) p = 0.0f;
      fk *= static_cast<float>(k) * static_cast<float>(k);
      hk += 1.0f / static_cast<float>(k);
    }
    sum += p / fk * (hk + lx);
  }
  bk = sum;
}

bool WLZeroBeyond(float u, float b) {
  if (!(u > 0.0f)) return true;  // WL has no value there: 0 for every b
  const double lkB = std::fabs(static_cast<double>(b));
  if (!(lkB < std::numeric_limits<double>::infinity())) return false;
  if (u >= 1.0f) {
    // Every exponent of FCT grows with b and is smallest at the largest node.
    const double lkBase = u;
    return lkB * lkB / (kLaguerreX[0] + lkBase) + lkBase > 50.0;
  }
  const double b2u = lkB * lkB / u;
  // b2u >= 1: the Bessel branch; K0 of 2|b| > 170 is 0, and every FCT exponent is at least
  // its base b2u.
  return b2u > 50.0 && 2.0f * std::fabs(b) > 170.0f;
}

float WL(float u, float b, const AbortPoll& aborted) {
  // No value for a non-positive or undefined u or an undefined b; none left for b infinite.
  if (!(u > 0.0f) || !(std::fabs(b) < std::numeric_limits<float>::infinity())) return 0.0f;
  const double lkB = b;
  double lkBase;
  auto fct = [&](double x) { return FCT(x, lkB, lkBase); };
  double w;
  const double b2u = lkB * lkB / u;
  if (u >= 1.0f) {
    lkBase = u;
    w = DQL12(fct);
  } else if (b2u < 1.0) {
    lkBase = 1.0;
    w = SERIES(u, lkB, aborted) + DQL12(fct);
  } else {
    lkBase = b2u;
    float k0 = 0.0f;
    int ier = 0;
    // The integral is even in b; K0 needs the positive argument.
    BESK(2.0f * std::fabs(b), 0, k0, ier);
    w = 2.0 * k0 - DQL12(fct);
  }
  return static_cast<float>(w);
}

}  // namespace veldo
