#pragma once
// Pen state shared by every device routine: the origin, the output selection, the screen
// target of the line drawer and the plotter units. One PenDevice lives in the run state.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/FixedText.h"

namespace veldo {

class Surface;
class PlotterSide;
struct DeviceContext;

// Where PLOTI draws: the screen adapter's pixel grid (or the stand-ins for it).
struct ScreenTarget {
  float pixelsPerInchX = 62.16f, pixelsPerInchY = 64.8f;  // pixels per plate inch
  std::int16_t screenMaxX = 639, screenMaxY = 479;        // largest pixel column and row
  // 0 = text screen (no graphics), a video mode number, -2 or less = Hercules graphics,
  // 2 = the memory bitmap of the dot-matrix rasteriser, 32000 = strokes to the neutral file.
  std::int16_t videoMode = 0;
  std::int16_t screenAdapter = 0;  // 1..8 as chosen by SCRSET (9: a mode typed by number)
  char vgaResolution = '8';        // '8', 'E' or 'S' for adapter 8
  bool colourScreen = true;        // adapters 3, 7 and 8 draw in colour
};

// One pen command as the device layer received it, for tests and diagnostics.
struct PenEvent {
  enum class Kind { Pen, PenColour, TextColour, Text };
  Kind kind = Kind::Pen;
  float x = 0, y = 0;           // plate inches relative to the origin in force before the call
  int pen = 0;                  // the pen code (Pen), the colour (PenColour, TextColour), n (Text)
  float height = 0, angle = 0;  // Text: inches, degrees counter-clockwise
  std::string text;             // Text: the characters drawn
  float originX = 0, originY = 0;  // the origin after the call
};

struct PenRecorder {
  std::vector<PenEvent> events;
  void clear() { events.clear(); }
};

struct PenDevice {
  float originX = 0, originY = 0;        // plate inches; every point given to PLOTXY is relative
  std::int16_t outputMode = -1;          // -1 screen only, +1 plotter only, 0 both
  std::int16_t activePlotter = 0;        // plotter type of the current plot, 99 = null device
  float lastPlateX = 0, lastPlateY = 0;  // last absolute plate position, inches
  float plotterUnitsX = 0, plotterUnitsY = 0;  // plotter units per inch
  float plotterLimitX = 0, plotterLimitY = 0;  // largest coordinates, plotter units
  std::int32_t plotterIX = 0, plotterIY = 0;   // last point in plotter units (ICHINT)
  std::int32_t plotterMaxIX = 0, plotterMaxIY = 0;
  bool penErase = false;  // the screen pen draws in colour 0
  bool penXor = false;    // the screen pen draws by exclusive-or

  ScreenTarget screen;        // the target in force (videoMode 0 between plots)
  ScreenTarget chosenScreen;  // the adapter set up during this run
  bool screenChosen = false;  // SCRSET asks only while this is false
  // Chooses the screen (fills screen) when a plot begins on it: SCRSET in the program, set
  // by the owner of the pen; nothing is asked while none is set.
  void (*chooseScreen)(DeviceContext& dc) = nullptr;
  // The memory bitmap that lines go to with videoMode 2 (the dot-matrix rasteriser).
  Surface* rasterBitmap = nullptr;
  bool deviceSetup = false;  // true only while the plotter selection asks the rasteriser

  // Line drawer state: the current colour (palette index) and the last point in pixels.
  int currentColour = 15;
  int lastIX = 0, lastIY = 0;

  // The plotter side (plotter selection and device routines); none means every plot goes
  // to the screen only and plotter output is dropped as by the null device.
  std::shared_ptr<PlotterSide> plotter;
  FixedText<16> plotterName;  // port or dump-file name of the current plot

  // When set, every PLOTXY, PENCLR, TXTCLR and SYMBLI call is appended here.
  PenRecorder* recorder = nullptr;
  // Called with the finished screen picture when a screen plot ends (pen 0), before the
  // wait for a key: the headless frame writer.
  std::function<void(const Surface&)> frameSink;
  // false skips the wait for a key at the end of a screen plot (headless frames).
  bool waitAtEnd = true;
};

}  // namespace veldo
