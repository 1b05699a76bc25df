#pragma once
// What the device routines of the plot streams share: the units of a device, the writes to
// unit 9 with their failure message, the end of a plot file.

#include <string_view>

#include "device/PlotterStreams.h"

namespace veldo::streams {

// Units per inch and clip limits of the device (set at every call: ICHINT works with them).
void setUnits(PenDevice& p, float unitsPerInch, float limitX, float limitY);
// Writes to unit 9 unless an earlier write failed; a failure sets plotFileError and shows
// message (nothing shown when message is empty).
void put(DeviceContext& dc, PlotterStreams& st, std::string_view bytes, std::string_view message);
// A line: the bytes and the line end.
void line(DeviceContext& dc, PlotterStreams& st, std::string_view bytes, std::string_view message);
// Closes unit 9; a failure shows message.
void closePlot(DeviceContext& dc, PlotterStreams& st, std::string_view message);
// Opens the plot file of a file device through st.openPlotFile; false when none was opened.
bool openFile(DeviceContext& dc, PlotterStreams& st, bool& written, std::string_view ext);
// Whether a plot's draw, move or text may be written (unit 9 open, no failure yet).
inline bool writing(const PlotterStreams& st) { return st.unit9 && !st.plotFileError; }

}  // namespace veldo::streams
