#pragma once
// The inversion work area.

#include <array>

#include "data/DataSet.h"

namespace veldo {

constexpr int kInvWorkSize = 890;
constexpr int kMaxFitParams = 15;  // the largest system the work storage is laid out for

struct InvWork {
  std::array<float, kInvWorkSize> invWork{};  // Jacobian, normal matrix, packed resolution
  std::array<float, kMaxPoints> residual{};
  float stepBestError = 0;
  std::array<float, kParamSlots> stepBestParam{};
  // The model of the step's best trial, kept when its calculation completed and printed
  // nothing (it then depends on the parameters alone): the step ends on it as it stands.
  bool stepBestModelKept = false;
  std::array<float, kMaxPoints> stepBestCurve{};
  float stepBestFitError = 0, stepBestPercent = 0;
  float stepBestSplineLast = 0;  // the spline's last answer after that calculation
  std::array<float, kMaxPoints> trialCurve{};
  bool trialCurveDrawn = false;

  // Whether the last step was ended by Ctrl-K.
  bool stopped = false;
  // Whether the last INVERT ended on its convergence test (or a stop) rather than running
  // out of iterations.
  bool converged = false;
  // Threads a fit may run its derivative curves, first trial dampings and bound searches
  // on (0: one per core).
  int threads = 0;
  // Forward calculations of the last equivalence search (for its bound).
  int searchCalcs = 0;
};

}  // namespace veldo
