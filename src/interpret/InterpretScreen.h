#pragma once
// The interactive interpretation screen: the data and the model curve on log-log axes with
// five text rows and a one-key menu, on which the user edits a parameter, recomputes the
// curve or takes one inversion step, and compares the new curve with the previous one. The
// MASK command uses the same screen only to mask points.

#include <array>
#include <string_view>

#include "data/Masking.h"
#include "dialogs/NumericsScreen.h"
#include "fit/InvWork.h"
#include "interpret/PointMasking.h"
#include "model/Calc.h"
#include "plot/PlotContext.h"
#include "text/FixedText.h"

namespace veldo {

// What the screen works on: the forward context (data set, flags, settings) with the
// screen its numerics report to, the inversion work area, the plot context (console, pen,
// plot state) over the same data set, and the masking state kept for the run. While the
// screen is up it plugs its curve drawing into numerics.
struct InterpretContext {
  ForwardContext& fwd;
  NumericsScreen& numerics;
  InvWork& inv;
  PlotContext& pc;
  MaskFlags& mask;
  CrosshairPace& pace;

  DataSet& ds() { return fwd.ds; }
  RunFlags& flags() { return fwd.flags; }
  Console& console() { return pc.dc.console; }
};

// The screen for the command word operation (10 characters as typed): MASK and its
// abbreviations mask points and leave, any other word runs the interpretation until Q.
// On return the axis settings are those from before and flags.equivRequested is clear.
void VLEGRF(InterpretContext& ic, std::string_view operation);

// Asks for a new value of param(slot), slot 1..5 (1-based), on row 22, until it is a
// number greater than 0; Esc leaves param unchanged and console.lastKey = 1. line is the
// edit buffer, kept between calls so that F3 recalls the last entry.
void GETRES(InterpretContext& ic, int slot, FixedText<8>& line);

// Blanks row 22 (the prompt row), columns 0..79.
void CLRTOP(Console& console);
// Blanks rows 21..24, columns 0..78.
void CLRDSP(Console& console);

// How the numerics draw on this screen: pen colours through PENCLR, the exclusive-or mode
// of the screen pen, and a curve against the observation times in time order.
FitScreenHooks interpretationFitHooks(PlotContext& pc);

// Draws values(0..n-1) against the observation times as a curve, in time order (a sorted
// copy), in the current pen mode; in exclusive-or mode a second draw removes it.
void drawTimeCurve(PlotContext& pc, const float* values, int n);

}  // namespace veldo
