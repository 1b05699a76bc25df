#pragma once
// The fit of one submitted data set as BATCH runs it; veldo-fit runs the same.

#include "command/RunState.h"
#include "fit/Inversion.h"

namespace veldo {

struct BatchFitResult {
  int iterations = 0;
  bool converged = false;        // INVERT ended on its convergence test
  bool stopped = false;          // Ctrl-K ended it
  bool equivalenceDone = false;  // the equivalence analysis ran to its end
};

// The current data set of rs: INVERT maxIter with Ctrl-K armed around it (its running error
// line and closing line on rs.console), then with equivalence, when the fit ended on a
// complete step, the quiet equivalence analysis. The data set is taken as submitted for it.
BatchFitResult batchFit(RunState& rs, int maxIter, bool equivalence);
// The same on any data set, flags, settings and observer.
BatchFitResult batchFit(FitContext& fc, int maxIter, bool equivalence);

}  // namespace veldo
