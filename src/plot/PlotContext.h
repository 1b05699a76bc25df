#pragma once
// What the plot routines draw with and into: the pen interface, the current data set
// (whose AxisSettings and PlotPlate they read and fill) and the state shared between the
// data plot, the grid and the callers that draw into the same axes afterwards.

#include <cstdint>

#include "data/DataSet.h"
#include "data/RunFlags.h"
#include "device/Pen.h"

namespace veldo {

struct PlotState {
  float xOrigin = 0, dataOrigin = 0, flowOrigin = 0;  // plate inches
  bool quickPlot = false;                             // text in one pass, frame lines once
  std::int16_t symbolKind = 1;   // point symbol of BOX: 1 square, 4 diagonal cross
  float maxLabelHeight = 0.12f;  // inches
  bool limitLabelHeight = false;
  float yLabelLeft = 0;        // left end of the vertical axis numbers, inches
  float xLabelBottom = 0;      // lowest baseline of the horizontal axis numbers, inches
  AxisSettings savedAxes;      // the user's axes while the interpretation screen forces its own
  bool axesSaved = false;      // savedAxes holds them for the screen now up (not again on redraws)
  bool plateFormInCm = false;  // the plate form shows centimetres (remembered for the run)
};

struct PlotContext {
  DeviceContext& dc;
  DataSet& ds;
  RunFlags& flags;
  PlotState& plot;
  // false: the drawing is not stopped by Ctrl-K (and the keys are not polled). A curve
  // drawn by exclusive-or must be drawn whole, or drawing it again would not remove it.
  bool stoppable = true;

  // Ctrl-K: true when the user asked to stop the drawing.
  bool stopRequested() { return stoppable && dc.console.LKILL(0); }
};

}  // namespace veldo
