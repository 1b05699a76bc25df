#pragma once
// The frame of a plot with its ticks and axis numbers. Lengths are inches from the
// current plot origin.

#include <cstdint>

#include "plot/PlotContext.h"

namespace veldo {

// Frame, inner ticks and both axes. A step of 0 selects a decade axis, whose minor count
// is then the exponent of the lowest decade; a negative yDivSize draws a decade axis
// downwards from the origin. labelX false leaves the horizontal axis bare.
void GNGRID(PlotContext& pc, float xDivSize, float yDivSize, std::int16_t xDivCount,
            std::int16_t yDivCount, float xStart, float yStart, float xStep, float yStep,
            std::int16_t xMinor, std::int16_t yMinor, bool labelX);

// Linear (or, with minor <= 0, factor) axes of count major divisions from (x0, y0).
void LNHAX(PlotContext& pc, float x0, float y0, float tickLength, float start, float step,
           float divSize, float tickHeight, std::int16_t minor, std::int16_t count);
void LNVAX(PlotContext& pc, float x0, float y0, float tickLength, float start, float step,
           float divSize, float tickHeight, std::int16_t minor, std::int16_t count);
// Decade axes (note the argument order of the horizontal one: y0 first).
void LGHAX(PlotContext& pc, float y0, float x0, float tickLength, float decadeSize,
           float tickHeight, std::int16_t lowExponent, std::int16_t count);
void LGVAX(PlotContext& pc, float x0, float y0, float tickLength, float decadeSize,
           float tickHeight, std::int16_t lowExponent, std::int16_t count);

}  // namespace veldo
