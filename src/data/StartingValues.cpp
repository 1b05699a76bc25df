/*
 * Supplies first values for the model parameters. setModelDefaults writes fixed values into the
 * data set, while straightLineStart only reads it and returns S and T for the caller to store.
 * Both convert through the factors of data/Units.h, so the set's unit codes must be in place
 * first.
 */
#include "data/StartingValues.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "data/DataSetOps.h"
#include "data/Units.h"

namespace veldo {

void setModelDefaults(DataSet& ds) {
  const int m = modelNumber(ds.model.modelCode);
  // A model number below 1 takes the parameter count of the first model.
  ds.model.nParams = kModels[static_cast<std::size_t>((m >= 1 ? m : 1) - 1)].nParams;
  ds.model.param[0] = 1.0e-4f;
  // With cu m, day and m the factor is 1/86400, so the slot gets 86.4.
  ds.model.param[1] = 1.0e-3f / transmissivityFactor(ds);  // 1e-3 m2/s
  ds.model.param[2] = 0.1f;                                // r/B of a leaky model, Sy of NU75
  ds.model.param[3] = 1.0f;                                // sqrt(Kz/Kr)
  ds.model.param[4] = 0.0f;
}

std::optional<StraightLineStart> straightLineStart(const DataSet& ds) {
  if (ds.testCode[0] != 'F' || ds.testCode[3] == 'R') return std::nullopt;
  const int n = std::min<int>(ds.nPoints, kMaxPoints);
  // Written as !(x > 0) so that NaN is refused too.
  if (n < 3 || !(ds.testRate > 0) || ds.testRate >= kNone || !(ds.obsRadius > 0) ||
      ds.obsRadius >= kNone)
    return std::nullopt;
  const double tFirst = ds.obsTime[0], tLast = ds.obsTime[static_cast<std::size_t>(n - 1)];
  if (!(tFirst > 0) || !(tLast > tFirst)) return std::nullopt;
  // The geometric mean is the middle in log time: times 1 to 100 give 10. The scan below relies on
  // ascending times and leaves at least three points.
  const double middle = std::sqrt(tFirst * tLast);
  int from = 0;
  while (from < n - 3 && ds.obsTime[static_cast<std::size_t>(from)] < middle) ++from;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const int count = n - from;
  for (int i = from; i < n; ++i) {
    const double x = std::log10(static_cast<double>(ds.obsTime[static_cast<std::size_t>(i)]));
    const double y = ds.obsDrawdown[static_cast<std::size_t>(i)];
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double det = count * sxx - sx * sx;
  // det is zero when all the fitted times are equal, and both divisions below need it.
  if (!(det > 0)) return std::nullopt;
  const double b = (count * sxy - sx * sy) / det;  // drawdown per log cycle
  const double a = (sy - b * sx) / count;
  if (!(b > 0)) return std::nullopt;
  // In metres and seconds.
  const double q = ds.testRate * static_cast<double>(flowFactor(ds));
  const double slope = b * static_cast<double>(drawdownFactor(ds));
  // The drawdown unit cancels in -a/b, so t0 needs only the time factor: a = 1 and b = 0.5 give
  // 0.01, which is 0.6 s for minutes.
  const double t0 = std::pow(10.0, -a / b) * static_cast<double>(timeFactor(ds));
  const double r = ds.obsRadius * static_cast<double>(obsRadiusFactor(ds));
  const double trans = 2.3 * q / (4.0 * std::numbers::pi * slope);
  const double stor = 2.25 * trans * t0 / (r * r);
  const double tOut = trans / static_cast<double>(transmissivityFactor(ds));
  if (!std::isfinite(stor) || !std::isfinite(tOut) || !(stor > 0) || !(tOut > 0) ||
      stor >= 1.0e10 || tOut >= 1.0e10)
    return std::nullopt;
  return StraightLineStart{static_cast<float>(stor), static_cast<float>(tOut)};
}

}  // namespace veldo
