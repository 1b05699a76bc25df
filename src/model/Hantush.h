#pragma once
// The Hantush (1960) function H(u, beta) of a leaky aquifer with storage in the aquitard
// (HT60): H(u, beta) = integral from u to infinity of e^-y/y * erfc(beta sqrt(u) / sqrt(y (y - u))) dy.

#include "model/ModelHooks.h"

namespace veldo {

// What the HT60 integration reads besides u.
struct HantushInputs {
  float kernelBeta = 0.0f;      // beta = param(3)
  float divisionFactor = 0.5f;  // ForwardSettings::divisionFactor
};

// H(u, beta) in single precision. Polls `aborted` once per interval; after an abort the
// value is meaningless.
float HNTUSH(float u, const HantushInputs& in, const AbortPoll& aborted = {});

// Integrand of H at y, for u = modelArg and beta = kernelBeta.
double DHKRNL(double y, double modelArg, float kernelBeta);

// erfc(x) for x >= 0 by Abramowitz & Stegun 7.1.26 (|error| < 1.5e-7), single precision.
float ERFC(float x);

// Six-point Gauss-Legendre integral of f from a to b (negative when a > b).
double GLPQAD(float a, float b, FunctionRef<double(double)> f);

}  // namespace veldo
