#pragma once
// The device-independent pen interface: every drawing of the program is made of pen
// commands in inches on the plot plate, sent to the graphics screen, the plotter, or both.

#include "console/Console.h"
#include "device/PenDevice.h"
#include "forms/DefaultsFile.h"

namespace veldo {

// What a device routine needs: the console (screen, keys, windows), the pen state and the
// defaults record (screen adapter and plotter kept between runs).
struct DeviceContext {
  Console& console;
  PenDevice& pen;
  Defaults& defaults;
};

// Pen codes of PLOTXY (and of PLOTI, which adds the colour codes).
namespace pen {
constexpr int End = 0, Begin = 1, Draw = 2, Move = 3;
constexpr int Colour = 100;      // PLOTI: 100 + c selects pen colour c
constexpr int TextColour = 200;  // PLOTI: 200 + c selects console text colour c
}  // namespace pen

// The palette index of the program's colour numbers 0..16 (values above 16 give 2).
int colourMap(int colour);

// Pen command in plate inches relative to the origin.
//   pen 1: begin a plot; x > 0 asks for the screen, y > 0 for the plotter (not coordinates)
//   pen 2: draw to (x, y); pen 3: move to (x, y)
//   pen < 0: (x, y) becomes the origin (absolute on the plate), then |pen| to it
//   pen 0: end the plot (the screen keeps the picture until a key is pressed)
void PLOTXY(DeviceContext& dc, float x, float y, int pen);

// Screen pen colour c (1..16, larger gives colour 2), through colourMap.
void PENCLR(DeviceContext& dc, int colour);
// Colour of console text written onto the graphics screen (1..15, colour screens only).
void TXTCLR(DeviceContext& dc, int colour);

// (The choice of the screen adapter at the start of a screen plot is pen.chooseScreen:
// SCRSET of dialogs/ScreenSetup.h in the program.)

// The screen line drawer, in pixels (row 0 at the bottom): pen 1 begins graphics, 2 draws
// a line from the last point, 3 moves, 0 ends graphics, 101..200 select pen colour
// pen - 100, 201.. select text colour pen - 200.
void PLOTI(DeviceContext& dc, int ix, int iy, int pen);

// Whether the mode is a picture on the screen: not the text screen (0, or the text modes
// 1, 2, 3 and 7 that the rasteriser borrows as markers) and not the neutral file's strokes.
bool isGraphicsMode(int videoMode);
// The colour PLOTI's strokes take on the screen surface: one-colour screens show their
// single colour as bright white.
int screenStrokeColour(const PenDevice& p);

// A point relative to the origin in plotter units: plotterIX, plotterIY (limited to the
// plotter's range), and the limited position in plate inches in lastPlateX, lastPlateY.
void ICHINT(PenDevice& pen, float x, float y);

// Adapter table: the video mode, pixel grid and pixels per inch of adapter 1..8 (for 8 the
// VGA resolution letter '8', 'E' or 'S'; extendedMode > 0 replaces the mode of E and S).
ScreenTarget adapterTarget(int adapter, char vgaResolution = '8', int extendedMode = 0);

}  // namespace veldo
