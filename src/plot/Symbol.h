#pragma once
// Text on the plots, on every device that takes part in the plot.

#include <string_view>

#include "plot/PlotContext.h"

namespace veldo {

// The first n characters of text with the lower left corner at (x, y), height in inches,
// angle in degrees counter-clockwise. Unless quickPlot, text of 0.1 inch or more is drawn
// four times round a small square, for bold lettering on pen plotters.
void SYMBOL(PlotContext& pc, float x, float y, float height, std::string_view text, float angle,
            int n);

// MAKNUM of v, then SYMBOL of the result.
void NUMBER(PlotContext& pc, float x, float y, float height, float v, float angle, int n);

}  // namespace veldo
