// One submitted data set fitted as BATCH does it.

#include "command/BatchFit.h"

#include "fit/Equivalence.h"
#include "fit/Inversion.h"

namespace veldo {

namespace {

constexpr float kRatioTol = 1.03f;   // a step that gains less than 3 % ends the run
constexpr float kPercentTol = 1.0f;  // as does an error below 1 %

}  // namespace

BatchFitResult batchFit(FitContext& fc, int maxIter, bool equivalence) {
  BatchFitResult r;
  RunFlags& flags = fc.flags();
  flags.modelComputed = flags.resolutionValid = false;
  flags.equivRequested = false;
  fc.observer().armStop();
  r.iterations = INVERT(fc, maxIter, kRatioTol, kPercentTol);
  fc.observer().disarmStop();
  flags.equivalenceValid = false;
  r.stopped = fc.inv.stopped;
  r.converged = fc.inv.converged && !r.stopped;
  // The analysis needs the resolution of a complete step, as ANALYZE does.
  if (equivalence && flags.resolutionValid && !r.stopped) {
    const bool submitted = flags.submitted;
    flags.submitted = true;  // the quiet form
    r.stopped = !PARBND(fc);
    flags.submitted = submitted;
    r.equivalenceDone = !r.stopped;
  }
  return r;
}

BatchFitResult batchFit(RunState& rs, int maxIter, bool equivalence) {
  ForwardContext fwd = rs.forwardContext();
  FitContext fc{fwd, rs.inv};
  return batchFit(fc, maxIter, equivalence);
}

}  // namespace veldo
