// One submitted data set fitted as BATCH does it.

#include "command/BatchFit.h"

#include "fit/Equivalence.h"
#include "fit/Inversion.h"

namespace veldo {

namespace {

constexpr float kRatioTol = 1.03f;   // a step that gains less than 3 % ends the run
constexpr float kPercentTol = 1.0f;  // as does an error below 1 %

}  // namespace

BatchFitResult batchFit(RunState& rs, int maxIter, bool equivalence) {
  BatchFitResult r;
  rs.flags.modelComputed = rs.flags.resolutionValid = false;
  rs.flags.equivRequested = false;
  {
    ForwardContext fwd = rs.forwardContext();
    FitContext fc{fwd, rs.inv};
    fc.observer().armStop();
    r.iterations = INVERT(fc, maxIter, kRatioTol, kPercentTol);
    fc.observer().disarmStop();
    rs.flags.equivalenceValid = false;
  }
  r.stopped = rs.inv.stopped;
  r.converged = rs.inv.converged && !r.stopped;
  // The analysis needs the resolution of a complete step, as ANALYZE does.
  if (equivalence && rs.flags.resolutionValid && !r.stopped) {
    const bool submitted = rs.flags.submitted;
    rs.flags.submitted = true;  // the quiet form
    ForwardContext fwd = rs.forwardContext();
    FitContext fc{fwd, rs.inv};
    r.stopped = !PARBND(fc);
    rs.flags.submitted = submitted;
    r.equivalenceDone = !r.stopped;
  }
  return r;
}

}  // namespace veldo
