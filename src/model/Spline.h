#pragma once
// Cubic spline through the model table (ModelTable in ForwardSettings.h).
//
// ModelTable fields used here: splineX, splineY (the knots, set by the caller), nSpline,
// and, written by SPLINP: splineSlope (first derivative at each knot), splineB (quadratic
// coefficient of interval j), splineC (cubic coefficient of interval j); SPLINU remembers
// its last result in splineLast. (splineSlope and splineLast were added for this.)

#include <array>

#include "model/ForwardSettings.h"
#include "model/ModelHooks.h"

namespace veldo {

// Coefficients of the spline through splineX/splineY(1..nSpline).
// h: knot spacing, 0 = the differences of splineX (h > 0: every interval is h);
// iopt 0: endv gives the second derivatives at the first and last knot; 1: the end slopes.
// Rejected (nSpline made negative, magnitude kept) for n < 3, h < 0 or iopt not 0 or 1.
// CALC uses the natural spline: SPLINP(table) .
void SPLINP(ModelTable& table, float h = 0.0f, int iopt = 0,
            std::array<float, 2> endv = {0.0f, 0.0f});

// Spline value at x. Outside the knots prints the range line through `print` and returns
// the previous result (0 before any).
float SPLINU(float x, ModelTable& table, const MessageSink& print = {});

}  // namespace veldo
