#include "console/graphics/BlockRender.h"

#include <array>

#include "console/graphics/Surface.h"

namespace veldo {

namespace {

// Quadrant characters indexed by the foreground quadrants: bit 0 upper left, bit 1 upper
// right, bit 2 lower left, bit 3 lower right.
constexpr std::array<const char*, 16> kQuadrants = {
    " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
    "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588"};

}  // namespace

int commonestColour(const std::array<int, 16>& count) {
  int best = 0;
  for (int c = 1; c < 16; ++c)
    if (count[c] > 0 && (best == 0 || count[c] > count[best])) best = c;
  return best;
}

int blockColour(const Surface& s, int x0, int x1, int y0, int y1) {
  std::array<int, 16> count{};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ++count[s.pixel(x, y) & 0x0F];
  return commonestColour(count);
}

void renderSurfaceAsBlocks(
    const Surface& s, int termRows, int termCols,
    const std::function<void(int row, int col, const std::string& utf8, int fg, int bg)>& put) {
  if (termRows <= 0 || termCols <= 0) return;
  const int subRows = termRows * 2, subCols = termCols * 2;
  // Sub-pixel i covers surface pixels [i * size / n, (i + 1) * size / n), at least one.
  auto span = [](int i, int n, int size, int& lo, int& hi) {
    lo = static_cast<int>(static_cast<long long>(i) * size / n);
    hi = static_cast<int>(static_cast<long long>(i + 1) * size / n);
    if (hi <= lo) hi = lo + 1;
  };
  for (int row = 0; row < termRows; ++row) {
    for (int col = 0; col < termCols; ++col) {
      std::array<int, 4> q{};
      for (int k = 0; k < 4; ++k) {
        int x0, x1, y0, y1;
        span(col * 2 + (k & 1), subCols, s.width(), x0, x1);
        span(row * 2 + (k >> 1), subRows, s.height(), y0, y1);
        q[k] = s.width() > 0 && s.height() > 0 ? blockColour(s, x0, x1, y0, y1) : 0;
      }
      // Background: the commonest of the four (0 wins ties); foreground: the commonest of
      // the rest. A third colour in one cell is shown in the foreground colour.
      std::array<int, 16> count{};
      for (int c : q) ++count[c];
      int bg = 0;
      for (int c = 1; c < 16; ++c)
        if (count[c] > count[bg]) bg = c;
      int fg = -1;
      for (int c = 0; c < 16; ++c)
        if (c != bg && count[c] > 0 && (fg < 0 || count[c] > count[fg])) fg = c;
      int mask = 0;
      for (int k = 0; k < 4; ++k)
        if (q[k] != bg) mask |= 1 << k;
      if (fg < 0) fg = bg;
      put(row, col, kQuadrants[mask], fg, bg);
    }
  }
}

}  // namespace veldo
