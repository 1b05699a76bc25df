#pragma once
// Hankel transforms of order 0 and 1 by the 283-point digital filters of Anderson (1979).

#include <array>

#include "model/ModelHooks.h"

namespace veldo {

constexpr int kHankelPoints = 283;

// The J0 weights (positions 1..283) followed by the J1 weights (284..566), each multiplied
// by 1.0e20 and held in single precision; index 0 here is position 1.
extern const std::array<float, 2 * kHankelPoints> kHankelWeights;

// Integral from 0 to infinity of f(lambda) J_order(lambda b) d lambda. g: abscissa to start
// from (<= 0: the middle of the filter), replaced by the rescue scan's choice; tol: relative
// tolerance of the tails, raised to 1.0e-7 when 1.0e-8 or less. Messages go to hooks.print;
// an abort (hooks.aborted) returns 0.
float DHANKL(float& g, FunctionRef<double(float)> f, float b, float& tol, int order,
             const ModelHooks& hooks);

}  // namespace veldo
