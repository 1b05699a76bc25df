#pragma once
// Damped least-squares fitting of the model parameters in log space: one Gauss-Newton
// step per iteration with the damping chosen by a short line search, and the parameter
// resolution matrix of each complete step.

#include <string>
#include <string_view>

#include "fit/InvWork.h"
#include "model/Calc.h"
#include "text/FixedText.h"

namespace veldo {

// What the fit reads and writes: the forward context (data set, flags, settings, and the
// observer that shows the progress) and the inversion work area.
struct FitContext {
  ForwardContext& fwd;
  InvWork& inv;

  DataSet& ds() { return fwd.ds; }
  RunFlags& flags() { return fwd.flags; }
  NumericsObserver& observer() { return fwd.observer; }
};

// Convergence: the step gained less than ratioTol (E_prev / E < ratioTol) or the percent
// error fell below percentTol. Writes the running error line and the closing line
// (" CONVERGENCE IN  nn ITERATIONS" or " nn ITERATIONS EXHAUSTED"; a run ended by the gain
// rule while its error is still above 100 % is reported as stalled instead, with a hint to try
// other starting values: the parameters and results are the same). The caller arms Ctrl-K
// (observer().armStop()) before and disarms it after. Returns the number of iterations run.
int INVERT(FitContext& fc, int maxIter, float ratioTol, float percentTol);

// One damped Gauss-Newton step. On return param holds the best parameters found,
// modelComputed is set (unless stopped) and, after a complete step, resolutionValid is set
// and ds.resolution holds the packed matrix. inv.stopped tells whether Ctrl-K ended it.
void ADJUST(FitContext& fc);

// fitError of the trial step for damping |lambda|; param is unchanged on return.
float ERMS(FitContext& fc, float lambda);

// A trial step of ERMS before it is judged and undone.
struct TrialStep {
  float error = 0;       // fitError of the trial model
  bool finite = true;    // every moved parameter is finite
  bool stopped = false;  // Ctrl-K was seen when its model had been computed
  bool clean = false;    // its calculation completed and printed nothing
  float splineLast = 0;  // the spline's last answer after it
};
// ERMS's trial for damping |lambda|: the step solved in the work area behind the normal
// matrix, param moved by it (and left there), its model computed and, on the
// interpretation screen, drawn.
TrialStep trialStep(FitContext& fc, float lambda);
// ERMS's judgement of a trial, made on trial (the data set at the trial's parameters and
// model): it becomes the best of the step when its error is no worse than the best so far
// and it was neither stopped nor infinite.
void keepIfBest(InvWork& inv, const TrialStep& t, const DataSet& trial);

// Line search over the damping between the bounds; writes the chosen damping.
void SEARCH(FitContext& fc, float lambdaLow, float lambdaHigh, float& lambdaBest);

// Gaussian elimination without pivoting of a, n equations with m right-hand sides:
// first the n x n coefficients, equation by equation (a[i*n + c]; the systems of the fit
// are symmetric, so column order serves as well), then m values per equation
// (a[n*n + i*m + r] = right-hand side r of equation i). The right-hand sides end as the
// solution. Returns false when a pivot below 1e-10 in magnitude stopped the elimination
// (the right-hand sides are then left partly reduced).
bool SOLVE(float* a, int n, int m);

// Dot product of n elements of x and y taken with strides incX, incY, in single precision.
float XTY(const float* x, int incX, const float* y, int incY, int n);

// x(k) := x(k) - a * y(k), k = 0..n-1.
void VMXU(float* x, float a, const float* y, int n);

// Resolution matrix (N + |lambda| I)^-1 N from the normal matrix at the start of invWork;
// writes the packed lower triangle (R11 R21 R22 R31 ...) to the start of invWork and to
// ds.resolution, and sets resolutionValid.
void RESOLV(FitContext& fc, float lambda);

// R(i, k) (0-based) from the packed lower triangle.
float resolutionAt(const DataSet& ds, int i, int k);

// The running error line: k <= 0 starts it for the data set name; k > 0 adds the current
// fitErrorPercent. The observer shows it ("NAME:" at the cursor, then each value followed
// by " %", wrapping after column 72).
void ERROUT(FitContext& fc, const FixedText<8>& name, int k);

// Text of one error value as ERROUT writes it, without the position logic ("  12.3" ->
// " 12.3"): one decimal in 7 columns up to 99999, else exponent form with 2 decimals in 9
// columns, leading blanks cut to one.
std::string errorText(float percent);

}  // namespace veldo
