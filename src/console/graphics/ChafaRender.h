#pragma once
// Plots in a character terminal through Chafa (libchafa), the library made for showing
// pixels in terminals: as an image in the terminal's own graphics protocol where it speaks
// one (sixels: xterm in VT340 mode, mlterm, foot, WezTerm ...; the kitty protocol; iTerm2
// images), otherwise as Unicode braille symbols, 2 x 4 dots a cell (160 x 100 dots at
// 80 x 25, 400 x 240 at 200 x 60), scaled to the whole terminal.
//
// The plots are lines one pixel wide: shrunk by averaging, as Chafa would, they fade away.
// So the surface is first reduced to the dot grid of the terminal keeping the most visible
// colour of the pixels under each dot (as the block renderer does), and Chafa matches its
// symbols against that grid.

#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/graphics/Surface.h"

namespace veldo {

enum class TerminalGraphics { Symbols, Sixels, Kitty, Iterm2 };

// The best way to show pixels in the terminal described by the environment (NAME=value
// entries: TERM, TERM_PROGRAM, KITTY_WINDOW_ID, ... as Chafa's terminal database reads
// them). VELDO_TERMINAL_GRAPHICS=symbols|sixels|kitty|iterm2 overrides the detection.
TerminalGraphics detectTerminalGraphics(const std::vector<std::string>& environment);
// Whether a terminal's answer to the primary device attributes query (ESC [ c), such as
// "\x1b[?63;1;2;4;6;9;15;22c", lists attribute 4, sixel graphics: xterm in its VT340 mode
// says so, while its TERM says nothing of it.
bool deviceAttributesListSixels(std::string_view answer);
// The environment of this process in that form.
std::vector<std::string> processEnvironment();
std::string_view terminalGraphicsName(TerminalGraphics g);

// One character cell of the symbol picture: the symbol (UTF-8) and its colours (0..15, the
// surface palette; the background is the surface's background 0).
struct SymbolCell {
  std::string utf8;
  int fg = 15, bg = 0;
};

// The surface as cols x rows cells (row by row) of braille symbols. The texts the surface
// keeps are written as characters, one a cell, in the cells nearest their place (a vertical
// text top to bottom, one character a row), and their pixels are left out of the braille:
// at a few dots a character the strokes would be blobs.
std::vector<SymbolCell> renderSurfaceAsSymbols(const Surface& s, int cols, int rows);

// One character of a kept text placed on a cols x rows terminal.
struct PlacedChar {
  int row = 0, col = 0;
  char ch = ' ';
  int colour = 15;  // palette index
};
// The characters of the surface's texts on a cols x rows terminal: each text centred on
// its place, kept inside the terminal.
std::vector<PlacedChar> placeSurfaceTexts(const Surface& s, int cols, int rows);
// The surface with the pixels of its kept texts taken out (where their characters go).
Surface surfaceWithoutTexts(const Surface& s);

// The surface as one image in the terminal's graphics protocol, filling cols x rows cells of
// cellWidth x cellHeight pixels from the cursor position. Empty for Symbols.
std::string renderSurfaceAsImage(const Surface& s, TerminalGraphics mode, int cols, int rows,
                                 int cellWidth, int cellHeight);

// The surface with the cells of the grid's text blanked (where the terminal writes the text
// itself: the glyph pixels would show as dots in the neighbouring rows).
Surface surfaceWithoutGridText(const Surface& s, const TextGrid& grid);

// The surface with the text of the grid painted over it (the text rows where the video mode
// shows them), so that axis texts stay readable in an image.
Surface surfaceWithText(const Surface& s, const TextGrid& grid);

}  // namespace veldo
