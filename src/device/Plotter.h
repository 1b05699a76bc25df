#pragma once
// The seam to the plotters and plot files: the plotter selection and the device routines
// that turn pen commands and texts into a plotter's command stream. PLOTXY and the text
// routine of the plots reach every plotter only through this interface.

#include <string_view>

#include "device/Pen.h"
#include "text/FixedText.h"

namespace veldo {

class PlotterSide {
 public:
  virtual ~PlotterSide() = default;
  // The plotter type for the next output (1..10, 99 = null device, 0 after an Esc in the
  // menu); for serial plotters the port or dump-file name in name, blanks otherwise. ask
  // true always shows the menu.
  virtual int IPLSET(DeviceContext& dc, bool ask, FixedText<16>& name) = 0;
  // Forgets the selection (the next plot asks again).
  virtual void forgetSelection(DeviceContext& dc) = 0;
  // Opens the port or the dump file of a serial plotter when a plot begins.
  virtual void openPort(DeviceContext& dc, const FixedText<16>& name) = 0;
  // One pen command (pen 0..3, x, y relative to the origin) to the device routine of type.
  virtual void penCommand(DeviceContext& dc, int type, float x, float y, int pen) = 0;
  // One text to the text routine of type.
  virtual void text(DeviceContext& dc, int type, float x, float y, float height,
                    std::string_view text, float angle, int n) = 0;
  // Strokes of the screen font arriving in file units (the line drawer's videoMode 32000).
  virtual void strokeEntry(DeviceContext& dc, int ix, int iy, int pen) = 0;
  // Ends a plot that the end of the run broke off (Ctrl-C at a prompt in the middle of it):
  // the device's closing commands are written and the file is put on the disk.
  virtual void endBrokenPlot(DeviceContext&) {}
};

}  // namespace veldo
