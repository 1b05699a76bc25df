#pragma once
// What a fit shows while the interactive interpretation screen is up. The inversion only
// decides when to draw; the interpretation screen plugs in how (pen colours, the
// exclusive-or mode and the curve plot of the data window). With no hooks set, or while
// flags.equivRequested is clear, nothing is drawn.

#include <functional>

namespace veldo {

struct FitScreenHooks {
  // Selects the screen pen colour (11 for trial curves, 15 afterwards).
  std::function<void(int colour)> selectPen;
  // Sets the exclusive-or drawing mode and returns the mode it replaced.
  std::function<bool(bool on)> setXor;
  // Draws values(0..n-1) against the observation times of the data set in the current
  // pen mode; in exclusive-or mode a second draw of the same curve removes it.
  std::function<void(const float* values, int n)> drawCurve;
};

}  // namespace veldo
