// The damped Gauss-Newton inversion in log space: INVERT runs the iterations, ADJUST makes
// one step, SEARCH chooses the damping from trial steps evaluated by ERMS.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fit/DampingTrials.h"
#include "fit/Inversion.h"
#include "fit/JacobianCurves.h"

namespace veldo {

namespace {

constexpr float kInvLog10Of1p1 = 24.158857f;  // 1 / log10(1.1): sensitivity per decade
constexpr float kMaxStepDecades = 1.5f;

bool screenUp(FitContext& fc) { return fc.flags().equivRequested; }

int pointCount(const DataSet& ds) { return std::clamp<int>(ds.nPointsTotal, 0, kMaxPoints); }

// Replaces the trial curve on the interpretation screen by the current model curve.
void showTrialCurve(FitContext& fc) {
  NumericsObserver& obs = fc.observer();
  InvWork& inv = fc.inv;
  const int n = pointCount(fc.ds());
  if (inv.trialCurveDrawn) obs.drawCurve(inv.trialCurve.data(), n);
  std::copy_n(fc.ds().calcDrawdown.begin(), n, inv.trialCurve.begin());
  obs.drawCurve(inv.trialCurve.data(), n);
  inv.trialCurveDrawn = true;
}

}  // namespace

TrialStep trialStep(FitContext& fc, float lambda) {
  DataSet& ds = fc.ds();
  InvWork& inv = fc.inv;
  auto& param = ds.model.param;
  const int n = ds.model.nParams;
  lambda = std::fabs(lambda);

  // [N + lambda I | g] behind the normal matrix, so that N and g survive this trial.
  const float* nm = inv.invWork.data();
  float* a = inv.invWork.data() + n * n;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < n; ++c) a[i * n + c] = nm[c * n + i] + (i == c ? lambda : 0.0f);
    a[n * n + i] = inv.residual[i];
  }
  SOLVE(a, n, 1);

  TrialStep t;
  for (int i = 0; i < n; ++i) {
    float d = a[n * n + i];
    // A step from a singular or non-finite system is no step at all.
    if (!std::isfinite(d)) d = 0.0f;
    d = std::clamp(d, -kMaxStepDecades, kMaxStepDecades);
    param[i] = param[i] * std::pow(10.0f, d);
    if (!std::isfinite(param[i])) t.finite = false;
  }
  fc.flags().modelComputed = false;
  CALC(fc.fwd);
  t.stopped = fc.observer().stopRequested();
  t.clean = fc.flags().modelComputed && fc.fwd.table.calcMessages == 0;
  t.splineLast = fc.fwd.table.splineLast;
  if (screenUp(fc) && !t.stopped) showTrialCurve(fc);
  t.error = ds.fitError;
  return t;
}

void keepIfBest(InvWork& inv, const TrialStep& t, const DataSet& trial) {
  if (t.error <= inv.stepBestError && !t.stopped && t.finite) {
    inv.stepBestError = t.error;
    inv.stepBestParam = trial.model.param;
    inv.stepBestModelKept = t.clean;
    if (t.clean) {
      std::copy_n(trial.calcDrawdown.begin(), pointCount(trial), inv.stepBestCurve.begin());
      inv.stepBestFitError = trial.fitError;
      inv.stepBestPercent = trial.fitErrorPercent;
      inv.stepBestSplineLast = t.splineLast;
    }
  }
}

namespace {

// The step's closing calculation when it lands on the best trial's kept model: that model
// as the calculation would give it again (shown as a calculation).
bool takeKeptModel(FitContext& fc) {
  DataSet& ds = fc.ds();
  const InvWork& inv = fc.inv;
  if (!inv.stepBestModelKept ||
      std::memcmp(ds.model.param.data(), inv.stepBestParam.data(), sizeof inv.stepBestParam) != 0)
    return false;
  NumericsObserver& obs = fc.observer();
  const bool onScreen = fc.flags().equivRequested;
  obs.calculationStarted(onScreen);
  std::copy_n(inv.stepBestCurve.begin(), pointCount(ds), ds.calcDrawdown.begin());
  ds.fitError = inv.stepBestFitError;
  ds.fitErrorPercent = inv.stepBestPercent;
  fc.fwd.table.splineLast = inv.stepBestSplineLast;
  fc.flags().modelComputed = true;
  obs.calculationFinished(onScreen);
  return true;
}

}  // namespace

float ERMS(FitContext& fc, float lambda) {
  auto& param = fc.ds().model.param;
  const auto start = param;
  const TrialStep t = trialStep(fc, lambda);
  keepIfBest(fc.inv, t, fc.ds());
  // Undo the trial exactly (dividing by the factor again would leave rounding behind).
  param = start;
  fc.flags().modelComputed = false;
  return t.error;
}

