// One character cell of the text grid drawn onto a pixel surface.

#include <algorithm>

#include "console/Cp437.h"
#include "console/graphics/BitmapFont.h"
#include "console/graphics/Surface.h"

namespace veldo {

namespace {

// The arms of the box-drawing characters of the frames (single and double lines alike).
enum Arm { Up = 1, Down = 2, Left = 4, Right = 8 };
// One frame character: its Unicode code point and the Arm bits, or-ed together, that say which
// ways its lines leave the cell's centre.
struct BoxArms {
  char32_t cp;
  int arms;
};
// Single and double forms carry the same arms, so a double frame comes out as single lines here.
// Characters missing from the table, such as mixed single-double corners, are drawn as the
// outlined block.
constexpr BoxArms kBoxes[] = {{0x2500, Left | Right},
                              {0x2550, Left | Right},
                              {0x2502, Up | Down},
                              {0x2551, Up | Down},
                              {0x250C, Down | Right},
                              {0x2554, Down | Right},
                              {0x2510, Down | Left},
                              {0x2557, Down | Left},
                              {0x2514, Up | Right},
                              {0x255A, Up | Right},
                              {0x2518, Up | Left},
                              {0x255D, Up | Left},
                              {0x251C, Up | Down | Right},
                              {0x2560, Up | Down | Right},
                              {0x2524, Up | Down | Left},
                              {0x2563, Up | Down | Left},
                              {0x252C, Down | Left | Right},
                              {0x2566, Down | Left | Right},
                              {0x2534, Up | Left | Right},
                              {0x2569, Up | Left | Right},
                              {0x253C, Up | Down | Left | Right},
                              {0x256C, Up | Down | Left | Right}};

// The stand-in without a font file: frame characters as lines, other visible characters
// as a small outlined block, so that the layout of the screen still shows.
void paintStandIn(Surface& s, int x, int y, int w, int h, unsigned char ch, std::uint8_t fg) {
  const char32_t cp = cp437ToUnicode(ch);
  const int cx = x + w / 2, cy = y + h / 2;
  auto hline = [&](int x0, int x1, int yy) {
    for (int xx = x0; xx <= x1; ++xx) s.setPixel(xx, yy, fg);
  };
  auto vline = [&](int xx, int y0, int y1) {
    for (int yy = y0; yy <= y1; ++yy) s.setPixel(xx, yy, fg);
  };
  // Each arm runs from the centre to the very edge of the cell, so that frames join across
  // neighbouring cells. In an 8 x 16 cell at (0, 0) the centre is (4, 8): 0x250C draws rows 8 to
  // 15 of column 4 and columns 4 to 7 of row 8.
  for (const BoxArms& b : kBoxes) {
    if (b.cp != cp) continue;
    if (b.arms & Up) vline(cx, y, cy);
    if (b.arms & Down) vline(cx, cy, y + h - 1);
    if (b.arms & Left) hline(x, cx, cy);
    if (b.arms & Right) hline(cx, x + w - 1, cy);
    return;
  }
  if (cp == ' ' || cp == 0 || cp == 0xA0) return;
  // An 8 x 16 cell at (0, 0) gets the outline from (1, 4) to (6, 13). The max keeps the right side
  // from falling left of the left one in very narrow cells.
  const int x0 = x + 1, x1 = x + std::max(1, w - 2), y0 = y + h / 4, y1 = y + h - 1 - h / 6;
  hline(x0, x1, y0);
  hline(x0, x1, y1);
  vline(x0, y0, y1);
  vline(x1, y0, y1);
}

}  // namespace

void paintTextCell(Surface& s, int x, int y, int w, int h, unsigned char ch, int fg, int bg) {
  paintTextCellWith(textFont(w, h), s, x, y, w, h, ch, fg, bg);
}

void paintTextCellWith(const BitmapFont* font, Surface& s, int x, int y, int w, int h,
                       unsigned char ch, int fg, int bg) {
  const auto fgc = static_cast<std::uint8_t>(fg & 0x0F), bgc = static_cast<std::uint8_t>(bg & 0x0F);
  // The whole cell is filled first: this wipes the previous character, and the early returns below
  // then leave a plain background cell.
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) s.setPixel(xx, yy, bgc);
  if (!font) {
    paintStandIn(s, x, y, w, h, ch, fgc);
    return;
  }
  const char32_t cp = cp437ToUnicode(ch);
  if (cp == 0 || cp == ' ') return;
  const BitmapFont::Glyph* g = font->glyph(cp);
  if (!g) return;
  const int fw = font->width(), fh = font->height();
  // A font no larger than the cell is copied pixel for pixel: 8 x 16 in a 10 x 20 cell starts 1
  // pixel in and 2 down. The glyph's bitmap may be smaller than the font's cell, hence its own
  // left and top offsets.
  if (fw <= w && fh <= h) {
    // Centred in the cell.
    const int ox = x + (w - fw) / 2, oy = y + (h - fh) / 2;
    for (int gy = 0; gy < g->rows; ++gy)
      for (int gx = 0; gx < g->width; ++gx)
        if (g->bits[static_cast<std::size_t>(gy) * g->width + gx])
          s.setPixel(ox + g->left + gx, oy + g->top + gy, fgc);
    return;
  }
  // A cell smaller than every font: each cell pixel takes the font pixels it covers.
  for (int cy = 0; cy < h; ++cy) {
    // With 12 font rows in 8 cell rows, cell row 1 takes font rows 1 and 2. The max keeps at least
    // one row in the span when only the width is too small and the height is stretched.
    const int gy0 = cy * fh / h, gy1 = std::max(gy0 + 1, (cy + 1) * fh / h);
    for (int cx = 0; cx < w; ++cx) {
      const int gx0 = cx * fw / w, gx1 = std::max(gx0 + 1, (cx + 1) * fw / w);
      bool on = false;
      // One lit font pixel is enough to light the cell pixel, so thin strokes survive the
      // shrinking.
      for (int gy = gy0; gy < gy1 && !on; ++gy)
        for (int gx = gx0; gx < gx1 && !on; ++gx) on = g->at(gx, gy);
      if (on) s.setPixel(x + cx, y + cy, fgc);
    }
  }
}

}  // namespace veldo
