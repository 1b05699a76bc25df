#pragma once
// The fixed-column number forms of the printed reports: fixed point with d decimals and
// the exponent form with one digit before the point, both right-aligned in w columns.
// A value that does not fit (or is not finite) fills its columns with asterisks.

#include <string>

namespace veldo {

// Fixed point, w columns, d decimals: "  2170.000". A leading "0" before the point is
// dropped only when the value would not fit otherwise.
std::string fixedForm(double value, int w, int d);
// Exponent form, w columns, d decimals, one digit before the point: " 3.900E-05".
std::string exponentForm(double value, int w, int d);

}  // namespace veldo
