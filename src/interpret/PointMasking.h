#pragma once
// Masking of observation points on the graphics screen: a blinking crosshair moved from
// point to point with the cursor pad, M and U to mask and unmask, A to unmask all; for a
// variable-rate test the flow-rate schedule under the data plot is masked the same way.

#include "data/Masking.h"
#include "plot/PlotContext.h"

namespace veldo {

// The crosshair's blink, kept for the run: its speaker cycles and delay count per half
// cycle, calibrated from the clock at the first blinks so that one blink lasts about
// 0.36 seconds; and whether it blinks silently (Alt-S toggles, every masking starts quiet).
struct CrosshairPace {
  static constexpr int kInitialDelay = 8000;
  int blinkCycles = 2;
  int blinkDelay = kInitialDelay;
  bool quiet = true;
};

// The masking on the screen the data plot has just drawn (MASK command, M key of the
// interpretation). Ends with the data set in its storage convention (active points first),
// the crosshair back on the observation curve and modelComputed, resolutionValid and
// equivalenceValid clear.
void MASK(PlotContext& pc, MaskFlags& mask, CrosshairPace& pace);

// One blink of the crosshair at (x, y), inches from the current plot origin: drawn by
// exclusive-or, shown, then removed.
void CRSHRS(PlotContext& pc, CrosshairPace& pace, float x, float y);

}  // namespace veldo
