#pragma once
// The plotter side of the pen interface: the plotter selection (the menu, the PostScript
// rotation, the serial plotter's port or dump file, kept in the defaults file), the plot
// file naming with PLOTTHEM.BAT, and the dispatch of pen commands and texts to the device
// routine of the selected type.
//
//   auto plotters = std::make_shared<Plotters>(&rs.file.defaultDrive);
//   rs.pen.plotter = plotters;            // PLOTXY now reaches the plotters
//   plotters->IPLSET(dc, true, name);     // PLOTTER IS: the menu

#include <memory>
#include <string_view>

#include "device/Plotter.h"
#include "device/PlotterStreams.h"
#include "device/Raster.h"

namespace veldo {

class Plotters : public PlotterSide {
 public:
  explicit Plotters(char* defaultDrive = nullptr);

  int IPLSET(DeviceContext& dc, bool ask, FixedText<16>& name) override;
  void forgetSelection(DeviceContext& dc) override;
  void openPort(DeviceContext& dc, const FixedText<16>& name) override;
  void penCommand(DeviceContext& dc, int type, float x, float y, int pen) override;
  void text(DeviceContext& dc, int type, float x, float y, float height, std::string_view text,
            float angle, int n) override;
  void strokeEntry(DeviceContext& dc, int ix, int iy, int pen) override;
  void endBrokenPlot(DeviceContext& dc) override;

  // Plotter selection state, kept between plots.
  int selected = 0;                // 0 none yet, 1..10, 99 the null device
  FixedText<16> portName{"COM1"};  // port or dump-file name of the serial plotters
  int plotterPort = 0;             // 0 not asked, 1..4 COM1..COM4, 99 dump file
  PlotterStreams streams;          // unit 9, unit 8 and the state of the device routines
  Rasteriser raster;               // plotter type 8

 private:
  void askRotation(DeviceContext& dc);
  void askPort(DeviceContext& dc);
  // Port 1..4 when the name is a COM port with its device set, else the dump file (99).
  void classifyPort(DeviceContext& dc);
};

// Asks for and opens a plot file (streams.unit9) with the default extension ext (3
// characters; "GEO" and "BNY" are binary files named .PLT). written tells whether the
// calling device routine wrote a file during this run; the first PLOTCALL file also opens
// PLOTTHEM.BAT (streams.unit8). name: in, the last name; out, the file's name.
void PLTFNM(DeviceContext& dc, PlotterStreams& st, FixedText<16>& name, bool& written,
            std::string_view ext);

// Whether a serial plotter type (1, 2, 5, 7) is meant: these are given a port or dump file.
inline bool isSerialPlotter(int type) { return type == 1 || type == 2 || type == 5 || type == 7; }

}  // namespace veldo
