#pragma once
// The stroke font of the graphics screen: 128 glyphs on an 8 x 8 grid, drawn rotated and
// scaled through the line drawer. Codes below 32 are the point symbols, drawn round their
// centre; letters and digits advance by 6 grid units.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "device/Pen.h"

namespace veldo {

// The font table: the glyph of code c is glyphStrokes[glyphStart[c]], [.. + 1], ... up to
// and including the first byte of 192 or more.
// Each byte b: h = b % 8 is the grid column, v = (b / 8) % 8 the grid row; b < 64 draws to
// (h, v), 64..191 moves to (h, v), 192 and above moves to (h, v) and ends the glyph.
struct StrokeFontTable {
  std::array<std::uint16_t, 128> glyphStart{};
  std::vector<std::uint8_t> glyphStrokes;
};
const StrokeFontTable& strokeFont();

// Text on the screen. x, y in plate inches relative to the origin, height in inches,
// angle in degrees counter-clockwise.
//   n > 0: text[0..n-1] from (x, y), the lower left corner of the first character
//   n = -1: the single symbol text[0] centred at (x, y)
//   n = -2: as -1, after a line from the current pen position to (x, y)
//   n = 0: nothing
void SYMBLI(DeviceContext& dc, float x, float y, float height, std::string_view text, float angle,
            int n);

}  // namespace veldo
