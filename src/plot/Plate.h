#pragma once
// The plot plate: border lines, the preview's inch marks, the title block and the plate
// label. All lengths are plate inches from the plate origin.

#include <string_view>

#include "plot/PlotContext.h"

namespace veldo {

// shrinkFactor for the screen preview; a plate larger than the screen reduces the
// screen's pixels per inch so that it fits.
void SHRINK(PlotContext& pc);

// Border lines, inch marks of a reduced preview, title block and plate label.
void BORDER(PlotContext& pc);

// text(1..length) centred at (xc, yc); the height is reduced when the text would not fit
// in halfWidth. Returns the trimmed length.
int PLTSTR(PlotContext& pc, std::string_view text, int length, float xc, float yc, float& height,
           float halfWidth);

// A rectangle: lower left, lower right, upper right, upper left, lower left.
void BOXIT(PlotContext& pc, float xc, float yc, float halfWidth, float halfHeight);

}  // namespace veldo
