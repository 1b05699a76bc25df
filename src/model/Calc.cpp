#include "model/Calc.h"

#include <array>
#include <cmath>
#include <string>

#include "data/Sort.h"
#include "model/CalcSetup.h"
#include "model/Spline.h"

namespace veldo {

namespace {

constexpr float kReplacement = 1.0e-20f;  // stands for a value that is not positive and finite
constexpr int kTableMax = 100;

// Builds the model table over the range of the observation times (widened for the rate
// steps of a variable-rate test and for recovery) and fits the natural spline through it.
// Returns false when the user stopped the calculation.
bool buildModelTable(const DataSet& ds, const CalcSetup& s, const ModelEvaluator& model,
                     const ForwardSettings& settings, ModelTable& table, const AbortPoll& aborted) {
  const int nTotal = s.nTotal;
  float tmin = 1.0e30f, tmax = -1.0e30f;
  FINDNX(ds.obsTime.data(), nTotal, tmin, tmax);

  if (s.testType == 'V') {
    // A rate step can lie closer before an observation than the observations lie apart
    // from each other; the table reaches down to the closest pair of times.
    for (int i = 0; i < nTotal; ++i) table.splineX[i] = ds.obsTime[i];
    SORTL(table.splineX.data(), table.splineY.data(), nullptr, nullptr, nTotal, false);
    for (int i = 1; i < nTotal; ++i) {
      const float diff = table.splineX[i] - table.splineX[i - 1];
      if (diff > 0.0f && diff < tmin) tmin = diff;
    }
  }

  const float ratio = std::exp(2.3025849f / static_cast<float>(settings.splinePerDecade));
  if (s.recovery) tmax = tmax + ds.pumpDuration;

  float low, high;
  if (s.model == ModelKind::NU75) {
    low = tmin * s.argFactor / ratio;
    high = s.argFactor * tmax * ratio;
  } else {
    low = s.argFactor / (ratio * tmax);
    high = ratio * s.argFactor / tmin;
  }

  float x = low;
  for (int k = 0; k < kTableMax; ++k) {
    table.splineX[k] = x;
    table.splineY[k] = model.direct(x);
    if (aborted()) return false;
    table.nSpline = static_cast<std::int16_t>(k + 1);
    if (x > high) break;
    x = x * ratio;
  }
  SPLINP(table);
  return true;
}

}  // namespace

void CALC(ForwardContext& ctx) {
  RunFlags& flags = ctx.flags;
  if (flags.modelComputed) return;
  flags.modelComputed = false;

  DataSet& ds = ctx.ds;
  NumericsObserver& observer = ctx.observer;
  auto kill = [&observer] { return observer.stopRequested(); };
  const AbortPoll aborted(kill);
  ModelTable& table = ctx.table;
  table.calcMessages = 0;
  const MessageSink print = [&observer, &table](std::string_view line) {
    ++table.calcMessages;
    observer.printLine(line);
  };

  CalcSetup s = prepareCalc(ds, ctx.settings);
  ModelEvaluator model(s, ctx.settings, ctx.table, aborted, print);

  const bool onInterpretationScreen = flags.equivRequested;
  observer.calculationStarted(onInterpretationScreen);

  // The table serves only a calculation that reads it: the Theis function is always
  // evaluated directly, and building a table for it would cost a third of its time.
  if (s.useTable) {
    if (!buildModelTable(ds, s, model, ctx.settings, ctx.table, aborted)) return;
  } else if (ctx.settings.splineAll && aborted()) {
    return;  // where the table's first poll would have stopped it
  }

  const float rs = s.responseScale;
  const bool nu75 = s.model == ModelKind::NU75;
  auto argument = [&](float t) { return nu75 ? s.argFactor * t : s.argFactor / t; };

  float errorSum = 0.0f;
  for (int i = 0; i < s.nTotal; ++i) {
    const float t = ds.obsTime[i];
    const float tr = t + ds.pumpDuration;
    const float a = argument(t);
    float c;
    if (s.testType == 'D') {
      c = rs / model(a);
      if (s.recovery) c = c - rs / model(argument(tr));
    } else if (s.testType == 'V') {
      // Superposition of the rate steps: each change is measured from the rate before it,
      // and one of 1 % of the initial rate or less is left out (its rate is still taken as
      // the base of the next change).
      c = rs * model(a);
      if (aborted()) return;
      float qPrev = ds.testRate;
      for (int j = 0; j < s.nFlow; ++j) {
        const float dt = t - ds.flowTime[j];
        if (dt <= 0.0f || std::fabs(dt) < 1.0e-10f) break;
        const float r = (ds.flowRate[j] - qPrev) / ds.testRate;
        const float contribution = rs * r * model(argument(dt));
        if (aborted()) return;
        if (std::fabs(r) > 0.01f) c = c + contribution;
        qPrev = ds.flowRate[j];
      }
    } else {
      c = rs * model(a);
      // Residual drawdown after the pump stopped.
      if (s.recovery) c = rs * model(argument(tr)) - c;
    }

    if (!(c > 0.0f) || !std::isfinite(c)) c = kReplacement;
    ds.calcDrawdown[i] = c;
    if (i < s.nActive) {
      const float e = std::log10(std::fabs(c / ds.obsDrawdown[i]) + 1.0e-30f);
      errorSum += e * e;
    }
    if (aborted()) return;
  }

  // No active points give 0/0 and an observation of zero an infinite sum: the error is then
  // not finite and the percentage keeps its last value.
  ds.fitError = std::sqrt(errorSum / static_cast<float>(ds.nPoints));
  if (std::fabs(ds.fitError) < 30.0f) {
    ds.fitErrorPercent = (std::pow(10.0f, ds.fitError) - 1.0f) * 100.0f;
  }

  flags.modelComputed = true;
  observer.calculationFinished(onInterpretationScreen);
}

}  // namespace veldo
