#include "plot/AxisScaling.h"

#include <cmath>

namespace veldo {

void GETNX(const float* x, int n, float& vMin, float& vMax) {
  for (int i = 0; i < n; ++i) {
    if (x[i] == 0.0f) continue;
    const float a = std::fabs(x[i]);
    if (a > vMax) vMax = a;
    if (a < vMin) vMin = a;
  }
}

namespace {
// Truncation towards zero into the 16-bit range, so that absurd ranges stay defined.
std::int16_t truncInt(float v) {
  if (!(v > -32000.0f)) return -32000;
  if (!(v < 32000.0f)) return 32000;
  return static_cast<std::int16_t>(v);
}
}  // namespace

void LOGNX(float vMin, float vMax, std::int16_t& low, std::int16_t& high) {
  const float a = std::fabs(vMin) + 1.0e-20f;
  const float b = std::fabs(vMax) + 1.0e-20f;
  low = a >= 1.0f ? truncInt(std::log10(a)) : truncInt(std::log10(a) - 1.0f);
  high = b < 1.0f ? truncInt(std::log10(b)) : truncInt(std::log10(b) + 1.0f);
  if (high <= low) high = static_cast<std::int16_t>(low + 1);
}

void LOG2NX(float vMin, float vMax, std::int16_t& low, std::int16_t& high) {
  // log2 as the screen has always computed it, through a rounded log10(2).
  auto log2of = [](float v) { return std::log10(v) / 0.30103001f; };
  const float a = vMin, b = vMax;
  low = a >= 1.0f ? truncInt(log2of(a)) : truncInt(log2of(a) - 1.0f);
  high = b < 1.0f ? truncInt(log2of(b)) : truncInt(log2of(b) + 1.0f);
}

void LINNX(float vMin, float vMax, float& start, float& step, std::int16_t& count,
           std::int16_t& minor) {
  float lo = vMin, hi = vMax, s = 1.0f;
  float r = hi - lo;
  if (!(r > 0.0f) || !std::isfinite(r)) {  // also a NaN or infinite range: axis 0 to 1
    lo = 0.0f;
    hi = 1.0f;
    r = 1.0f;
  }
  while (r < 100.0f) {
    lo *= 10.0f;
    hi *= 10.0f;
    s *= 0.1f;
    r = hi - lo;
  }
  const int p = static_cast<int>(std::log10(r));
  const float unit = std::pow(10.0f, static_cast<float>(p));
  const int n = static_cast<int>(r / unit + 1.1f);
  const float span = static_cast<float>(n) * unit;

  int c = n;
  if (c < 4) c *= 2;
  if (c < 4) c *= 2;
  step = span / static_cast<float>(c);
  minor = 5;

  // The stepping loops below walk in single precision; a range far from zero compared
  // with its width could make a step vanish in rounding. Each walk is bounded so such a
  // range gives a crude axis instead of a hang.
  constexpr int kMaxWalk = 1000000;
  start = lo >= 0.0f ? 0.0f : -2.0f * span;
  for (int walk = 0; walk < kMaxWalk; ++walk) {
    while (start + step <= lo && ++walk < kMaxWalk) start += step;
    if (start > lo) {
      start -= step;
      continue;
    }
    break;
  }

  c = 1;
  float end = start + step;
  while (end < hi && c < kMaxWalk) {
    ++c;
    end += step;
  }

  if (c <= 4) {
    if (end - hi >= step / 2.0f) {
      step /= 2.0f;
      end -= step;
      c = 2 * c - 1;
      if (lo - start >= step) {
        start += step;
        --c;
      }
    } else if (lo - start >= step / 2.0f) {
      step /= 2.0f;
      start += step;
      c = 2 * c - 1;
      if (end - hi >= step) --c;
    }
  }
  while (lo - start > step && c > 1) {
    start += step;
    --c;
  }
  while (start + static_cast<float>(c) * step - hi > step && c > 1) --c;

  start *= s;
  step *= s;
  count = static_cast<std::int16_t>(c);
}

}  // namespace veldo
