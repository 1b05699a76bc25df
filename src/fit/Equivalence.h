#pragma once
// Equivalence analysis: for every free parameter, how far it can be pushed up and down
// while the fit error stays below an acceptable level, the other parameters compensating
// along the resolution matrix of the last inversion step.

#include <array>

#include "fit/Inversion.h"

namespace veldo {

// The most forward calculations one search (one end of one parameter) may spend.
constexpr int kSearchCalcLimit = 200;

// How a search ended.
enum class SearchEnd {
  Bound,       // a model within the tolerance of the acceptable level (param holds it)
  Inside,      // ran out of room inside the acceptable region (param holds that model)
  OutOfRange,  // no bound within a factor 1000 of the best fit: param is the best fit
  Limit,       // kSearchCalcLimit forward calculations spent: param is the best fit
  Stopped,     // Ctrl-K
};

// Working values of one analysis: the best fit, put back after every search.
struct EquivWork {
  std::array<float, kParamSlots> bestParam{};
  std::array<float, kMaxPoints> bestCalc{};
  float bestError = 0, bestErrorPercent = 0;
};

// The whole analysis. Interactive unless flags.submitted is set (then quiet, with the
// acceptable level 1.2 x the best-fit percent error): the observer is asked for the level
// and shown the table of the ranges as they grow. Returns false when stopped.
bool PARBND(FitContext& fc);

// Search along parameter j (0-based) from the best fit in ew. step > 1 searches upward,
// < 1 downward, and may be changed by the search. acceptLevel, tolerance: percent errors.
// On return param holds the model found for this end, fitErrorPercent and calcDrawdown
// those of the last model computed.
SearchEnd ESEARC(FitContext& fc, const EquivWork& ew, int j, float& step, float acceptLevel,
                 float tolerance);

// Coupled shift: parameter j (0-based) multiplied by f, every other parameter a by
// f^(-R(a,j) / (1 - R(j,j))). Does nothing when 1 - R(j,j) is within 1e-5 of zero or f is
// not a positive finite factor above 1e-10.
void CHANGP(FitContext& fc, int j, float f);

// Value at t of the polynomial through (x(k), y(k)), k = 0..n-1 (Lagrange form).
float FLAGRI(const float* x, const float* y, float t, int n);

// sqrt(a b), the middle of the interpolation bracket, keeping the sign of the pair; the
// product of the roots only where a b itself would overflow or vanish.
float geometricMean(float a, float b);

// Starting step of the upper search from the resolution diagonal R(j,j).
float startingStep(float rjj);

}  // namespace veldo
