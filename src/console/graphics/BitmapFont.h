#pragma once
// The bitmap font of the text grid: Terminus from the Debian font package xfonts-terminus
// (PCF, gzip-compressed), read at run time. It draws console text onto the graphics
// surface and the text grid of the window.
//
// Fonts are looked for in $VELDO_FONT_DIR when it is set, otherwise in
// /usr/share/fonts/X11/misc and /usr/share/fonts/X11/terminus. Without any, text cells are drawn with a plain stand-in
// (the stroke shapes of the plot font) and textFontProblem() says what is missing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace veldo {

class Surface;

class BitmapFont {
 public:
  // Reads a PCF font file (plain or gzip-compressed). Returns nullptr and sets error when
  // the file cannot be read or is not a whole PCF font.
  static std::unique_ptr<BitmapFont> loadPcf(const std::filesystem::path& file, std::string& error);

  int width() const { return width_; }    // cell width in pixels
  int height() const { return height_; }  // ascent + descent
  bool hasGlyph(char32_t codePoint) const { return glyphs_.count(codePoint) != 0; }
  // Whether pixel (x, y) of the glyph is set, y counted from the top of the cell. A code
  // point the font lacks is drawn as the font's default character.
  bool pixel(char32_t codePoint, int x, int y) const;

  struct Glyph {
    int left = 0, width = 0, top = 0, rows = 0;  // bitmap box inside the cell
    std::vector<std::uint8_t> bits;              // rows x width, one byte per pixel
    bool at(int x, int y) const {                // (x, y) in the cell
      const int gx = x - left, gy = y - top;
      return gx >= 0 && gy >= 0 && gx < width && gy < rows &&
             bits[static_cast<std::size_t>(gy) * width + gx] != 0;
    }
  };
  // The glyph of the code point, or of the default character; nullptr when neither exists.
  const Glyph* glyph(char32_t codePoint) const;

 private:
  int width_ = 0, height_ = 0, ascent_ = 0;
  char32_t defaultChar_ = ' ';
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// The font for text cells of w x h pixels: the largest Terminus size that fits, or the
// nearest one to be scaled; nullptr when no font file could be read. Loaded once.
const BitmapFont* textFont(int cellWidth, int cellHeight);
// Why no font is in use ("" when one is).
std::string textFontProblem();

// Draws PC character ch into the cell box (x, y, w, h) of the surface: colour bg behind,
// the glyph in fg (palette indices). This is the console's glyph painter.
void paintTextCell(Surface& s, int x, int y, int w, int h, unsigned char ch, int fg, int bg);
// The same with a font of the caller's; nullptr draws the plain stand-in.
void paintTextCellWith(const BitmapFont* font, Surface& s, int x, int y, int w, int h,
                       unsigned char ch, int fg, int bg);

}  // namespace veldo
