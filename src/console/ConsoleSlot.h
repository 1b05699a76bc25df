#pragma once
// The record of one window slot, shared by the console's files.

#include <cstdint>
#include <vector>

#include "console/Console.h"
#include "console/graphics/Surface.h"

namespace veldo {

// One window slot: the rectangle, the cells it covered and the cursor at the time it opened.
// In a graphics mode the pixels under the rectangle are kept as well, with the texts drawn
// there, so that closing a window over a plot gives the plot back, lettering and all.
struct Console::Slot {
  bool inUse = false;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<Cell> saved;
  std::vector<std::uint8_t> savedPixels;
  std::vector<SurfaceText> savedTexts;
  int pixelX = 0, pixelY = 0, pixelW = 0, pixelH = 0;
  int cursorRow = 0, cursorCol = 0;
};

}  // namespace veldo
