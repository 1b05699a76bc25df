#pragma once
// Screen geometry of the partially penetrating models (HT64 and NU75), filled by CALC
// before every calculation. Depths are measured down from the top of the aquifer and
// divided by its thickness b (dimensionless, 0 = top, 1 = base).

namespace veldo {

struct PenetrationGeometry {
  // HT64 (single precision, as the leaky well functions take them)
  float rAnisoOverB = 0.0f;    // r * sqrt(Kz/Kr) / b
  float leakBeta = 0.0f;       // leakage factor r/B = param(3)
  float pumpTopRel = 0.0f;     // pumping screen top d
  float pumpBottomRel = 0.0f;  // pumping screen bottom l (at most 1)
  float obsTopRel = 0.0f;      // observation screen top d'
  float obsBottomRel = 0.0f;   // observation screen bottom l' (at most 1); = d' for a piezometer

  // NU75 (double precision)
  double nSigma = 0.0;       // S/Sy
  double nBeta = 0.0;        // (r/b)^2 Kz/Kr = rAnisoOverB^2
  double nSqrtBeta = 0.0;    // rAnisoOverB
  double nPumpTop = 0.0;     // d
  double nPumpBottom = 0.0;  // l
  double nObsTop = 0.0;      // d'; both obs fields zero mark a piezometer
  double nObsBottom = 0.0;   // l'
  double nPiezoDepth = 0.0;  // z of a piezometer, zero otherwise
  double nTsBeta = 0.0;      // ts * nBeta; XNEU75 sets it in its own copy per evaluation
};

}  // namespace veldo
