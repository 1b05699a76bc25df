/*
 * Turns pen commands in plate inches into output on the screen, the plotter side or both. PLOTXY
 * is the entry: a begin command picks the outputs, a negative pen moves the origin, and the
 * command then goes to the plotter side, to PLOTI as a pixel position, or to both in that order.
 * PLOTI limits, flips and rasterises for the screen, while ICHINT does the matching conversion to
 * plotter units. The state between calls sits in the PenDevice, so a plot has to start with pen 1,
 * and a draw runs from the point last stored there.
 */
#include "device/Pen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/graphics/Surface.h"
#include "device/Plotter.h"
#include "forms/Keyboard.h"

namespace veldo {

namespace {

// The origin is copied as it stands at the call, so PLOTXY calls this last, after a negative pen
// has moved it.
void record(PenDevice& p, PenEvent::Kind kind, float x, float y, int code) {
  if (!p.recorder) return;
  PenEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.pen = code;
  e.originX = p.originX;
  e.originY = p.originY;
  p.recorder->events.push_back(std::move(e));
}

// v limited to 0..limit; a value that is not a number (a curve through log 0) counts as 0.
float limited(float v, float limit) {
  // Written as a negated test because comparisons with NaN are false; v <= 0 would let it through
  // to an integer cast with an undefined result.
  if (!(v > 0.0f)) return 0.0f;
  return v > limit ? limit : v;
}

// Plate position (inches, absolute) to a pixel index: limited to 0..max, then rounded.
int toPixel(float inches, float perInch, int maxPixel) {
  // At 62.16 pixels per inch and a maximum of 639, 2 inches give 124.32 and pixel 124; 20 inches
  // give 1243.2, are cut to 639 and stay 639 after rounding.
  return static_cast<int>(limited(inches * perInch, static_cast<float>(maxPixel)) + 0.5f);
}

// The pixels of a line from (x0, y0) to (x1, y1) in surface rows (downwards), one per
// column of a shallow line or per row of a steep one.
template <typename Put>
void drawLine(int x0, int y0, int x1, int y1, Put put) {
  // Also takes a line of zero length, which puts one pixel. With this case gone, neither division
  // below can meet a zero divisor.
  if (x0 == x1) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) put(x0, y);
    return;
  }
  if (y0 == y1) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) put(x, y0);
    return;
  }
  const int dx = x1 - x0, dy = y1 - y0;
  // Stepping along the longer axis leaves no gaps. From (0, 0) to (4, 2) the slope is 0.5 and the
  // rows for x = 0..4 are 0, 1, 1, 2, 2.
  if (std::abs(dx) >= std::abs(dy)) {
    const float slope = static_cast<float>(dy) / static_cast<float>(dx);
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
      put(x, static_cast<int>(
                 std::floor(static_cast<float>(y0) + slope * static_cast<float>(x - x0) + 0.5f)));
  } else {
    const float slope = static_cast<float>(dx) / static_cast<float>(dy);
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      put(static_cast<int>(
              std::floor(static_cast<float>(x0) + slope * static_cast<float>(y - y0) + 0.5f)),
          y);
  }
}

}  // namespace

bool isGraphicsMode(int videoMode) {
  return videoMode != 0 && videoMode != 1 && videoMode != 2 && videoMode != 3 && videoMode != 7 &&
         videoMode != 32000;
}

int screenStrokeColour(const PenDevice& p) { return p.screen.colourScreen ? p.currentColour : 15; }

int colourMap(int colour) {
  static constexpr int kMap[17] = {0, 1, 5, 13, 9, 3, 11, 2, 10, 14, 6, 12, 4, 8, 7, 15, 2};
  if (colour < 0 || colour > 16) return 2;
  return kMap[colour];
}

