/*
 * Turns the data set and settings into the constants the forward calculation works with, and
 * evaluates the model function for one argument. CALC runs prepareCalc first, since a
 * ModelEvaluator reads its type codes, tolerances and geometry from the result. Table building
 * goes through direct, the curve itself through operator(), which reads the finished table or
 * falls back on direct. prepareCalc also writes into the data set: a substituted aquifer thickness
 * and adjusted observation screen depths stay there after the calculation.
 */
#include "model/CalcSetup.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "data/Units.h"
#include "model/Neuman.h"
#include "model/PartialPenetration.h"
#include "model/Spline.h"
#include "model/WellFunction.h"

namespace veldo {

namespace {

char upperLetter(char ch) {
  // toupper is undefined for negative values, which a plain char above 127 can be.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

float L(int code) { return unitFactor(UnitTable::Length, code); }
float Tm(int code) { return unitFactor(UnitTable::Time, code); }
float V(int code) { return unitFactor(UnitTable::Volume, code); }

}  // namespace

ModelKind modelKind(const FixedText<4>& modelCode) {
  std::string code(4, ' ');
  for (int i = 0; i < 4; ++i) code[i] = upperLetter(modelCode[i]);
  if (code == "TH35") return ModelKind::TH35;
  if (code == "HT60") return ModelKind::HT60;
  if (code == "HT64") return ModelKind::HT64;
  if (code == "NU75") return ModelKind::NU75;
  return ModelKind::Other;
}

CalcSetup prepareCalc(DataSet& ds, const ForwardSettings& settings) {
  CalcSetup s;
  s.model = modelKind(ds.model.modelCode);
  s.useTable = settings.splineAll && s.model != ModelKind::TH35;
  s.testType = upperLetter(ds.testCode[0]);
  s.wellType = upperLetter(ds.testCode[2]);
  s.recovery = upperLetter(ds.testCode[3]) == 'R';
  s.nTotal = std::clamp<int>(ds.nPointsTotal, 0, kMaxPoints);
  // Bounded by nTotal, not kMaxPoints: 12 active of 10 total gives 10.
  s.nActive = std::clamp<int>(ds.nPoints, 0, s.nTotal);
  s.nFlow = std::clamp<int>(ds.nFlow, 0, kMaxFlow);

  const auto& p = ds.model.param;
  const float S = p[0], T = p[1];
  // The third parameter depends on the model: here a kernel beta, below the leakage beta, and for
  // NU75 the divisor of S.
  s.hantush.kernelBeta = p[2];
  s.hantush.divisionFactor = settings.divisionFactor;

  PenetrationGeometry& g = s.geo;
  const bool partial = s.model == ModelKind::HT64 || s.model == ModelKind::NU75;
  if (partial) {
    if (ds.aquiferThickness <= 0.0f) ds.aquiferThickness = 200.0f;
    g.leakBeta = p[2];
    g.rAnisoOverB = ds.obsRadius * p[3] / ds.aquiferThickness;
    g.pumpTopRel = ds.pumpScreenTop / ds.aquiferThickness;
  }
  // Must precede the relative depths below, which read these fields. F observes over the pumped
  // screen, P at a single depth.
  if (s.wellType == 'F') {
    ds.obsScreenTop = ds.pumpScreenTop;
    ds.obsScreenBottom = ds.pumpScreenBottom;
  } else if (s.wellType == 'P') {
    ds.obsScreenBottom = ds.obsScreenTop;
  }
  const float b = ds.aquiferThickness;
  // A screen reaching below the aquifer ends at its base: 250 in a thickness of 200 gives 1, not
  // 1.25.
  g.pumpBottomRel = std::min(ds.pumpScreenBottom / b, 1.0f);
  g.obsTopRel = ds.obsScreenTop / b;
  g.obsBottomRel = std::min(ds.obsScreenBottom / b, 1.0f);

  // A pumped well's radius is a well radius; any other measuring point's is a distance.
  int kr = ds.unitDistance;
  if (s.wellType == 'F') {
    kr = ds.unitRadius;
    g.rAnisoOverB = g.rAnisoOverB * L(ds.unitRadius) / L(ds.unitDistance);
  }

  const float r = ds.obsRadius * L(kr);
  // With unit factors of 1, r = 10, S = 0.0004 and T = 1 give 0.01, so t = 0.1 has the argument
  // 0.1.
  s.argFactor = r * r * S * L(ds.unitTransLength) * Tm(ds.unitTransTime) /
                (4.0f * T * V(ds.unitTransVolume) * Tm(ds.unitTime));

  if (s.model == ModelKind::NU75) {
    g.nSigma = S / p[2];
    // The 0.01 above becomes 25, which CALC multiplies by time instead of dividing.
    s.argFactor = 0.25f / s.argFactor;  // ts = T t / (S r^2)
    g.nSqrtBeta = g.rAnisoOverB;
    g.nBeta = g.rAnisoOverB * g.rAnisoOverB;
    g.nPumpTop = g.pumpTopRel;
    g.nPumpBottom = g.pumpBottomRel;
    if (s.wellType == 'P') {
      g.nPiezoDepth = g.obsTopRel;
      g.nObsTop = g.nObsBottom = 0.0;
    } else {
      g.nObsTop = g.obsTopRel;
      g.nObsBottom = g.obsBottomRel;
      g.nPiezoDepth = 0.0;
    }
  }

  // 12.566 and 12.5663 stand for 4 pi in the two forms, as the program always had them.
  if (s.testType == 'D') {
    // For D, testRate is a drawdown and CALC divides this scale by the model function; otherwise
    // it multiplies.
    s.responseScale = ds.testRate * 12.566f * Tm(ds.unitFlowTime) * L(ds.unitDrawdown) *
                      V(ds.unitTransVolume) * T /
                      (L(ds.unitTransLength) * V(ds.unitFlowVolume) * Tm(ds.unitTransTime));
  } else {
    s.responseScale =
        ds.testRate * V(ds.unitFlowVolume) * L(ds.unitTransLength) * Tm(ds.unitTransTime) /
        (T * 12.5663f * V(ds.unitTransVolume) * Tm(ds.unitFlowTime) * L(ds.unitDrawdown));
  }
  return s;
}

float ModelEvaluator::direct(float x) const {
  // The negated test also catches NaN.
  if (!(x > 0.0f)) return std::numeric_limits<float>::quiet_NaN();
  switch (s_.model) {
    case ModelKind::HT60:
      return HNTUSH(x, s_.hantush, hooks_.aborted);
    case ModelKind::HT64:
      return PARTH(x, s_.geo, seriesTol_, hooks_.aborted);
    case ModelKind::NU75:
      return XNEU75(x, s_.geo, hooks_, table_.neumanCache);
    case ModelKind::TH35:
    case ModelKind::Other:
      break;
  }
  // An unrecognised model code is computed like TH35.
  return static_cast<float>(WELLF(x));
}

float ModelEvaluator::operator()(float x) const {
  if (s_.useTable) return SPLINU(x, table_, hooks_.printLine);
  return direct(x);
}

}  // namespace veldo
