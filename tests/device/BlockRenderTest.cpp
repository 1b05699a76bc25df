/*
 * Draws small pictures on a surface and checks the block character and the two colours chosen for
 * each terminal cell. The tests go through render, which gathers what renderSurfaceAsBlocks
 * reports into a map keyed by row and column. A cell is split into 2 x 2 sub-pixels, and its
 * character shows which of them are lit.
 */
#include "console/graphics/BlockRender.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "console/graphics/Surface.h"

namespace veldo {
namespace {

struct Put {
  std::string ch;
  int fg, bg;
};

std::map<std::pair<int, int>, Put> render(const Surface& s, int rows, int cols) {
  std::map<std::pair<int, int>, Put> out;
  renderSurfaceAsBlocks(s, rows, cols, [&](int r, int c, const std::string& u, int fg, int bg) {
    out[{r, c}] = Put{u, fg, bg};
  });
  return out;
}

TEST(BlockRender, EveryCellOnceAndBlankSurfaceIsSpaces) {
  Surface s(640, 480);
  auto out = render(s, 24, 80);
  ASSERT_EQ(out.size(), 24u * 80u);
  for (auto& [pos, p] : out) {
    EXPECT_EQ(p.ch, " ");
    EXPECT_EQ(p.bg, 0);
  }
}

TEST(BlockRender, OnePixelLineIsNotLostAndPicksTheRightQuadrants) {
  // 8 x 8 surface on a 2 x 2 terminal: each sub-pixel covers 2 x 2 surface pixels.
  Surface s(8, 8);
  // The line covers half of each upper sub-pixel and the corner dot a quarter of its own, yet both
  // must show.
  for (int x = 0; x < 8; ++x) s.setPixel(x, 0, 14);  // top row, one pixel thick
  s.setPixel(7, 7, 4);                               // bottom right corner
  auto out = render(s, 2, 2);
  EXPECT_EQ(out[std::pair(0, 0)].ch, "\u2580");  // upper half
  EXPECT_EQ(out[std::pair(0, 0)].fg, 14);
  EXPECT_EQ(out[std::pair(0, 0)].bg, 0);
  EXPECT_EQ(out[std::pair(0, 1)].ch, "\u2580");
  EXPECT_EQ(out[std::pair(1, 0)].ch, " ");
  EXPECT_EQ(out[std::pair(1, 1)].ch, "\u2597");  // lower right quadrant
  EXPECT_EQ(out[std::pair(1, 1)].fg, 4);
}

TEST(BlockRender, FullCellUsesTheCommonestColourAsBackground) {
  Surface s(2, 2);
  s.clear(1);
  // Three pixels of colour 1 against one of 15 make 1 the background.
  s.setPixel(1, 1, 15);
  auto out = render(s, 1, 1);
  EXPECT_EQ(out[std::pair(0, 0)].bg, 1);
  EXPECT_EQ(out[std::pair(0, 0)].fg, 15);
  EXPECT_EQ(out[std::pair(0, 0)].ch, "\u2597");
}

TEST(BlockRender, TerminalLargerThanSurfaceDoesNotReadOutside) {
  // The 20 x 20 sub-pixels are finer than the 3 x 2 surface pixels, so several share one.
  Surface s(3, 2);
  s.clear(2);
  auto out = render(s, 10, 10);
  EXPECT_EQ(out.size(), 100u);
  EXPECT_EQ(out[std::pair(9, 9)].bg, 2);
}

}  // namespace
}  // namespace veldo
