#pragma once
// The dot-matrix printer (plotter type 8): a rasteriser. The plot's vectors and texts are
// stored in memory while the plot is drawn; when it ends they are drawn with the screen's
// line drawer and stroke font into a memory bitmap, which goes to the printer as Epson
// bit-image lines.
//
// The paper runs along the plate's x axis (plate x = 0 at the top of the paper) and the
// print head across it (plate y = 0 at the left margin). Each printed band covers 8 dot rows
// of the paper (low density, Printronix: one pass, then a line feed of 8/72 inch set by
// ESC "A" 8), or 24 dot rows in three interleaved passes (high densities: pass p prints rows
// p, p + 3, ..., p + 21, each pass ended by a carriage return and a paper feed ESC "J" of
// 1, 1 and 22 steps of 1/216 inch, 1/180 on the 24-pin LQ2500). A pass prints ESC "K"
// (low density, Printronix) or ESC "Z" (high densities), two bytes of the dot count (low
// byte first), then one byte per dot column, its top bit the first row of the pass; a pass
// stops at its last column with a dot, and a pass without dots sends no graphics at all.
// Printronix printers are sent the same bit-image lines without the Epson set-up bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/graphics/Surface.h"
#include "device/Pen.h"
#include "device/PlotterStreams.h"

namespace veldo {

// A printer density: its menu key, dots per inch along and across the paper, the printable
// width in dots of narrow and wide paper.
struct RasterDensity {
  char key;
  float alongPerInch, acrossPerInch;
  int narrowDots, wideDots;
  bool epson;  // the Epson set-up and end bytes
  int passes;  // 1: 8 rows per band; 3: 24 rows per band in three passes
};
const RasterDensity& rasterDensity(char key);

// The bit-image lines of a bitmap (x along the paper, y across it) for a density, the dots
// across limited to widthDots.
std::string rasterLines(const Surface& bitmap, const RasterDensity& d, int widthDots);

class Rasteriser {
 public:
  // The three choice boxes of the printer's settings (kept in the defaults' raster
  // settings); false after Esc in the port box (the plot is given up).
  bool setUp(DeviceContext& dc);
  void PLTXY7(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen);
  void SYMBL7(DeviceContext& dc, float x, float y, float height, std::string_view text, float angle,
              int n);

  char densityKey = '1', sizeKey = 'N', portKey = '\r';
  // At most this many vectors and texts are stored for one plot.
  std::size_t storeLimit = 2'000'000;

 private:
  struct Vector {
    float x, y;  // absolute plate inches
    int pen;
  };
  struct Label {
    float x, y, height, angle;  // absolute plate inches, degrees
    std::string text;
    int n;
  };
  std::vector<Vector> vectors_;
  std::vector<Label> labels_;
  bool storing_ = false, full_ = false;
  int storeSlot_ = -1;
  void loadSettings(const Defaults& d);
  void finish(DeviceContext& dc, PlotterStreams& st);
};

}  // namespace veldo
