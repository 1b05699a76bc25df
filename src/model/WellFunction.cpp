#include "model/WellFunction.h"

#include <cmath>

namespace veldo {

namespace {

constexpr double kEulerGamma = 0.5772156649015329;

// Power series W = -gamma - ln u + sum (-1)^(n+1) u^n/(n n!), summed until a term no longer
// changes W. Exact for small u; the alternating terms cancel badly as u grows.
double wellSeries(double u) {
  double w = -(std::log(u) - (-kEulerGamma));
  double term = -1.0;
  for (int n = 1; n <= 1000; ++n) {
    term = -term * u / n;
    const double element = term / n;
    // For u <= 1 the elements only shrink from here on. One below 1e-17 |W| is less than
    // half a unit in the last place of W, so neither it nor any later one can change W:
    // the sum is final, and the remaining passes down to the stopping ratio of 1e-30
    // would only add zeros.
    if (u <= 1.0 && std::fabs(element) < 1.0e-17 * std::fabs(w)) break;
    w += element;
    if (std::fabs(element / w) <= 1.0e-30) break;
  }
  return w;
}

// E1(u) = e^-u / (u + 1 - 1/(u + 3 - 4/(u + 5 - ...))) by the modified Lentz algorithm.
// Converges in a few dozen steps for u > 1 to full double precision, where the series
// would cancel away its digits.
double wellContinuedFraction(double u) {
  constexpr double tiny = 1.0e-300;
  double b = u + 1.0;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i <= 1000; ++i) {
    const double an = -static_cast<double>(i) * i;
    b += 2.0;
    d = 1.0 / (an * d + b);
    c = b + an / c;
    const double del = c * d;
    h *= del;
    if (std::fabs(del - 1.0) <= 1.0e-16) break;
  }
  return h * std::exp(-u);
}

}  // namespace

double WELLF(double u) {
  // No value for a non-positive or undefined argument (W(0) is infinite); the forward
  // calculation turns 0 into its replacement value just as it would an infinity.
  if (!(u > 0.0)) return 0.0;
  if (u <= 1.0) return wellSeries(u);
  if (std::isinf(u)) return 0.0;
  return wellContinuedFraction(u);
}

}  // namespace veldo
