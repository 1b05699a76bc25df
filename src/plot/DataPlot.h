#pragma once
// The plot of a test: observations as point symbols, masked points, the computed curve
// and, for a variable-rate test, the flow-rate schedule under it; and the parameter box
// of a plot plate.

#include <string_view>

#include "plot/PlotContext.h"

namespace veldo {

// The data plot. operand is blank for the commands, "MASK" or another word on the
// interpretation screen (another word suppresses the flow-rate plot).
void PLOTD(PlotContext& pc, bool toPlotter, bool reserved, bool toScreen, std::string_view operand);

// n points in the current axes, as point symbols or as a connected curve. Points outside
// the axes are skipped and interrupt the curve.
void GNPLOT(PlotContext& pc, const float* x, const float* y, int n, bool symbols);

// One point symbol of kind pc.plot.symbolKind centred on (x, y), half sizes in inches.
void BOX(PlotContext& pc, float x, float y, float w, float h, bool alternate);

// The model-parameter box in the model window of the plate; showEquivalence adds the
// lowest and highest values of the equivalent models.
void PLTMDL(PlotContext& pc, bool showEquivalence);

// The y-axis and x-axis titles with their unit names filled in.
std::string yAxisTitle(const DataSet& ds);
std::string flowAxisTitle(const DataSet& ds);
std::string timeAxisTitle(const DataSet& ds);

}  // namespace veldo
