#pragma once
// The test values without which the model curve is undefined, checked before a fit: a fit of
// a curve that is not defined "converges" at a meaningless error.

#include <string>
#include <vector>

#include "data/DataSet.h"

namespace veldo {

// Each value that leaves the model undefined, as "FLOW RATE 0" or "RADIUS NONE": the test's
// rate (the drawdown of a constant-drawdown test, the head of a slug test) and the radius
// when zero, negative, unknown (NONE) or not a number; the aquifer thickness of the partially
// penetrating models (HT64, NU75) when unknown or not a number (a thickness of zero or less
// is taken as 200 by the model). Empty when the model is defined.
std::vector<std::string> undefinedModelInputs(const DataSet& ds);

}  // namespace veldo
