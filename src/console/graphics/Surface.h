#pragma once
// The graphics screen of the plots: an indexed pixel buffer of the adapter's size with the
// 16-colour palette. It stands in for the PC video modes; a backend shows it as it can
// (a window, block characters in a terminal, PNG frames).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace veldo {

enum class PixelMode { Set, Xor };

// A text the stroke font drew on the surface, kept so that a terminal too coarse to show
// the strokes can write the characters themselves in its cells. Positions are surface
// pixels, y counted from the top row.
struct SurfaceText {
  int x = 0, y = 0;          // the start of the baseline (a vertical text runs upwards)
  int advance = 0;           // pixels from one character to the next
  int height = 0;            // pixels of a capital letter above the baseline
  int descent = 0;           // pixels below the baseline (descending letters)
  bool vertical = false;     // turned 90 degrees counter-clockwise
  std::uint8_t colour = 15;  // palette index
  std::string text;

  // The pixel box the glyphs cover: [left, right) x [top, bottom).
  int left() const { return vertical ? x - height : x; }
  int right() const {
    return vertical ? x + descent + 1 : x + advance * static_cast<int>(text.size());
  }
  int top() const { return vertical ? y - advance * static_cast<int>(text.size()) : y - height; }
  int bottom() const { return vertical ? y + 1 : y + descent + 1; }
};

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height) { resize(width, height); }

  void resize(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height, 0);
    texts_.clear();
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
  void clear(std::uint8_t colour = 0) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
    texts_.clear();
  }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Keeps a text drawn on the surface. Drawn again by exclusive-or at the same place it has
  // been taken off the screen, and leaves the list; drawn again in the same colour near its
  // place (bold lettering strokes a text four times, a fraction of a pixel apart) it is
  // kept once.
  void addText(SurfaceText t, PixelMode mode) {
    for (auto it = texts_.begin(); it != texts_.end(); ++it) {
      if (it->text != t.text || it->vertical != t.vertical || it->colour != t.colour) continue;
      if (mode == PixelMode::Xor) {
        if (it->x == t.x && it->y == t.y) {
          texts_.erase(it);
          return;
        }
      } else if (std::abs(it->x - t.x) <= 2 && std::abs(it->y - t.y) <= 2) {
        return;
      }
    }
    texts_.push_back(std::move(t));
  }
  // Forgets the texts whose box meets the pixel rectangle [left, right) x [top, bottom):
  // the rectangle has been painted over.
  void eraseTexts(int left, int top, int right, int bottom) {
    std::erase_if(texts_, [&](const SurfaceText& t) { return meets(t, left, top, right, bottom); });
  }
  // The texts whose box meets that rectangle (what a window opened over it hides).
  std::vector<SurfaceText> textsMeeting(int left, int top, int right, int bottom) const {
    std::vector<SurfaceText> out;
    for (const SurfaceText& t : texts_)
      if (meets(t, left, top, right, bottom)) out.push_back(t);
    return out;
  }
  // The texts of the rectangle as they were (the window over it closes, its pixels given
  // back): those meeting it now go, the saved ones return.
  void restoreTexts(int left, int top, int right, int bottom,
                    const std::vector<SurfaceText>& saved) {
    eraseTexts(left, top, right, bottom);
    texts_.insert(texts_.end(), saved.begin(), saved.end());
  }
  const std::vector<SurfaceText>& texts() const { return texts_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<SurfaceText> texts_;

  static bool meets(const SurfaceText& t, int left, int top, int right, int bottom) {
    return t.left() < right && left < t.right() && t.top() < bottom && top < t.bottom();
  }
};

}  // namespace veldo
