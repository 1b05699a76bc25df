#pragma once
// The leaky well function W(u, r/B) of Hantush and Jacob, used by HT64:
// W(u, r/B) = integral from u to infinity of exp(-y - b^2/y)/y dy with b = r/(2B).

#include "model/ModelHooks.h"

namespace veldo {

// W(u, r/B) with b = r/(2B), single precision result. The series part (u < 1) polls
// `aborted`; after an abort the value is meaningless.
float WL(float u, float b, const AbortPoll& aborted = {});

// True when WL(u, b') is exactly 0 for every |b'| >= |b|, by WL's own branches: for u >= 1
// every Gauss-Laguerre node has its exponent above 50; below, b^2/u > 50 does that and
// 2|b| > 170 puts K0 out of range. (A series over growing b can end there.)
bool WLZeroBeyond(float u, float b);

// Integral of exp(-y - B^2/y)/y from x to 1 by the double series (x in (0, 1]).
double SERIES(double x, double b, const AbortPoll& aborted = {});

// Shifted leaky integrand for the Gauss-Laguerre rule from base a: exp(-(x+a) - b^2/(x+a)) e^x / (x+a)
// with the e^-x of the weight divided out.
double FCT(double x, double lkB, double lkBase);

// 12-point Gauss-Laguerre sum of f (integral from 0 to infinity of e^-x f(x) dx).
double DQL12(FunctionRef<double(double)> f);

// Modified Bessel function K_N(x), single precision; only N = 0 is computed (other valid
// orders give bk = 0 and ier = 0). ier: 1 for N < 0, 2 for x <= 0, 3 for x > 170.
void BESK(float x, int n, float& bk, int& ier);

}  // namespace veldo
