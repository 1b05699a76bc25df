#pragma once
// Automatic axis scaling: the ranges, decades and linear divisions of the plot axes.

#include <cstdint>

namespace veldo {

// Widens vMin and vMax over |X(1..n)|, zeros skipped (the caller starts them at
// 1.0e30 and -1.0e30).
void GETNX(const float* x, int n, float& vMin, float& vMax);

// Decade exponents that enclose the range; at least one decade.
void LOGNX(float vMin, float vMax, std::int16_t& low, std::int16_t& high);

// The same for powers of two, on the values as given; the caller makes the count >= 1.
void LOG2NX(float vMin, float vMax, std::int16_t& low, std::int16_t& high);

// A linear division of the range into count steps from start, with minor ticks.
void LINNX(float vMin, float vMax, float& start, float& step, std::int16_t& count,
           std::int16_t& minor);

}  // namespace veldo
