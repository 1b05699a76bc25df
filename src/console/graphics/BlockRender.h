#pragma once
// Shows the graphics surface in a character terminal with Unicode block characters, so that
// plots still work over a remote login. Each character cell stands for 2 x 2 sub-pixels
// (quadrant blocks); every sub-pixel is the most visible colour of the surface pixels it
// covers, and a cell takes the two commonest colours of its four sub-pixels as foreground
// and background (the 16 colours of the surface palette).

#include <array>
#include <functional>
#include <string>

namespace veldo {

class Surface;

// Calls put once for every cell of a termRows x termCols terminal with the character to show
// (UTF-8) and its foreground and background colour (0..15, the surface palette indices).
void renderSurfaceAsBlocks(
    const Surface& s, int termRows, int termCols,
    const std::function<void(int row, int col, const std::string& utf8, int fg, int bg)>& put);

// The colour the surface pixels x0..x1-1, y0..y1-1 show as when reduced to one: the commonest
// colour other than the background 0 when there is any (plot lines are one pixel wide and
// must not vanish), otherwise 0.
int blockColour(const Surface& s, int x0, int x1, int y0, int y1);
// The same from the count of each colour's pixels.
int commonestColour(const std::array<int, 16>& count);

}  // namespace veldo