void SEARCH(FitContext& fc, float lambdaLow, float lambdaHigh, float& lambdaBest) {
  if (!(lambdaLow < lambdaHigh)) return;
  float L[4], E[4];  // descending dampings L1 > L2 > L3 > L4 and their trial errors
  L[0] = lambdaHigh;
  L[3] = lambdaLow;
  const bool spread = !(lambdaLow <= 0.0f || lambdaHigh <= 0.0f);
  if (spread) {
    const float s = std::pow(10.0f, std::log10(lambdaLow / lambdaHigh) / 3.0f);
    L[1] = s * L[0];
    L[2] = s * L[1];
  }
  {
    // The first trials do not depend on one another: computed side by side (not while the
    // interpretation screen draws each of them as it comes).
    std::vector<float> first{L[0], L[3]};
    if (spread) first.insert(first.end(), {L[1], L[2]});
    DampingTrials trials(fc, first, screenUp(fc) ? 1 : fc.inv.threads);
    E[0] = trials.take(0);
    E[3] = trials.take(1);
    if (!spread) return;
    E[1] = trials.take(2);
    E[2] = trials.take(3);
  }
  int pass = 1;
  for (;;) {
    // A smaller damping wins unless its error is more than 1 % worse than the best so far.
    int b = 0;
    float threshold = 1.01f * E[0];
    for (int k = 1; k < 4; ++k) {
      if (E[k] <= threshold) {
        b = k;
        threshold = 1.01f * E[k];
      }
    }
    lambdaBest = L[b];
    if (pass > 2) return;
    ++pass;
    if (b == 0) {
      if (E[2] / E[0] < 2.0f && E[1] / E[0] < 2.0f) return;
      for (int k = 3; k > 0; --k) {
        L[k] = L[k - 1];
        E[k] = E[k - 1];
      }
      L[0] = 2.0f * L[1];
      E[0] = ERMS(fc, L[0]);
    } else if (b == 3) {
      if (E[1] / E[3] < 2.0f && E[2] / E[3] < 2.0f) return;
      for (int k = 0; k < 3; ++k) {
        L[k] = L[k + 1];
        E[k] = E[k + 1];
      }
      L[3] = L[2] / 2.0f;
      E[3] = ERMS(fc, L[3]);
    } else {
      if (E[b - 1] / E[b] < 2.0f && E[b + 1] / E[b] < 2.0f) return;
      const float q1 = L[b + 1] / L[b];
      const float q2 = 0.9f * L[b] / L[b - 1];
      // Five values in descending order, then one end dropped.
      float L5[5], E5[5];
      int at;  // index of the new value among the five
      if (q1 >= q2) {
        at = b + 1;
      } else {
        at = b;
      }
      const float newL = std::sqrt(L[at - 1] * L[at]);
      for (int k = 0, src = 0; k < 5; ++k) {
        if (k == at) continue;
        L5[k] = L[src];
        E5[k] = E[src];
        ++src;
      }
      L5[at] = newL;
      E5[at] = ERMS(fc, newL);
      const int first = (b == 2 && at == 3) ? 1 : 0;  // b = 3 (of 1..4), new between L3, L4
      for (int k = 0; k < 4; ++k) {
        L[k] = L5[first + k];
        E[k] = E5[first + k];
      }
    }
  }
}

