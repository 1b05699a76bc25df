#pragma once
// Pen state shared by every drawing: origin, output selection, colours.

#include <cstdint>

namespace veldo {

struct PenDevice {
  float originX = 0, originY = 0;  // plate inches
  bool toPlotter = false, toScreen = true;
  std::int16_t plotterType = 0;
  std::int16_t screenType = 0;
  int penColour = 15;
  bool penXor = false, penErase = false;
};

}  // namespace veldo
