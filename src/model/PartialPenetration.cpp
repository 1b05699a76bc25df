#include "model/PartialPenetration.h"

#include <cmath>

#include "model/LeakyWell.h"

namespace veldo {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxModes = 10000;
}  // namespace

float PARTH(float u, const PenetrationGeometry& geo, float seriesTol, const AbortPoll& aborted) {
  const float leak = geo.leakBeta;
  const float w0 = WL(u, leak / 2.0f, aborted);
  const double d = geo.pumpTopRel, l = geo.pumpBottomRel;
  const double dObs = geo.obsTopRel, lObs = geo.obsBottomRel;
  if (geo.obsTopRel == geo.obsBottomRel && geo.pumpTopRel == geo.pumpBottomRel) return w0;
  if (geo.obsBottomRel == 1.0f && geo.obsTopRel == 0.0f && geo.pumpBottomRel == 1.0f && geo.pumpTopRel == 0.0f)
    return w0;

  const bool piezometer = geo.obsTopRel == geo.obsBottomRel;
  const double p = piezometer ? kPi * (l - d) / 2.0 : kPi * kPi * (l - d) * (lObs - dObs) / 2.0;
  double tol = seriesTol * 0.01 * p;
  if (tol < 1.0e-20) tol = 1.0e-20;

  const double aniso = geo.rAnisoOverB;
  double sum = 0.0;
  double betaPrev = std::sqrt((kPi * aniso) * (kPi * aniso) + static_cast<double>(leak) * leak);
  float w = WL(u, static_cast<float>(betaPrev / 2.0), aborted);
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
      const double betaN = std::sqrt((npi * aniso) * (npi * aniso) + static_cast<double>(leak) * leak);
      if (std::fabs(betaN - betaPrev) / betaPrev > seriesTol) {
        w = WL(u, static_cast<float>(betaN / 2.0), aborted);
        betaPrev = betaN;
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
