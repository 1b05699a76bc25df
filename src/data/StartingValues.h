#pragma once
// Starting values of the model parameters of a data set read from a plain table: the
// model's defaults, and for a constant-rate test S and T from the straight line of its
// late drawdowns against log time (Cooper and Jacob, 1946).
//
// The straight line is fitted by least squares to the drawdowns of the later half of the
// observations in log time (at least three points): drawdown s = a + b log10(t), b the
// drawdown per log cycle and t0 = 10^(-a/b) the time where the line reaches zero. Then
// T = 2.3 Q / (4 pi b) and S = 2.25 T t0 / r^2, computed in metres and seconds and given
// in the data set's units.

#include <optional>

#include "data/DataSet.h"

namespace veldo {

// The model's own parameter values (S 1e-4, T 1e-3 m2/s, r/B 0.1, Sy 0.1, sqrt(Kz/Kr) 1) in
// ds's units, into slots 1..4 (slot 5 cleared); nParams from the model.
void setModelDefaults(DataSet& ds);

struct StraightLineStart {
  float s = 0;  // storage coefficient
  float t = 0;  // transmissivity, in the data set's transmissivity units
};

// The straight-line estimate from the first nPoints observations of a constant-rate test;
// nothing when the test is not one (letter 1 F, not a recovery test), when the rate or the
// radius is not a positive number, or when the late drawdowns do not rise with log time.
std::optional<StraightLineStart> straightLineStart(const DataSet& ds);

}  // namespace veldo
