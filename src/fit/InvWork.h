#pragma once
// The inversion work area.

#include <array>

#include "data/DataSet.h"

namespace veldo {

constexpr int kInvWorkSize = 890;

struct InvWork {
  std::array<float, kInvWorkSize> invWork{};  // Jacobian, normal matrix, packed resolution
  std::array<float, kMaxPoints> residual{};
  float stepBestError = 0;
  std::array<float, kParamSlots> stepBestParam{};
  std::array<float, kMaxPoints> trialCurve{};
  bool trialCurveDrawn = false;
};

}  // namespace veldo
