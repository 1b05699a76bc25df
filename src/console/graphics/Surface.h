#pragma once
// The graphics screen of the plots: an indexed pixel buffer of the adapter's size with the
// 16-colour palette. It stands in for the PC video modes; a backend shows it as it can
// (a window, block characters in a terminal, PNG frames).

#include <algorithm>
#include <cstdint>
#include <vector>

namespace veldo {

enum class PixelMode { Set, Xor };

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height) { resize(width, height); }

  void resize(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height, 0);
  }
  int width() const { return width_; }
  int height() const { return height_; }

  // Pixel (x, y), y counted from the top row; pixels outside the surface are ignored.
  void setPixel(int x, int y, std::uint8_t colour, PixelMode mode = PixelMode::Set) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    p = mode == PixelMode::Xor ? static_cast<std::uint8_t>((p ^ colour) & 0x0F) : colour;
  }
  std::uint8_t pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
  }
  void clear(std::uint8_t colour = 0) { std::fill(pixels_.begin(), pixels_.end(), colour); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace veldo
