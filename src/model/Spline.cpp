/*
 * Fits a cubic spline through the table's knots and evaluates it. SPLINP solves a tridiagonal
 * system for the knot slopes and derives each interval's quadratic and cubic coefficients from
 * them; SPLINU finds the interval and evaluates its cubic. Both work on the same ModelTable, so
 * SPLINP must run again after the knots change.
 */
#include "model/Spline.h"

#include <cstdio>

namespace veldo {

void SPLINP(ModelTable& t, float h, int iopt, std::array<float, 2> endv) {
  const int n = t.nSpline;
  if (n < 3 || n > kMaxSpline || h < 0.0f || (iopt != 0 && iopt != 1)) {
    // Only a positive count is negated, so a rejected table stays rejected until the caller sets
    // nSpline again.
    if (t.nSpline > 0) t.nSpline = static_cast<std::int16_t>(-t.nSpline);
    return;
  }
  const auto& x = t.splineX;
  const auto& y = t.splineY;
  std::array<float, kMaxSpline> hk{}, diag{}, upper{}, rhs{};
  // The spacings are divisors below, so with h = 0 the knots must strictly increase.
  for (int k = 0; k < n - 1; ++k) hk[k] = h > 0.0f ? h : x[k + 1] - x[k];

  // Tridiagonal system for the knot slopes; sub-diagonal of row i in sub(i).
  std::array<float, kMaxSpline> sub{};
  if (iopt == 0) {
    diag[0] = 2.0f;
    upper[0] = 1.0f;
    rhs[0] = 3.0f * (y[1] - y[0]) / hk[0] - hk[0] / 2.0f * endv[0];
  } else {
    diag[0] = 1.0f;
    upper[0] = 0.0f;
    rhs[0] = endv[0];
  }
  for (int i = 1; i < n - 1; ++i) {
    // Equal second derivatives on both sides of knot i give this row.
    sub[i] = hk[i];
    diag[i] = 2.0f * (hk[i - 1] + hk[i]);
    upper[i] = hk[i - 1];
    rhs[i] = 3.0f * ((y[i] - y[i - 1]) * hk[i] / hk[i - 1] + (y[i + 1] - y[i]) * hk[i - 1] / hk[i]);
  }
  if (iopt == 0) {
    sub[n - 1] = 1.0f;
    diag[n - 1] = 2.0f;
    rhs[n - 1] = 3.0f * (y[n - 1] - y[n - 2]) / hk[n - 2] + hk[n - 2] / 2.0f * endv[1];
  } else {
    sub[n - 1] = 0.0f;
    diag[n - 1] = 1.0f;
    rhs[n - 1] = endv[1];
  }
  // Forward elimination and back substitution, no pivoting (the system is diagonally dominant).
  for (int i = 1; i < n; ++i) {
    const float r = sub[i] / diag[i - 1];
    diag[i] -= r * upper[i - 1];
    rhs[i] -= r * rhs[i - 1];
  }
  auto& m = t.splineSlope;
  m[n - 1] = rhs[n - 1] / diag[n - 1];
  for (int i = n - 2; i >= 0; --i) m[i] = (rhs[i] - upper[i] * m[i + 1]) / diag[i];

  // Knots (0,0), (1,1), (2,0) with natural ends give slopes 1.5, 0, -1.5, hence B = 0 and C = -0.5
  // on the first interval.
  for (int j = 0; j < n - 1; ++j) {
    const float hj = hk[j];
    const float dd = (y[j + 1] - y[j]) / (hj * hj);
    t.splineB[j] = 3.0f * dd - (2.0f * m[j] + m[j + 1]) / hj;
    t.splineC[j] = (m[j] + m[j + 1]) / (hj * hj) - 2.0f * dd / hj;
  }
}

float SPLINU(float x, ModelTable& t, const MessageSink& print) {
  const int n = t.nSpline;
  // A rejected or empty table has no range: every argument is outside it.
  if (n < 2 || n > kMaxSpline || x > t.splineX[n - 1] || x < t.splineX[0] || x != x) {
    if (print) {
      char line[96];
      const float lo = n >= 1 && n <= kMaxSpline ? t.splineX[0] : 0.0f;
      const float hi = n >= 1 && n <= kMaxSpline ? t.splineX[n - 1] : 0.0f;
      std::snprintf(line, sizeof line, " SPLINU:%13.4E NOT BETWEEN%13.4E AND%13.4E",
                    static_cast<double>(x), static_cast<double>(lo), static_cast<double>(hi));
      print(line);
    }
    return t.splineLast;
  }
  // An interior knot belongs to the interval on its left; the bound n - 2 keeps j within the last
  // interval.
  int j = 0;
  while (j < n - 2 && x > t.splineX[j + 1]) ++j;
  const float d = x - t.splineX[j];
  const float v = ((t.splineC[j] * d + t.splineB[j]) * d + t.splineSlope[j]) * d + t.splineY[j];
  t.splineLast = v;
  return v;
}

}  // namespace veldo
