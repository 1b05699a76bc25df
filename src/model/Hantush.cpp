#include "model/Hantush.h"

#include <cmath>

#include "model/WellFunction.h"

namespace veldo {

float ERFC(float x) {
  if (x > 9.0f) return 0.0f;
  const float t = 1.0f / (1.0f + 0.3275911f * x);
  const float poly =
      t * (0.254829592f +
           t * (-0.284496736f + t * (1.421413741f + t * (-1.453152027f + 1.061405429f * t))));
  return poly * std::exp(-x * x);
}

double GLPQAD(float a, float b, FunctionRef<double(double)> f) {
  static constexpr double x[3] = {0.2386191861, 0.6612093865, 0.9324695142};
  static constexpr double w[3] = {0.4679139346, 0.3607615730, 0.1713244924};
  const float h = (b - a) / 2.0f;
  const float m = (a + b) / 2.0f;
  double sum = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double dx = x[k] * static_cast<double>(h);
    sum += w[k] * (f(m - dx) + f(m + dx));
  }
  return sum * h;
}

double DHKRNL(double y, double modelArg, float kernelBeta) {
  if (y >= 80.0) return 0.0;
  const double u = modelArg;
  double f = 1.0;
  if (kernelBeta > 0.0f && u > 0.0) {
    const double d = y - u;
    if (d < 1.0e-30) return 0.0;
    const double p = y * d;
    if (p <= 1.0e-30) return 0.0;
    f = ERFC(static_cast<float>(kernelBeta * std::sqrt(u / p)));
  }
  return std::exp(-y) * f / y;
}

float HNTUSH(float u, const HantushInputs& in, const AbortPoll& aborted) {
  const float beta = in.kernelBeta;
  // Compared in single precision like the stored value, so a beta of 1.0e-4 integrates.
  if (beta < 1.0e-4f) return static_cast<float>(WELLF(u));
  // No value for a non-positive or undefined u (the intervals would never reach it).
  if (!(u > 0.0f)) return 0.0f;
  const float x = std::fmax(u, beta * beta * u / 10.0f);
  if (x > 10.0f) return std::pow(x, -5.0f);

  // A division factor of 1 or more puts the first interval at or beyond 80, where the
  // integrand is zero, and the sum ends there at 0; so does one that is not a number.
  const float df = in.divisionFactor;
  if (!(df < 1.0f)) return 0.0f;
  const double modelArg = u;
  auto kernel = [&](double y) { return DHKRNL(y, modelArg, beta); };
  float sum = 0.0f;
  float upper = 80.0f;
  for (;;) {
    const float lower = std::fmax(df * upper, u);
    const float part = static_cast<float>(GLPQAD(lower, upper, kernel));
    sum += part;
    if (part == 0.0f || lower == u) break;
    upper = df * upper;
    if (aborted()) break;
  }
  return sum;
}

}  // namespace veldo
