#pragma once
// Small array helpers shared by the forward calculation and the plots: a sort that carries
// companion arrays along, and the range of an array that ignores "no value" entries.

#include <cstdint>

namespace veldo {

// Sorts x[0..n-1] ascending by repeated exchanges of neighbours, exchanging y in step and,
// when all is true, z and m as well. Each pass runs up to the last unsorted position; the
// passes stop after one without an exchange. n <= 1 does nothing. z and m may be null
// when all is false.
void SORTL(float* x, float* y, float* z, std::uint8_t* m, int n, bool all);

// Widens xmin and xmax (in and out) to the smallest and largest of x[0..n-1], skipping
// every value whose magnitude exceeds 2.0e7 (the stand-ins for "no value"). The caller
// chooses the start values.
void FINDNX(const float* x, int n, float& xmin, float& xmax);

}  // namespace veldo
