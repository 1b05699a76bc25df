// Equivalence analysis: the range of every free parameter over the models whose error
// stays below an acceptable level.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fit/BoundSearches.h"
#include "fit/Equivalence.h"

namespace veldo {

float FLAGRI(const float* x, const float* y, float t, int n) {
  for (int k = 0; k < n; ++k)
    if (t == x[k]) return y[k];
  float p = 1.0f;
  for (int i = 0; i < n; ++i) p *= t - x[i];
  float sum = 0.0f;
  for (int k = 0; k < n; ++k) {
    float den = 1.0f;
    for (int i = 0; i < n; ++i)
      if (i != k && x[i] != x[k]) den *= x[k] - x[i];
    sum += y[k] * (p / (t - x[k]) / den);
  }
  return sum;
}

float startingStep(float rjj) {
  if (rjj >= 0.98f) return 1.44f;
  if (!(rjj >= 0.1f)) return 10.0f;  // also a value that is not a number
  return 1.2f / std::sqrt(rjj);
}

void CHANGP(FitContext& fc, int j, float f) {
  DataSet& ds = fc.ds();
  const int n = std::min<int>(ds.model.nParams, kMaxModelParams);
  if (j < 0 || j >= n) return;
  float v[kMaxModelParams];
  for (int a = 0; a < n; ++a) v[a] = resolutionAt(ds, a, j);
  const float vj = 1.0f - resolutionAt(ds, j, j);
  if (!(std::fabs(vj) > 1.0e-5f)) return;  // fully resolved (or no matrix to speak of)
  for (int a = 0; a < n; ++a) v[a] = -v[a] / vj;
  v[j] = 1.0f;
  if (!(f > 1.0e-10f) || !std::isfinite(f)) return;
  for (int a = 0; a < n; ++a) {
    const float moved = ds.model.param[a] * std::pow(f, v[a]);
    // Far out along a steep valley the factor can overflow; such a parameter stays put
    // rather than becoming infinite.
    if (std::isfinite(moved)) ds.model.param[a] = moved;
  }
}

float geometricMean(float a, float b) {
  if (!((a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f))) return 0.5f * (a + b);
  const float sign = a > 0.0f ? 1.0f : -1.0f;
  const float product = a * b;
  if (std::isnormal(product)) return sign * std::sqrt(product);
  // The product of two values near the ends of the float range overflows or vanishes.
  return sign * (std::sqrt(std::fabs(a)) * std::sqrt(std::fabs(b)));
}

SearchEnd ESEARC(FitContext& fc, const EquivWork& ew, int j, float& step, float acceptLevel,
                 float tolerance) {
  DataSet& ds = fc.ds();
  RunFlags& flags = fc.flags();
  NumericsObserver& obs = fc.observer();
  auto& param = ds.model.param;
  InvWork& inv = fc.inv;
  const bool interactive = !flags.submitted;
  const float bestJ = ew.bestParam[j];
  inv.searchCalcs = 0;

  // A search can come back to the very parameters it computed last (its trial value settles
  // while the error still jumps from one side of the acceptable level to the other), at times
  // for most of its calculations: the model is then the one just computed, and it stands as
  // it is (shown as a calculation, counted as one). Only after a calculation that completed
  // and printed nothing, whose result depends on the parameters alone.
  std::array<float, kParamSlots> lastComputed{};
  bool haveLast = false;
  auto compute = [&]() {
    const bool same = haveLast && flags.modelComputed && fc.fwd.table.calcMessages == 0 &&
                      std::memcmp(param.data(), lastComputed.data(), sizeof lastComputed) == 0;
    if (same) {
      obs.calculationStarted(flags.equivRequested);
      obs.calculationFinished(flags.equivRequested);
    } else {
      flags.modelComputed = false;
      CALC(fc.fwd);
      lastComputed = param;
      haveLast = true;
    }
    ++inv.searchCalcs;
    return obs.stopRequested();
  };
  // The model reached from the best fit with parameter j at x.
  auto evaluate = [&](float x) {
    param = ew.bestParam;
    CHANGP(fc, j, x / bestJ);
    return compute();
  };
  auto bestFit = [&](SearchEnd end) {
    param = ew.bestParam;
    return end;
  };

  // A parameter of zero never moves, and without a finite level no model can be judged:
  // nothing to search.
  if (bestJ == 0.0f || !std::isfinite(bestJ) || !std::isfinite(acceptLevel) ||
      !std::isfinite(tolerance))
    return bestFit(SearchEnd::OutOfRange);

  // Three trial points along the search, X1 on the best-fit side, X3 outward. Every search
  // starts from its own state: no proposal from an interpolation yet.
  float X[3] = {param[j], 0.0f, 0.0f};
  float E[3] = {ds.fitErrorPercent, 0.0f, 0.0f};
  bool haveProposal = false;
  float proposal = 0.0f;
  int k;

  for (;;) {  // expansion trials
    CHANGP(fc, j, step);
    if (compute()) return SearchEnd::Stopped;
    if (interactive) obs.searchTrial();
    X[1] = param[j];
    E[1] = ds.fitErrorPercent;
    if (std::fabs(E[1] - acceptLevel) < tolerance) return SearchEnd::Bound;
    if (E[1] > acceptLevel) {  // overshoot: try the geometric middle
      X[2] = X[1];
      E[2] = E[1];
      X[1] = std::sqrt(step) * X[0];
      k = 1;
      break;
    }
    const float r = std::fabs(acceptLevel - E[1]) / acceptLevel;
    if (r < 0.5f) {
      const float used = step;
      step = step * step;
      param = ew.bestParam;
      if (step > 0.01f && step < 100.0f && inv.searchCalcs < kSearchCalcLimit) continue;
      // The larger step would leave the factor range: go on outward by the step just
      // used, and let the bracketing below find the bound or give up at its limits.
      X[2] = used * X[1];
      k = 2;
      break;
    }
    X[2] = step * X[1];
    k = 2;
    break;
  }

  const float dir = step > 1.0f ? 1.0f : -1.0f;
  for (;;) {
    if (inv.searchCalcs >= kSearchCalcLimit) return bestFit(SearchEnd::Limit);
    if (evaluate(X[k])) return SearchEnd::Stopped;
    E[k] = ds.fitErrorPercent;
    if (std::fabs(E[k] - acceptLevel) < tolerance) return SearchEnd::Bound;
    if (E[k] < acceptLevel && haveProposal) {
      const float ratio = proposal / param[j];
      if (!(ratio <= 100.0f && ratio >= 0.01f)) return SearchEnd::Inside;
    }

    param = ew.bestParam;
    float t;
    if (E[2] < acceptLevel) {  // still inside at the outer point: go further out
      t = step * X[2];
      const float ratio = t / bestJ;
      if (!(ratio >= 0.001f && ratio <= 1000.0f)) return SearchEnd::OutOfRange;
    } else {
      // The bound is bracketed: between X2 and X3 when X2 is inside, else X1 and X2.
      // Pull the ends in by a tenth and bisect on the parabola through the three points.
      float a = E[1] < acceptLevel ? X[1] : X[0];
      float b = E[1] < acceptLevel ? X[2] : X[1];
      const float d = b - a;
      a += 0.1f * d;
      b -= 0.1f * d;
      t = a;
      for (int prediction = 1;; ++prediction) {
        t = geometricMean(a, b);
        const float e = FLAGRI(X, E, t, 3);
        if (prediction == 11 || std::fabs(e - acceptLevel) < tolerance || a == b) break;
        if (e > acceptLevel)
          b = t;
        else
          a = t;
      }
      proposal = t;
      haveProposal = true;
    }

    // Place t among the three points, in their order along the search.
    if ((t - X[1]) * dir < 0.0f) {
      X[2] = X[1];
      E[2] = E[1];
      X[1] = t;
      k = 1;
    } else if ((t - X[2]) * dir <= 0.0f) {
      X[0] = X[1];
      E[0] = E[1];
      X[1] = t;
      k = 1;
    } else {
      X[0] = X[1];
      E[0] = E[1];
      X[1] = X[2];
      E[1] = E[2];
      X[2] = t;
      k = 2;
    }
  }
}

bool PARBND(FitContext& fc) {
  DataSet& ds = fc.ds();
  RunFlags& flags = fc.flags();
  NumericsObserver& obs = fc.observer();
  auto& param = ds.model.param;
  const bool interactive = !flags.submitted;
  const int n = std::min<int>(ds.model.nParams, kMaxModelParams);

  obs.armStop();
  flags.equivRequested = interactive;
  bool stopped = false;
  // The analysis starts from the model curve of the best fit.
  if (!flags.modelComputed) {
    CALC(fc.fwd);
    stopped = obs.stopRequested();
  }
  const bool computedAtStart = flags.modelComputed;
  const int nTotal = std::clamp<int>(ds.nPointsTotal, 0, kMaxPoints);
  EquivWork ew;
  ew.bestError = ds.fitError;
  ew.bestErrorPercent = ds.fitErrorPercent;
  ew.bestParam = param;
  std::copy_n(ds.calcDrawdown.begin(), nTotal, ew.bestCalc.begin());
  const float eBest = ew.bestErrorPercent;
  float acceptLevel = 1.2f * eBest;

  if (!stopped) {
    if (interactive) {
      const float low = std::max(1.05f * eBest, 0.1f);
      const float high = std::max(5.0f * eBest, 25.0f);
      acceptLevel = obs.acceptableLevel(eBest, acceptLevel, low, high);
      obs.equivalenceTable(param.data(), n, ds.model.nParams);
    }

    const float tolerance = 0.1f * (acceptLevel - eBest);
    for (int i = 0; i < n; ++i) ds.paramLow[i] = ds.paramHigh[i] = param[i];

    int m = 0;
    auto record = [&]() {
      ds.eqModelError[m] = ds.fitErrorPercent;
      ds.fitErrorPercent = eBest;
      for (int i = 0; i < n; ++i) {
        ds.eqModel[m][i] = param[i];
        if (param[i] > ds.paramHigh[i]) {
          ds.paramHigh[i] = param[i];
          if (interactive) obs.boundFound(i, true, param[i]);
        }
        if (param[i] < ds.paramLow[i]) {
          ds.paramLow[i] = param[i];
          if (interactive) obs.boundFound(i, false, param[i]);
        }
      }
      ++m;
    };

    // Every search, in the order they are taken: upward and downward for each free parameter.
    std::vector<BoundSearches::Search> plan;
    for (int j = 0; j < n; ++j) {
      if (ds.model.paramFixed[j]) continue;
      const float step0 = startingStep(resolutionAt(ds, j, j));
      plan.push_back({j, step0});
      plan.push_back({j, 1.0f / std::sqrt(step0)});
    }
    BoundSearches searches(fc, ew, acceptLevel, tolerance, plan, fc.inv.threads);
    int next = 0;
    for (int j = 0; j < n && !stopped; ++j) {
      if (ds.model.paramFixed[j]) {
        m += 2;
        continue;
      }
      if (interactive) obs.searchStarted(j);
      if (interactive) obs.searchEnd(true);
      if (searches.take(next++) == SearchEnd::Stopped) {
        stopped = true;
        break;
      }
      record();
      param = ew.bestParam;
      if (interactive) obs.searchEnd(false);
      if (searches.take(next++) == SearchEnd::Stopped) {
        stopped = true;
        break;
      }
      record();
      param = ew.bestParam;
      if (interactive) obs.searchFinished(j);
    }
    if (!stopped && interactive) obs.equivalenceFinished();
  }

  // Back to the best fit, also after a stop.
  param = ew.bestParam;
  std::copy_n(ew.bestCalc.begin(), nTotal, ds.calcDrawdown.begin());
  ds.fitErrorPercent = ew.bestErrorPercent;
  ds.fitError = ew.bestError;
  flags.modelComputed = computedAtStart;
  flags.resolutionValid = true;
  flags.equivalenceValid = !stopped;
  flags.equivRequested = false;
  obs.disarmStop();
  return !stopped;
}

}  // namespace veldo
