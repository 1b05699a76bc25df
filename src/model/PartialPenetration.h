#pragma once
// Drawdown of a partially penetrating well in a confined leaky anisotropic aquifer (HT64,
// Hantush 1964): the leaky well function plus a series over the vertical modes.

#include "model/ModelHooks.h"
#include "model/PenetrationGeometry.h"

namespace veldo {

// Dimensionless drawdown at u = r^2 S/(4 T t). Reads the single-precision HT64 fields of
// `geo` (leakBeta, rAnisoOverB, the four screen depths; a piezometer has obsTopRel ==
// obsBottomRel) and seriesTol (ForwardSettings, 0.001). On abort returns the fully
// penetrating value at once.
float PARTH(float u, const PenetrationGeometry& geo, float seriesTol,
            const AbortPoll& aborted = {});

}  // namespace veldo
