// The plot files of the Golden Software PLOTCALL printer packages: version 1 reads a text
// file of points on an upright 8 x 11 inch page, versions 2 and 3 a binary file of records.
// Both are printed later by the commands written into PLOTTHEM.BAT.

#include <bit>
#include <cstdint>
#include <string>

#include "device/StreamSupport.h"

namespace veldo {

using streams::line;
using streams::put;
using streams::setUnits;
using streams::writing;

namespace {

constexpr std::string_view kPlotFileFailed = "CANNOT WRITE .PLT FILE";
constexpr std::string_view kBatchFailed = "CANNOT WRITE PLOTTHEM.BAT FILE";

void batchLine(DeviceContext& dc, PlotterStreams& st, const std::string& text) {
  // After a failed write the file is dropped, so the message appears once and later lines are
  // skipped while the plot goes on.
  if (!st.unit8) return;
  if (!st.unit8->write(text + "\n")) {
    dc.console.message(kBatchFailed);
    st.unit8.reset();
  }
}

// The end of a plot: the plot file closed, the batch file's new lines on the disk.
void endPlot(DeviceContext& dc, PlotterStreams& st) {
  streams::closePlot(dc, st, kPlotFileFailed);
  if (st.unit8 && !st.unit8->flush()) dc.console.message(kBatchFailed);
}

std::string_view textPart(std::string_view text, int n) {
  if (n <= 0) return {};
  return text.substr(0, static_cast<std::size_t>(n));
}

// A 4-byte IEEE real, least significant byte first.
void appendReal(std::string& out, float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  // Shifting the bits fixes the byte order on any machine: 1.0 is 0x3F800000 and is written as 00
  // 00 80 3F.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

// --- PLOTCALL version 1 --------------------------------------------------------------------

void PLTXY3(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen) {
  PenDevice& p = dc.pen;
  setUnits(p, 1000.0f, 11000.0f, 8000.0f);
  if (pen == pen::Begin) {
    // A plot file that cannot be opened adds no lines to the batch file, which would otherwise try
    // to print it.
    if (!streams::openFile(dc, st, st.written3, "PLT")) return;
    batchLine(dc, st, "PC " + st.fileName.str() + " X.OPT");
    batchLine(dc, st, "PLOT X.OPT");
    batchLine(dc, st, "DEL X.OPT");
    return;
  }
  if (pen == pen::End) {
    endPlot(dc, st);
    return;
  }
  if (!writing(st)) return;
  ICHINT(p, x, y);
  // The page is turned a quarter: plate y comes first, then 11 minus plate x, so (2, 3) is written
  // as 3 and 9. The positions are the limited ones ICHINT has just stored, which keeps the
  // subtraction from going below zero.
  line(dc, st,
       realField(p.lastPlateY, 6, 3) + "," + realField(11.0f - p.lastPlateX, 6, 3) + "," +
           intField(pen == pen::Draw ? 2 : 3, 2),
       kPlotFileFailed);
}

void SYMBL3(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n) {
  const float ax = x + dc.pen.originX, ay = y + dc.pen.originY;
  const float across = 11.0f - ax;
  // Text that starts outside the page is dropped whole, whereas points are limited to its edge.
  if (!writing(st) || ay < 0.0f || ay > 8.0f || across < 0.0f || across > 11.0f) return;
  // The angle loses 90 degrees to follow the quarter turn of the page, so 0 is written as -90.
  line(dc, st,
       realField(ay, 6, 3) + "," + realField(across, 6, 3) + ", 4," +
           realField(0.88888f * height, 6, 3) + "," + realField(angle - 90.0f, 6, 1) + ",\"" +
           std::string(textPart(text, n)) + "\"",
       kPlotFileFailed);
}

// --- PLOTCALL versions 2 and 3 -------------------------------------------------------------

void PLTXY4(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen) {
  PenDevice& p = dc.pen;
  setUnits(p, 1000.0f, 60000.0f, 32000.0f);
  if (pen == pen::Begin) {
    if (!streams::openFile(dc, st, st.written4, "BNY")) return;
    std::string name = st.fileName.str();
    batchLine(dc, st, "PLOT " + name + "/B");
    // The two batch lines name different files: for A.PLT the second one deletes A.OPT.
    if (auto dot = name.find(".PLT"); dot != std::string::npos) name.replace(dot, 4, ".OPT");
    batchLine(dc, st, "DEL " + FixedText<16>(name).trimmed());
    std::string header = "102758";
    header += static_cast<char>(26);
    // Six characters, one byte of 26 and 249 zeros make a header of 256 bytes.
    header.append(249, '\0');
    put(dc, st, header, kPlotFileFailed);
    return;
  }
  if (pen == pen::End) {
    endPlot(dc, st);
    return;
  }
  if (!writing(st)) return;
  ICHINT(p, x, y);
  // Each point takes nine bytes: a type byte, 1 for a draw or 2 for a move, then x and y as 4-byte
  // reals.
  std::string record(1, pen == pen::Draw ? '\1' : '\2');
  appendReal(record, p.lastPlateX);
  appendReal(record, p.lastPlateY);
  put(dc, st, record, kPlotFileFailed);
}

void SYMBL4(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n) {
  const float ax = x + dc.pen.originX, ay = y + dc.pen.originY;
  if (!writing(st) || ax < 0.0f || ax > 60.0f || ay < 0.0f || ay > 32.0f) return;
  // The length is stored in one byte, so longer text is cut to 255. HELLO makes a record of 23
  // bytes: type, four reals, length and five characters.
  const std::string_view t = textPart(text, n).substr(0, 255);
  std::string record(1, '\4');
  appendReal(record, ax);
  appendReal(record, ay);
  appendReal(record, 0.88888f * height);
  appendReal(record, angle);
  record += static_cast<char>(t.size());
  record += t;
  put(dc, st, record, kPlotFileFailed);
}

}  // namespace veldo