void ADJUST(FitContext& fc) {
  DataSet& ds = fc.ds();
  RunFlags& flags = fc.flags();
  InvWork& inv = fc.inv;
  NumericsObserver& obs = fc.observer();
  auto& param = ds.model.param;
  const int n = ds.model.nParams;
  const int np = ds.nPoints;
  const bool screen = screenUp(fc);
  bool xorArmed = false, savedXor = false;
  inv.stopped = false;

  flags.resolutionValid = false;
  if (!flags.modelComputed) CALC(fc.fwd);
  if (!obs.stopRequested()) {
    // The Jacobian must fit in the work storage (and the points in their arrays).
    if (n * np > kInvWorkSize || n > kMaxFitParams || np > kMaxPoints || np < 0) {
      obs.printLine(" NUMBER OF PARAMETERS TIMES NUMBER OF OBSERVATIONS ");
      obs.printLine("MUST BE .LE. 890");
      return;
    }
    for (int i = 0; i < np; ++i)
      inv.residual[i] = std::log10(std::fabs(ds.obsDrawdown[i] / ds.calcDrawdown[i]));
    if (screen) {
      obs.derivativesStarted(n);
      obs.selectPen(11);
    }
    const float e0 = ds.fitError;

    savedXor = obs.setXor(true);
    xorArmed = true;
    inv.trialCurveDrawn = false;
    std::array<float, kMaxPoints> base{};
    std::copy_n(ds.calcDrawdown.begin(), np, base.begin());

    float* jac = inv.invWork.data();
    bool stop = false;
    // The raised curves do not depend on one another: computed side by side (not while
    // the interpretation screen draws each of them as it comes).
    std::vector<int> curveColumns;
    for (int j = 0; j < n; ++j)
      if (!ds.model.paramFixed[j] && 1.1f * param[j] != 0.0f) curveColumns.push_back(j);
    JacobianCurves curves(fc, curveColumns, screen ? 1 : inv.threads);
    int nextCurve = 0;
    for (int j = 0; j < n && !stop; ++j) {
      if (screen) obs.derivativeColumn(j + 1);
      const float p = param[j];
      param[j] = 1.1f * p;
      flags.modelComputed = false;
      const bool fixed = ds.model.paramFixed[j];
      if (!fixed && param[j] != 0.0f) {
        curves.take(nextCurve++);
        if (screen && !obs.stopRequested()) showTrialCurve(fc);
      }
      param[j] = p;
      flags.modelComputed = false;
      if (obs.stopRequested()) {
        stop = true;
        break;
      }
      for (int i = 0; i < np; ++i) {
        float v = 0.0f;
        if (!fixed && p != 0.0f) {
          const float q = ds.calcDrawdown[i] / base[i];
          if (q != 0.0f) v = std::log10(std::fabs(q)) * kInvLog10Of1p1;
        }
        jac[j * np + i] = v;
      }
    }

    if (!stop) {
      // Gradient and normal matrix; both are formed apart and then stored, since each
      // overwrites what it is formed from.
      float g[kMaxFitParams];
      for (int j = 0; j < n; ++j) g[j] = XTY(&jac[j * np], 1, inv.residual.data(), 1, np);
      std::copy_n(g, n, inv.residual.begin());
      float nm[kMaxFitParams * kMaxFitParams];
      for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) nm[c * n + r] = XTY(&jac[r * np], 1, &jac[c * np], 1, np);
      std::copy_n(nm, n * n, jac);

      inv.stepBestError = e0;
      inv.stepBestParam = param;
      inv.stepBestModelKept = false;
      float trace = 0.0f;
      for (int j = 0; j < n; ++j) trace += inv.invWork[j * n + j];
      if (trace * 1.0e-5f < trace) {
        if (screen) obs.solving();
        float lambdaBest = trace;
        SEARCH(fc, trace * 1.0e-5f, trace, lambdaBest);
        param = inv.stepBestParam;
        if (!obs.stopRequested()) RESOLV(fc, lambdaBest);
      }
    }
  }

  // End of the step.
  flags.modelComputed = false;
  const bool stop = obs.stopRequested();
  obs.disarmStop();
  if (screen && inv.trialCurveDrawn) obs.drawCurve(inv.trialCurve.data(), pointCount(ds));
  inv.trialCurveDrawn = false;
  if (xorArmed) obs.setXor(savedXor);
  if (!stop && !takeKeptModel(fc)) CALC(fc.fwd);
  if (screen) {
    obs.stepEnded();
    obs.selectPen(15);
  }
  inv.stopped = stop;
}

int INVERT(FitContext& fc, int maxIter, float ratioTol, float percentTol) {
  DataSet& ds = fc.ds();
  NumericsObserver& obs = fc.observer();
  const FixedText<8> name = ds.dataSetName;
  int k = 0;
  ERROUT(fc, name, 0);
  if (!fc.flags().modelComputed) CALC(fc.fwd);
  ERROUT(fc, name, 1);
  float ePrev = ds.fitError;
  bool converged = false;
  for (k = 1; k <= maxIter; ++k) {
    // Each step disarms Ctrl-K when it ends; arm it again so that every step of the run,
    // not only the first, can be stopped.
    if (k > 1) obs.armStop();
    ADJUST(fc);
    CALC(fc.fwd);
    ERROUT(fc, name, k);
    if (fc.inv.stopped || ePrev / ds.fitError < ratioTol || ds.fitErrorPercent < percentTol) {
      converged = true;
      break;
    }
    ePrev = ds.fitError;
  }
  char line[80];
  // The gain rule also ends a fit that is stuck far from any real data (an RMS misfit of
  // more than a factor 2, 100 %): that is no convergence, and the user is told so.
  constexpr float kStalledFrom = 0.30103f;  // log10(2), decades
  // (With every parameter fixed or zero nothing was fitted: that run converges at once.)
  bool anyFree = false;
  for (int j = 0; j < std::min<int>(ds.model.nParams, kFixedFlags); ++j)
    anyFree = anyFree || (!ds.model.paramFixed[static_cast<std::size_t>(j)] &&
                          ds.model.param[static_cast<std::size_t>(j)] != 0.0f);
  const bool stalled = converged && anyFree && !fc.inv.stopped &&
                       !(ds.fitErrorPercent < percentTol) && !(ds.fitError <= kStalledFrom);
  if (stalled) {
    const double pct = ds.fitErrorPercent;
    if (pct <= 99999.0)
      std::snprintf(line, sizeof line, " STALLED AFTER %3d ITERATIONS AT AN ERROR OF %.1f %%", k,
                    pct);
    else
      std::snprintf(line, sizeof line, " STALLED AFTER %3d ITERATIONS AT AN ERROR OF %.2E %%", k,
                    pct);
    obs.fitFinished(line);
    obs.printLine(" NOT CONVERGED: TRY OTHER STARTING VALUES (EDIT MODEL)");
    return k;
  }
  if (converged) {
    std::snprintf(line, sizeof line, " CONVERGENCE IN %3d ITERATIONS", k);
  } else {
    k = maxIter;
    std::snprintf(line, sizeof line, " %3d ITERATIONS EXHAUSTED", k);
  }
  obs.fitFinished(line);
  fc.inv.converged = converged;
  return k;
}

}  // namespace veldo
