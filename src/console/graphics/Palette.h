/*
 * Fixes at compile time the RGB value behind each four-bit surface colour index, so that pixel
 * data can stay one index per pixel until it is exported or compared.
 */
#pragma once
// The 16 colours of the PC graphics screen (the standard VGA palette), as RGB.

#include <array>
#include <cstdint>

namespace veldo {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The position in the table is the colour index, so the order must stay: index 4 gives {170, 0, 0}
// and index 12 gives {255, 85, 85}. operator[] checks no bounds, so callers mask the index with
// 0x0F first.
constexpr std::array<Rgb, 16> kPalette = {{{0, 0, 0},
                                           {0, 0, 170},
                                           {0, 170, 0},
                                           {0, 170, 170},
                                           {170, 0, 0},
                                           {170, 0, 170},
                                           {170, 85, 0},
                                           {170, 170, 170},
                                           {85, 85, 85},
                                           {85, 85, 255},
                                           {85, 255, 85},
                                           {85, 255, 255},
                                           {255, 85, 85},
                                           {255, 85, 255},
                                           {255, 255, 85},
                                           {255, 255, 255}}};

}  // namespace veldo
