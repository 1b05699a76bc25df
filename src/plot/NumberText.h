#pragma once
// Number texts of the plots: axis numbers and the values of the parameter box.

#include <cstdint>
#include <string>

namespace veldo {

// Number of decimals to show for an axis value; -1 for zero and whole numbers.
std::int16_t JSIG(float v);

// v with n decimals (at most 9); on return n holds the number of characters. A negative
// n on entry drops the decimal point of a whole number (100.0 -> "100", n = 0 -> "100.").
std::string MAKNUM(float v, int& n);

// x with about `digits` significant digits, in fixed form where that reads well and in
// a short exponent form ("1.23E5", "1.23E-5") otherwise. On return digits holds the
// number of characters; width is the field the exponent form may blank.
std::string GFORMT(float x, int& digits, int width);

}  // namespace veldo