ScreenTarget adapterTarget(int adapter, char vgaResolution, int extendedMode) {
  ScreenTarget t;
  t.screenAdapter = static_cast<std::int16_t>(adapter);
  t.colourScreen = adapter == 3 || adapter == 7 || adapter == 8;
  auto set = [&t](int mode, int maxX, int maxY, float ppiX, float ppiY) {
    t.videoMode = static_cast<std::int16_t>(mode);
    t.screenMaxX = static_cast<std::int16_t>(maxX);
    t.screenMaxY = static_cast<std::int16_t>(maxY);
    t.pixelsPerInchX = ppiX;
    t.pixelsPerInchY = ppiY;
  };
  switch (adapter) {
    case 1:
      set(6, 639, 199, 62.16f, 27.0f);
      break;
    case 2:
      set(0x40, 639, 399, 62.16f, 54.0f);
      break;
    case 3:
      set(0x10, 639, 349, 62.16f, 46.9f);
      break;
    case 4:
      set(15, 639, 349, 62.16f, 46.9f);
      break;
    case 5:
      set(-6, 719, 347, 71.08f, 46.9f);
      break;
    case 6:
      set(0x74, 639, 399, 62.16f, 54.0f);
      break;
    case 7:
      set(-1, 639, 399, 62.16f, 54.0f);
      break;
    // An adapter number outside 1..7 lands here and is stored as 8, so the caller gets a complete
    // target.
    default:
      t.screenAdapter = 8;
      t.colourScreen = true;
      if (vgaResolution == 'E') {
        set(extendedMode > 0 ? extendedMode : 0x5B, 799, 599, 77.6f, 81.0f);
      } else if (vgaResolution == 'S') {
        set(extendedMode > 0 ? extendedMode : 0x5F, 1023, 767, 99.45f, 103.7f);
      } else {
        vgaResolution = '8';
        set(0x12, 639, 479, 62.16f, 64.8f);
      }
      t.vgaResolution = vgaResolution;
      break;
  }
  return t;
}

void PLOTI(DeviceContext& dc, int ix, int iy, int pen) {
  PenDevice& p = dc.pen;
  ScreenTarget& t = p.screen;
  // Modes 0 and 2 skip the limits and the flip, so the raster bitmap gets its coordinates as
  // given. In mode 32000 the stroke entry receives the limited point with row 0 still at the
  // bottom, and colour codes go to it without changing currentColour.
  if (t.videoMode != 0 && t.videoMode != 2) {
    ix = std::clamp(ix, 0, static_cast<int>(t.screenMaxX));
    iy = std::clamp(iy, 0, static_cast<int>(t.screenMaxY));
    if (t.videoMode == 32000) {
      if (p.plotter) p.plotter->strokeEntry(dc, ix, iy, pen);
      return;
    }
    iy = t.screenMaxY - iy;  // screen rows count downwards
  }

  const int onColour = screenStrokeColour(p);
  // Erasing wins over exclusive-or, since combining with 0 that way would leave the pixels
  // unchanged.
  const std::uint8_t value = p.penErase ? 0 : static_cast<std::uint8_t>(onColour);
  const PixelMode mode = (p.penXor && !p.penErase) ? PixelMode::Xor : PixelMode::Set;

  switch (pen) {
    case pen::End:
      p.currentColour = 15;
      p.lastIX = p.lastIY = 0;
      dc.console.setVideoMode(2);
      dc.console.setCursor(0, 0);
      // From here on a draw finds no surface and only moves the last point, until a screen target
      // is set again.
      t.videoMode = 0;
      return;
    case pen::Begin:
      p.currentColour = 15;
      p.lastIX = p.lastIY = 0;
      if (isGraphicsMode(t.videoMode))
        dc.console.setVideoMode(t.videoMode, t.screenMaxX + 1, t.screenMaxY + 1);
      return;
    case pen::Draw: {
      Surface* target = nullptr;
      if (t.videoMode == 2)
        target = p.rasterBitmap;
      else if (isGraphicsMode(t.videoMode))
        target = dc.console.surface();
      if (target)
        drawLine(p.lastIX, p.lastIY, ix, iy,
                 [&](int x, int y) { target->setPixel(x, y, value, mode); });
      p.lastIX = ix;
      p.lastIY = iy;
      return;
    }
    case pen::Move:
      p.lastIX = ix;
      p.lastIY = iy;
      return;
    default:
      break;
  }
  // Pen 103 is colour 3 and so palette index 13; pen 203 is text colour 3. Codes 4..100 do
  // nothing.
  if (pen > pen::Colour && pen <= pen::TextColour) {
    p.currentColour = colourMap(pen - pen::Colour);
  } else if (pen > pen::TextColour) {
    const int c = pen - pen::TextColour;
    if (t.colourScreen && c >= 1 && c <= 15) dc.console.setTextColour(colourMap(c));
  }
}

