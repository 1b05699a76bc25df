/*
 * Prints a plot on a dot-matrix printer by collecting it first and drawing it as a bitmap at the
 * end. PLTXY7 with Begin empties the store, later pen commands and SYMBL7 fill it, and End hands
 * over to finish. There the stored lines and texts fix the bitmap's length, are drawn into it by
 * the screen routines, and are turned into printer bytes by rasterLines. The density, size and
 * port keys steer all of this and come from the defaults or from setUp. Nothing goes to the
 * printer before the whole picture is ready, so an abort leaves no half page.
 */
#include "device/Raster.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "device/StreamSupport.h"
#include "device/StrokeFont.h"
#include "forms/DefaultsFile.h"

namespace veldo {

namespace {

constexpr char kESC = 27;
// Dot counts follow from density and paper width: 480 dots at 60 per inch span 8 inches and 810
// span 13.5. The last row has the same width for both carriage sizes.
constexpr RasterDensity kDensities[] = {
    {'1', 72.0f, 60.0f, 480, 810, true, 1},
    {'2', 180.0f, 240.0f, 1920, 3240, true, 3},
    {'3', 216.0f, 240.0f, 1920, 3240, true, 3},
    {'P', 100.0f, 100.0f, 1362, 1362, false, 1},
};

// Plate inches to a dot: rounded, negative values 0.
int dotOf(float inches, float perInch) {
  // One inch at 72 dots gives 72.5, cut to dot 72. The upper bound keeps the conversion to int
  // within range for huge coordinates.
  const float v = inches * perInch + 0.5f;
  return v > 0.0f ? static_cast<int>(std::min(v, 1.0e8f)) : 0;
}

// The printer's output: a port answer names the printer (through the spooler), LPT4 a
// file, N nothing.
std::string printerName(char portKey) {
  switch (portKey) {
    case '1':
      return "LPT1";
    case '2':
      return "LPT2";
    case '3':
      return "LPT3";
    // The Enter answer '\r' arrives here; finish deals with '4' and 'N' before asking for a name.
    default:
      return "PRN";
  }
}

// One pass: the columns of rows first, first + step, ... (8 rows) as Epson bit-image bytes.
std::string pass(const Surface& bitmap, int first, int step, int widthDots, char command) {
  std::string bytes;
  // The bitmap's x runs along the paper and its y across it, so height() is the number of
  // printable columns.
  const int width = std::min(widthDots, bitmap.height());
  int last = -1;
  bytes.resize(static_cast<std::size_t>(std::max(width, 0)));
  for (int col = 0; col < width; ++col) {
    unsigned byte = 0;
    // The first row goes to the top bit, 0x80. With 10 rows the second band of a one-pass print
    // asks for rows 8 to 15, so pixel must accept rows past the last one.
    for (int pin = 0; pin < 8; ++pin)
      if (bitmap.pixel(first + pin * step, col) != 0) byte |= 0x80u >> pin;
    bytes[static_cast<std::size_t>(col)] = static_cast<char>(byte);
    if (byte) last = col;
  }
  // A pass without dots sends no graphics command at all, and otherwise the blank columns after
  // the last dot are left out.
  if (last < 0) return {};
  const int n = last + 1;
  // The column count goes low byte first: 300 columns are sent as 44 and 1, since 300 = 256 + 44.
  std::string out{kESC, command, static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
  out.append(bytes, 0, static_cast<std::size_t>(n));
  return out;
}

}  // namespace

const RasterDensity& rasterDensity(char key) {
  // An unknown key falls back to the first row, so callers can use the result without a check.
  for (const auto& d : kDensities)
    if (d.key == key) return d;
  return kDensities[0];
}

std::string rasterLines(const Surface& bitmap, const RasterDensity& d, int widthDots) {
  std::string out;
  if (d.passes == 1) {
    for (int row = 0; row < bitmap.width(); row += 8) {
      out += pass(bitmap, row, 1, widthDots, 'K');
      out += "\r\n";
    }
    return out;
  }
  // Three interleaved passes make one band of 24 rows: pass 0 prints rows 0, 3, .. 21, pass 1 rows
  // 1, 4, .. 22, and pass 2 the rest. The feeds of 1, 1 and 22 add up to those 24 rows, and they
  // are sent for empty passes too, so the paper stays in step.
  for (int row = 0; row < bitmap.width(); row += 24) {
    for (int p = 0; p < 3; ++p) {
      out += pass(bitmap, row + p, 3, widthDots, 'Z');
      out += {'\r', kESC, 'J', static_cast<char>(p < 2 ? 1 : 22)};
    }
  }
  return out;
}

// A serial plotter's port name may sit in these same values. For "COM1" the low bytes are 'C', 'M'
// and a blank, none of them allowed, so the present keys stay.
void Rasteriser::loadSettings(const Defaults& d) {
  const auto key = [](std::int16_t v, std::string_view allowed, char fallback) {
    const char c = static_cast<char>(v & 0xFF);
    return allowed.find(c) != std::string_view::npos ? c : fallback;
  };
  densityKey = key(d.rasterParams[0], "123P", densityKey);
  sizeKey = key(d.rasterParams[1], "WN", sizeKey);
  portKey = key(d.rasterParams[2], "1234N\r", portKey);
}

bool Rasteriser::setUp(DeviceContext& dc) {
  Console& c = dc.console;
  Defaults& d = dc.defaults;
  loadSettings(d);
  // Taken after loadSettings, so the comparison at the end shows what the answers changed.
  const char oldDensity = densityKey, oldSize = sizeKey, oldPort = portKey;
  char k = c.choose(
      "1 - Low density (60 x 72 dots/inch);2 - EPSON LQ2500 HD (240 x 180 dots/inch);"
      "3 - High density (240 x 216 dots/inch);P - Printronix (100 x 100 dots.inch);"
      "<return> - default (" +
          std::string(1, densityKey) + ")",
      "123P\r");
  if (k != '\r' && k != '\0') densityKey = k;
  k = c.choose(
      "CHOOSE SIZE OF PRINTER:;;W - Wide Carriage (13.5\" paper);N - Narrow Carriage (8.5\" "
      "paper);;Default: " +
          std::string(1, sizeKey),
      "WN\r");
  if (k != '\r' && k != '\0') sizeKey = k;
  k = c.choose(
      "CHOOSE PRINTER PORT:;;1 - LPT1:;2 - LPT2:;3 - LPT3:;4 - LPT4:;N - No printer output;"
      "<enter> - default (LPT:);<esc> - abort plot",
      "1234N\r\x1b");
  // Esc leaves before the write, so the defaults file keeps its old settings.
  if (k == '\x1b') return false;
  // Enter is stored as '\r', a key that loadSettings accepts again later.
  if (k != '\0') portKey = k;
  // The last test catches defaults that hold something else, such as a port name, even when all
  // answers equal the keys in use. Writing then replaces that name.
  if (densityKey != oldDensity || sizeKey != oldSize || portKey != oldPort ||
      d.rasterParams[0] != densityKey) {
    d.rasterParams = {densityKey, sizeKey, portKey, 0, 0};
    GTIXDF(c, d, DefaultsIO::Write);
  }
  return true;
}

void Rasteriser::PLTXY7(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen) {
  PenDevice& p = dc.pen;
  if (pen == pen::Begin) {
    if (p.deviceSetup) {
      setUp(dc);
      return;
    }
    loadSettings(dc.defaults);
    vectors_.clear();
    labels_.clear();
    full_ = false;
    storing_ = true;
    st.plotFileError = false;
    st.unit9.reset();
    if (portKey == '4') {
      bool written = !st.fileName.blank();  // the question names the last plot file, if any
      streams::openFile(dc, st, written, "PRN");
    }
    Console& c = dc.console;
    Attr attr = 7;
    const long freeBytes = c.files().largestFreeBlock() * 16;
    if (c.openWindow(20, 9, 59, 14, storeSlot_, attr) == 0) {
      c.windowText(
          9, 20,
          "Storing vectors and symbols;in memory (" + intField(freeBytes, 9) + " bytes free)");
    } else {
      storeSlot_ = -1;
    }
    return;
  }
  // Commands outside Begin and End are dropped; finish clears the flag.
  if (!storing_) return;
  if (pen == pen::End) {
    finish(dc, st);
    return;
  }
  // Lines and texts share one limit. End is handled above this test, so a full store still gets
  // printed, and full_ keeps the message to one per plot.
  if (vectors_.size() + labels_.size() >= storeLimit) {
    if (!full_) dc.console.message("INSUFFICIENT MEMORY-PRESS ANY KEY!");
    full_ = true;
    return;
  }
  // The origin is added now because it may move before the plot ends; finish draws with an origin
  // of 0. Pens other than Draw are kept as moves.
  vectors_.push_back({x + p.originX, y + p.originY, pen == pen::Draw ? pen::Draw : pen::Move});
}

void Rasteriser::SYMBL7(DeviceContext& dc, float x, float y, float height, std::string_view text,
                        float angle, int n) {
  if (!storing_ || n == 0) return;
  if (vectors_.size() + labels_.size() >= storeLimit) {
    if (!full_) dc.console.message("INSUFFICIENT MEMORY-PRESS ANY KEY!");
    full_ = true;
    return;
  }
  labels_.push_back({x + dc.pen.originX, y + dc.pen.originY, height, angle, std::string(text), n});
}

void Rasteriser::finish(DeviceContext& dc, PlotterStreams& st) {
  storing_ = false;
  Console& c = dc.console;
  if (storeSlot_ >= 0) c.closeWindow(storeSlot_);
  storeSlot_ = -1;
  const RasterDensity& d = rasterDensity(densityKey);
  const int width = sizeKey == 'W' ? d.wideDots : d.narrowDots;

  // The length of the paper the plot needs, and whether it is wider than the paper.
  int rows = 1;
  bool tooWide = false;
  for (const Vector& v : vectors_) {
    // Dots count from 0, hence the extra row: 2 inches at 72 per inch is dot 144 and needs 145
    // rows.
    rows = std::max(rows, dotOf(v.x, d.alongPerInch) + 1);
    tooWide = tooWide || dotOf(v.y, d.acrossPerInch) >= width;
  }
  for (const Label& l : labels_) {
    // The text's box (its letters of 6/7 of the height each, and one height to spare)
    // turned by its angle: how far it reaches along and across the paper (inches).
    const float length = l.height * (6.0f / 7.0f * static_cast<float>(std::max(l.n, 1)) + 1.0f);
    const double radians = static_cast<double>(l.angle) * 3.14159265358979 / 180.0;
    const auto cosA = static_cast<float>(std::cos(radians));
    const auto sinA = static_cast<float>(std::sin(radians));
    // Dropping the negative terms leaves the farthest corner of the turned box. At 0 degrees the
    // text reaches its length along the paper and its height across; at 90 degrees it reaches
    // nothing along and its length across.
    const float alongReach = std::max(0.0f, length * cosA) + std::max(0.0f, -l.height * sinA);
    const float acrossReach = std::max(0.0f, length * sinA) + std::max(0.0f, l.height * cosA);
    rows = std::max(rows, dotOf(l.x + alongReach, d.alongPerInch) + 1);
    tooWide = tooWide || dotOf(l.y + acrossReach, d.acrossPerInch) >= width;
  }

  int slot = -1;
  Attr attr = 7;
  // Without a window the progress text is skipped and the printing goes on.
  if (c.openWindow(18, 6, 61, 18, slot, attr) != 0) slot = -1;
  auto progress = [&](const std::string& what) {
    if (slot < 0) return;
    c.windowText(6, 18,
                 "Quenwold Limited Real Time Rasterizer;;" + what + ";;Free memory: " +
                     intField(c.files().largestFreeBlock() * 16, 9) + ";;Press <ctrl-K> to abort");
    c.flush();
  };

  // The bitmap is drawn by the screen's line drawer and font with the printer's dots as
  // its pixels; the screen target, origin and pen modes are put back afterwards.
  PenDevice& p = dc.pen;
  const ScreenTarget savedScreen = p.screen;
  const float savedOX = p.originX, savedOY = p.originY;
  const bool savedXor = p.penXor, savedErase = p.penErase;
  const int savedColour = p.currentColour, savedIX = p.lastIX, savedIY = p.lastIY;
  Surface* savedBitmap = p.rasterBitmap;
  Surface bitmap(rows, width);
  // This points to a local bitmap, so the old pointer has to be back in place before finish
  // returns.
  p.rasterBitmap = &bitmap;
  p.screen.videoMode = 2;
  p.screen.pixelsPerInchX = d.alongPerInch;
  p.screen.pixelsPerInchY = d.acrossPerInch;
  p.screen.screenMaxX = 32767;
  p.screen.screenMaxY = 32767;  // dots beyond the paper fall off the bitmap
  p.screen.colourScreen = false;
  p.originX = p.originY = 0;
  p.penXor = p.penErase = false;
  p.lastIX = p.lastIY = 0;

  bool killed = false;
  const std::size_t nv = vectors_.size(), nl = labels_.size();
  for (std::size_t i = 0; i < nv && !killed; ++i) {
    // The abort key is looked at once per 4096 lines; the test also holds for the first one, which
    // puts up the display at once.
    if (i % 4096 == 0) {
      progress("Vector set: " + intField(static_cast<long>(i), 8) + " of" +
               intField(static_cast<long>(nv), 8) + ";Pixel range: 0 -" + intField(rows - 1, 6));
      killed = c.LKILL(0);
    }
    const Vector& v = vectors_[i];
    // PLOTI gets finished dots, while SYMBLI below gets inches and depends on the pixels per inch
    // set above.
    PLOTI(dc, dotOf(v.x, d.alongPerInch), dotOf(v.y, d.acrossPerInch), v.pen);
  }
  for (std::size_t i = 0; i < nl && !killed; ++i) {
    if (i % 64 == 0) {
      progress("Symbol set: " + intField(static_cast<long>(i), 8) + " of" +
               intField(static_cast<long>(nl), 8));
      killed = c.LKILL(0);
    }
    const Label& l = labels_[i];
    SYMBLI(dc, l.x, l.y, l.height, l.text, l.angle, l.n);
  }
  p.screen = savedScreen;
  p.originX = savedOX;
  p.originY = savedOY;
  p.penXor = savedXor;
  p.penErase = savedErase;
  p.currentColour = savedColour;
  p.lastIX = savedIX;
  p.lastIY = savedIY;
  p.rasterBitmap = savedBitmap;
  vectors_.clear();
  labels_.clear();

  std::string bytes;
  if (!killed) {
    progress("Scan: " + intField(rows, 6) + " rows;Printing pass: 1");
    // The last chance to abort: once the bytes are being built, the key is not asked for again.
    killed = c.LKILL(0);
  }
  if (!killed) {
    // ESC A sets the line feed in 1/72 inch, so 8 matches the eight rows of a one-pass band at 72
    // dots per inch. The three-pass print moves the paper with ESC J instead.
    if (d.epson) bytes += {kESC, '@', kESC, 'A', static_cast<char>(d.passes == 1 ? 8 : 7)};
    bytes += rasterLines(bitmap, d, width);
    if (d.epson)
      bytes += {'\f', '\a', kESC, '@'};
    else
      bytes += '\f';
  }
  if (slot >= 0) c.closeWindow(slot);
  if (killed) {
    // Nothing half-printed: the output is given up unsent.
    st.unit9.reset();
    c.message("PLOT ABORTED - NOTHING WAS SENT TO THE PRINTER");
    return;
  }
  // The plot is still sent after this message; what lies beyond the width is missing from the
  // bitmap.
  if (tooWide) c.message("Image too large for printer");
  if (portKey == 'N') return;
  // For '4' the file was already opened at Begin, so only the real printers are opened here.
  if (portKey != '4') {
    st.unit9 = openPlotOutput(c.files(), printerName(portKey));
    if (!st.unit9) {
      c.message("CANNOT OPEN THE PRINTER " + printerName(portKey) +
                ";NO PRINT SPOOLER (lp OR lpr)?");
      return;
    }
  }
  streams::put(dc, st, bytes, "CANNOT WRITE TO THE PRINTER");
  streams::closePlot(dc, st, "CANNOT WRITE TO THE PRINTER");
}

}  // namespace veldo
