// One character cell of the text grid drawn onto a pixel surface.

#include <algorithm>

#include "console/Cp437.h"
#include "console/graphics/BitmapFont.h"
#include "console/graphics/Surface.h"

namespace veldo {

namespace {

// The stand-in without a font file: box-drawing characters as lines, other visible
// characters as a small outlined block, so that the layout of the screen still shows.
void paintStandIn(Surface& s, int x, int y, int w, int h, unsigned char ch, std::uint8_t fg) {
  const char32_t cp = cp437ToUnicode(ch);
  const int cx = x + w / 2, cy = y + h / 2;
  auto hline = [&](int x0, int x1, int yy) {
    for (int xx = x0; xx <= x1; ++xx) s.setPixel(xx, yy, fg);
  };
  auto vline = [&](int xx, int y0, int y1) {
    for (int yy = y0; yy <= y1; ++yy) s.setPixel(xx, yy, fg);
  };
  if (cp >= 0x2500 && cp < 0x2580) {
    // Which arms the box character has: the common single and double forms.
    const bool horizontal = cp == 0x2500 || cp == 0x2550;
    const bool vertical = cp == 0x2502 || cp == 0x2551;
    if (horizontal) {
      hline(x, x + w - 1, cy);
    } else if (vertical) {
      vline(cx, y, y + h - 1);
    } else {
      const bool up = cp == 0x255A || cp == 0x255D || cp == 0x2514 || cp == 0x2518 ||
                      cp == 0x2569 || cp == 0x2534 || cp == 0x253C || cp == 0x256C ||
                      cp == 0x2560 || cp == 0x2563 || cp == 0x251C || cp == 0x2524;
      const bool down = cp == 0x2554 || cp == 0x2557 || cp == 0x250C || cp == 0x2510 ||
                        cp == 0x2566 || cp == 0x252C || cp == 0x253C || cp == 0x256C ||
                        cp == 0x2560 || cp == 0x2563 || cp == 0x251C || cp == 0x2524;
      const bool left = cp == 0x2557 || cp == 0x255D || cp == 0x2510 || cp == 0x2518 ||
                        cp == 0x2569 || cp == 0x2566 || cp == 0x2534 || cp == 0x252C ||
                        cp == 0x253C || cp == 0x256C || cp == 0x2563 || cp == 0x2524;
      const bool right = cp == 0x2554 || cp == 0x255A || cp == 0x250C || cp == 0x2514 ||
                         cp == 0x2569 || cp == 0x2566 || cp == 0x2534 || cp == 0x252C ||
                         cp == 0x253C || cp == 0x256C || cp == 0x2560 || cp == 0x251C;
      if (up) vline(cx, y, cy);
      if (down) vline(cx, cy, y + h - 1);
      if (left) hline(x, cx, cy);
      if (right) hline(cx, x + w - 1, cy);
    }
    return;
  }
  if (ch == ' ' || ch == 0 || ch == 255) return;
  const int x0 = x + 1, x1 = x + std::max(1, w - 2), y0 = y + h / 4, y1 = y + h - 1 - h / 6;
  hline(x0, x1, y0);
  hline(x0, x1, y1);
  vline(x0, y0, y1);
  vline(x1, y0, y1);
}

}  // namespace

void paintTextCell(Surface& s, int x, int y, int w, int h, unsigned char ch, int fg, int bg) {
  const auto fgc = static_cast<std::uint8_t>(fg & 0x0F), bgc = static_cast<std::uint8_t>(bg & 0x0F);
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) s.setPixel(xx, yy, bgc);
  const BitmapFont* font = textFont(w, h);
  if (!font) {
    paintStandIn(s, x, y, w, h, ch, fgc);
    return;
  }
  const char32_t cp = cp437ToUnicode(ch);
  if (cp == 0 || cp == ' ') return;
  const BitmapFont::Glyph* g = font->glyph(cp);
  if (!g) return;
  const int fw = font->width(), fh = font->height();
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
    const int gy0 = cy * fh / h, gy1 = std::max(gy0 + 1, (cy + 1) * fh / h);
    for (int cx = 0; cx < w; ++cx) {
      const int gx0 = cx * fw / w, gx1 = std::max(gx0 + 1, (cx + 1) * fw / w);
      bool on = false;
      for (int gy = gy0; gy < gy1 && !on; ++gy)
        for (int gx = gx0; gx < gx1 && !on; ++gx) on = g->at(gx, gy);
      if (on) s.setPixel(x + cx, y + cy, fgc);
    }
  }
}

}  // namespace veldo
