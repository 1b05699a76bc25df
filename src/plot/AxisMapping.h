#pragma once
// Mapping of values to positions (inches from the plot origin) on the plot axes.

#include <cstdint>

#include "data/PlotSettings.h"

namespace veldo {

// Sets offset and scale of an axis. lowOrMinor is the exponent of the lowest decade of a
// log axis.
void FINDAS(float& offset, float& scale, float start, float divSize, float step,
            std::int16_t lowOrMinor, bool log);

// Position of v on an axis.
float PLOFX(float v, float divSize, float offset, float scale, bool log);

// Exchanges the second y-axis set (flow-rate plot) with the y fields.
void SWAPAX(AxisSettings& axes);

}  // namespace veldo
