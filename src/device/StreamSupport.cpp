/*
 * Formats numbers for plot records and carries the bytes to unit 9. A plot runs openFile, then put
 * or line, then closePlot. The first failure sets plotFileError, which stops later writes and
 * messages until the next openFile clears it.
 */
#include "device/StreamSupport.h"

#include <cmath>
#include <cstdio>

#include "report/NumberForms.h"

namespace veldo {

// Right-aligned in w columns; a number too wide becomes w asterisks, so 1234 in 3 columns gives
// "***".
std::string intField(long value, int w) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string realField(double value, int w, int d) { return fixedForm(value, w, d); }

// The direction as a vector of length 127, cut toward zero: 45 degrees gives 89 and 89.
void RUNRIS(float angle, int& run, int& rise) {
  if (angle > 360.0f) angle -= 360.0f;
  const double a = static_cast<double>(angle) * 3.14159265358979 / 180.0;
  run = static_cast<int>(127.0 * std::cos(a));
  rise = static_cast<int>(127.0 * std::sin(a));
}

namespace streams {

void setUnits(PenDevice& p, float unitsPerInch, float limitX, float limitY) {
  p.plotterUnitsX = p.plotterUnitsY = unitsPerInch;
  p.plotterLimitX = limitX;
  p.plotterLimitY = limitY;
  p.plotterMaxIX = static_cast<std::int32_t>(limitX);
  p.plotterMaxIY = static_cast<std::int32_t>(limitY);
}

void put(DeviceContext& dc, PlotterStreams& st, std::string_view bytes, std::string_view message) {
  if (!writing(st)) return;
  if (st.unit9->write(bytes)) return;
  st.plotFileError = true;
  if (!message.empty()) dc.console.message(message);
}

void line(DeviceContext& dc, PlotterStreams& st, std::string_view bytes, std::string_view message) {
  std::string s(bytes);
  s += '\n';
  put(dc, st, s, message);
}

void closePlot(DeviceContext& dc, PlotterStreams& st, std::string_view message) {
  bool ok = true;
  if (st.unit9) ok = st.unit9->close();
  st.unit9.reset();
  // Tested before the flag is set below, so a close failure is reported unless a write had already
  // failed.
  if (!ok && !st.plotFileError && !message.empty()) dc.console.message(message);
  if (!ok) st.plotFileError = true;
}

bool openFile(DeviceContext& dc, PlotterStreams& st, bool& written, std::string_view ext) {
  st.plotFileError = false;
  // Dropped first, so the result reflects this opening and not an earlier plot's file.
  st.unit9.reset();
  if (st.openPlotFile) st.openPlotFile(dc, st, written, ext);
  return st.unit9 != nullptr;
}

}  // namespace streams
}  // namespace veldo
