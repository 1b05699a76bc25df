#pragma once
// The forms of the plots: the plate form and the axis form.

#include <cstdint>

#include "forms/InputState.h"
#include "plot/PlotContext.h"

namespace veldo {

// The plate form: edits ds.plate; showEquivalence receives the answer to PLOT EQUIVALENT
// MODELS (asked only when hasEquivalence). Leaves plateEdited set. The display unit
// chosen (inch or cm) is remembered in pc.plot for the rest of the run.
void GETWIN(PlotContext& pc, Keyboard& kb, bool hasEquivalence, bool& showEquivalence);

// The axis form: logarithmic axes, downward y axis, automatic or manual scales.
void FIXPLT(PlotContext& pc, Keyboard& kb);

// One decade axis or linear axis at screen row `row`.
void LOGPAR(Keyboard& kb, float& divSize, std::int16_t& divCount, float& start, float& step,
            std::int16_t& lowDecade, int row, bool vertical);
void LINPAR(Keyboard& kb, float& divSize, std::int16_t& divCount, float& start, float& step,
            std::int16_t& minorCount, int row, bool vertical);

// "PLOT WINDOW GOES FROM BOTTOM:         TO TOP:            " at (row, 10).
void PWIN(Console& console, int row);

}  // namespace veldo