void ICHINT(PenDevice& p, float x, float y) {
  auto convert = [](float inches, float units, float limit, std::int32_t maxI, std::int32_t& out,
                    float& plate) {
    const float v = limited(inches * units, limit);
    // The cap is the largest float below 2^31, so the cast cannot overflow. At 254 units per inch,
    // x = 2 with the origin at 1 gives 762 if the limits allow it.
    std::int32_t i = static_cast<std::int32_t>(std::min(v + 0.5f, 2147483520.0f));
    i = std::max(std::min(i, maxI), std::int32_t{0});
    out = i;
    // Before a plotter has given its units there is no plate position to report.
    plate = units > 0 ? v / units : 0.0f;
  };
  convert(x + p.originX, p.plotterUnitsX, p.plotterLimitX, p.plotterMaxIX, p.plotterIX,
          p.lastPlateX);
  convert(y + p.originY, p.plotterUnitsY, p.plotterLimitY, p.plotterMaxIY, p.plotterIY,
          p.lastPlateY);
}

void PENCLR(DeviceContext& dc, int colour) {
  record(dc.pen, PenEvent::Kind::PenColour, 0, 0, colour);
  PLOTI(dc, 0, 0, pen::Colour + colour);
}

void TXTCLR(DeviceContext& dc, int colour) {
  record(dc.pen, PenEvent::Kind::TextColour, 0, 0, colour);
  PLOTI(dc, 0, 0, pen::TextColour + colour);
}

void PLOTXY(DeviceContext& dc, float x, float y, int pen) {
  PenDevice& p = dc.pen;
  if (pen == pen::Begin) {
    // x alone gives -1, y alone +1, both or neither 0. The screen is chosen now because the pixel
    // conversion below reads its grid.
    p.outputMode = 0;
    if (x > 0) p.outputMode = static_cast<std::int16_t>(p.outputMode - 1);
    if (y > 0) p.outputMode = static_cast<std::int16_t>(p.outputMode + 1);
    if (p.outputMode <= 0 && p.chooseScreen) p.chooseScreen(dc);
    if (p.activePlotter == 99) {
      if (p.plotter) p.plotter->forgetSelection(dc);
      p.activePlotter = 0;
    }
    p.originX = p.originY = 0;
  }
  const float givenX = x, givenY = y;
  // PLOTXY(2, 3, -3) sets the origin to (2, 3) and moves to it, whatever the origin was before.
  if (pen < 0) {
    p.originX = x;
    p.originY = y;
    x = y = 0;
  }
  const int devicePen = std::abs(pen);

  if (p.outputMode >= 0) {
    if (p.plotter) {
      // The selection is asked for again on each command, but the port is opened only at the
      // beginning, ahead of the first penCommand.
      p.activePlotter = static_cast<std::int16_t>(p.plotter->IPLSET(dc, false, p.plotterName));
      if (devicePen == pen::Begin && !p.plotterName.blank()) p.plotter->openPort(dc, p.plotterName);
      if (devicePen <= 100 && p.activePlotter >= 1 && p.activePlotter <= 10)
        p.plotter->penCommand(dc, p.activePlotter, x, y, devicePen);
      if (devicePen == pen::End && p.activePlotter == 99) {
        p.plotter->forgetSelection(dc);
        p.activePlotter = 0;
      }
    } else {
      p.activePlotter = 99;  // no plotter side: the plot goes nowhere
    }
  }

  if (p.outputMode <= 0) {
    const float ax = x + p.originX, ay = y + p.originY;
    // With both outputs in use, this replaces any limited position that ICHINT stored for the
    // plotter.
    p.lastPlateX = ax;
    p.lastPlateY = ay;
    const int col = toPixel(ax, p.screen.pixelsPerInchX, p.screen.screenMaxX);
    const int row = toPixel(ay, p.screen.pixelsPerInchY, p.screen.screenMaxY);
    // Keys typed earlier are dropped so that they cannot end the wait below. The sink and the wait
    // come before PLOTI, whose end case puts the console back in text mode.
    if (devicePen == pen::End || devicePen == pen::Begin) dc.console.flushKeys();
    if (devicePen == pen::End) {
      if (p.frameSink && dc.console.surface()) p.frameSink(*dc.console.surface());
      if (p.waitAtEnd) KBDIN(dc.console);
    }
    PLOTI(dc, col, row, devicePen);
  }
  record(p, PenEvent::Kind::Pen, givenX, givenY, pen);
}

}  // namespace veldo
