/*
 * Converts data values to inches along an axis: FINDAS derives offset and scale, which PLOFX then
 * applies.
 */
#include "plot/AxisMapping.h"

#include <cmath>
#include <utility>

namespace veldo {

void FINDAS(float& offset, float& scale, float start, float divSize, float step,
            std::int16_t lowOrMinor, bool log) {
  if (log) {
    scale = 1.0f;
    // Lowest decade -2 at 1.5 inches per decade gives offset 3, putting 0.01 at 0.
    offset = -static_cast<float>(lowOrMinor) * divSize;
  } else {
    scale = divSize / step;
    offset = -scale * start;
  }
}

float PLOFX(float v, float divSize, float offset, float scale, bool log) {
  if (log) {
    // The sign is dropped, and the small addend keeps log10 finite at zero.
    const float decades = std::log10(std::fabs(v) + 1.0e-20f);
    return scale > 0.0f ? decades * divSize * scale + offset : decades * divSize + offset;
  }
  return scale * v + offset;
}

// A second call undoes the first.
void SWAPAX(AxisSettings& a) {
  std::swap(a.yDivSize, a.altYDivSize);
  std::swap(a.yStart, a.altYStart);
  std::swap(a.yStep, a.altYStep);
  std::swap(a.yScale, a.altYScale);
  std::swap(a.yOffset, a.altYOffset);
  std::swap(a.yDivCount, a.altYDivCount);
  std::swap(a.yMinorCount, a.altYMinorCount);
  std::swap(a.yLog, a.altYLog);
  std::swap(a.yDown, a.altYDown);
}

}  // namespace veldo
