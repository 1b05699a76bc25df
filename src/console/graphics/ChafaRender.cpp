/*
 * Turns a graphics surface into what a character terminal can show: braille cells with the kept
 * texts as real characters, or one picture as a sixel, kitty or iTerm2 sequence. Detection chooses
 * the mode from an override in the environment or else from Chafa's terminal database. Both ways
 * of drawing first resample the surface by the most visible colour, so that thin lines survive,
 * then give Chafa RGBA pixels and read the result from its canvas. The helpers at the end return
 * copies of a surface with the text grid's characters erased or painted in, leaving the caller's
 * surface as it was.
 */
#include "console/graphics/ChafaRender.h"

#include "console/graphics/ChafaLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "console/Cp437.h"
#include "console/graphics/BitmapFont.h"
#include "console/graphics/BlockRender.h"
#include "console/graphics/Palette.h"

// Declared outside the namespace so that it names the C library's variable and not a new one in
// veldo.
extern char** environ;

namespace veldo {

namespace {

// Owners of Chafa's reference-counted objects.
struct CanvasConfigFree {
  // Gives up the owner's reference when it leaves scope. unique_ptr does not call its deleter for
  // a null pointer, so these owners may be empty.
  void operator()(ChafaCanvasConfig* c) const { chafa_canvas_config_unref(c); }
};
struct CanvasFree {
  void operator()(ChafaCanvas* c) const { chafa_canvas_unref(c); }
};
struct SymbolMapFree {
  void operator()(ChafaSymbolMap* m) const { chafa_symbol_map_unref(m); }
};
struct TermInfoFree {
  void operator()(ChafaTermInfo* t) const { chafa_term_info_unref(t); }
};

// The surface reduced (or enlarged) to w x h pixels, each the most visible colour (palette
// index) of the surface pixels it covers.
std::vector<std::uint8_t> reducedIndices(const Surface& s, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    // Multiplied in 64 bits so that large sizes cannot overflow. Reducing 350 rows to 100, row 1
    // covers surface rows 3 to 6.
    const int y0 = static_cast<int>(static_cast<long long>(y) * s.height() / h);
    // When enlarging, both ends can fall on the same row; the max keeps one row in the span, so
    // there is always a pixel to take the colour from.
    const int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * s.height() / h));
    for (int x = 0; x < w; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * s.width() / w);
      const int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * s.width() / w));
      out[static_cast<std::size_t>(y) * w + x] =
          static_cast<std::uint8_t>(blockColour(s, x0, x1, y0, y1));
    }
  }
  return out;
}

// The same as RGBA pixels for Chafa.
std::vector<std::uint8_t> reduced(const Surface& s, int w, int h) {
  // Filling with 255 makes every pixel opaque; the loop writes only the three colour bytes and
  // leaves alpha alone.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * s.height() / h);
    const int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * s.height() / h));
    for (int x = 0; x < w; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * s.width() / w);
      const int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * s.width() / w));
      const Rgb c = kPalette[static_cast<std::size_t>(blockColour(s, x0, x1, y0, y1))];
      std::uint8_t* p = &out[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return out;
}

std::unique_ptr<ChafaTermInfo, TermInfoFree> termInfo(const std::vector<std::string>& environment) {
  std::vector<gchar*> envp;
  // The array borrows the strings' storage, so environment must stay unchanged until the detection
  // returns.
  for (const std::string& e : environment) envp.push_back(const_cast<gchar*>(e.c_str()));
  // The array is passed without a length, so this null entry is what marks its end.
  envp.push_back(nullptr);
  return std::unique_ptr<ChafaTermInfo, TermInfoFree>(
      chafa_term_db_detect(chafa_term_db_get_default(), envp.data()));
}

}  // namespace

TerminalGraphics detectTerminalGraphics(const std::vector<std::string>& environment) {
  for (const std::string& e : environment) {
    constexpr std::string_view kOverride = "VELDO_TERMINAL_GRAPHICS=";
    // Searching backwards from position 0 can match only there, which makes this a test for the
    // prefix. An unknown value after it is ignored and the choice falls to the database.
    if (e.rfind(kOverride, 0) != 0) continue;
    const std::string v = e.substr(kOverride.size());
    if (v == "symbols") return TerminalGraphics::Symbols;
    if (v == "sixels") return TerminalGraphics::Sixels;
    if (v == "kitty") return TerminalGraphics::Kitty;
    if (v == "iterm2") return TerminalGraphics::Iterm2;
  }
  const auto info = termInfo(environment);
  if (!info) return TerminalGraphics::Symbols;
  // The order of these tests is the preference for a terminal that offers several protocols:
  // kitty, then iTerm2, then sixels.
  if (chafa_term_info_have_seq(info.get(), CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    return TerminalGraphics::Kitty;
  if (chafa_term_info_have_seq(info.get(), CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE))
    return TerminalGraphics::Iterm2;
  if (chafa_term_info_have_seq(info.get(), CHAFA_TERM_SEQ_BEGIN_SIXELS))
    return TerminalGraphics::Sixels;
  return TerminalGraphics::Symbols;
}

// Takes the first reply that starts with ESC [ ? and runs to the next c; bytes before it do no
// harm. In ESC[?62;4;22c the 62 is skipped and the 4 answers true, while ESC[?4c answers false
// because its only number is the class. An incomplete reply counts as no.
bool deviceAttributesListSixels(std::string_view answer) {
  const auto start = answer.find("\x1b[?");
  if (start == std::string_view::npos) return false;
  const auto end = answer.find('c', start);
  if (end == std::string_view::npos) return false;
  std::string_view list = answer.substr(start + 3, end - start - 3);
  // The first number is the terminal's class; the attributes follow.
  bool first = true;
  while (!list.empty()) {
    const auto semi = list.find(';');
    // Without a semicolon, semi is npos and substr takes the rest, so the last item needs no
    // special case. Items are compared whole: 14 or 42 is not taken for 4.
    const std::string_view item = list.substr(0, semi);
    if (!first && item == "4") return true;
    first = false;
    if (semi == std::string_view::npos) break;
    list.remove_prefix(semi + 1);
  }
  return false;
}

std::vector<std::string> processEnvironment() {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) out.emplace_back(*e);
  return out;
}

// These are the same words that detectTerminalGraphics accepts in the override, so a new mode has
// to be added in both places.
std::string_view terminalGraphicsName(TerminalGraphics g) {
  switch (g) {
    case TerminalGraphics::Sixels:
      return "sixels";
    case TerminalGraphics::Kitty:
      return "kitty";
    case TerminalGraphics::Iterm2:
      return "iterm2";
    case TerminalGraphics::Symbols:
      break;
  }
  return "symbols";
}

// Gives each kept text one cell per character, in the order of the surface's list. Characters that
// do not fit on the terminal are left out.
std::vector<PlacedChar> placeSurfaceTexts(const Surface& s, int cols, int rows) {
  std::vector<PlacedChar> out;
  if (cols <= 0 || rows <= 0 || s.width() <= 0 || s.height() <= 0) return out;
  // The cell that holds a pixel column or row.
  auto cellOf = [](double pixel, int pixels, int cells) {
    // With 640 pixels on 80 cells, pixel 320 is in cell 40. Floor matters for a centre off the
    // left or top edge: -0.5 becomes -1 where a plain cast would give 0.
    return static_cast<int>(std::floor(pixel * cells / pixels));
  };
  for (const SurfaceText& t : s.texts()) {
    const int n = static_cast<int>(t.text.size());
    // The centre of the text's box decides where its characters stand.
    // (the descending letters' part of it left out).
    const int across = t.vertical ? 0 : t.descent, sideways = t.vertical ? t.descent : 0;
    const double cx = 0.5 * (t.left() + t.right() - sideways),
                 cy = 0.5 * (t.top() + t.bottom() - across);
    int row = cellOf(cy, s.height(), rows), col = cellOf(cx, s.width(), cols);
    // Starting (n - 1) / 2 cells before the centre puts five characters around column 40 in
    // columns 38 to 42. The clamp then shifts the text to fit whole; one longer than the terminal
    // starts at 0 and loses its end.
    if (t.vertical) {
      row = std::clamp(row - (n - 1) / 2, 0, std::max(0, rows - n));
      col = std::clamp(col, 0, cols - 1);
    } else {
      col = std::clamp(col - (n - 1) / 2, 0, std::max(0, cols - n));
      row = std::clamp(row, 0, rows - 1);
    }
    for (int i = 0; i < n; ++i) {
      PlacedChar c;
      c.row = t.vertical ? row + i : row;
      c.col = t.vertical ? col : col + i;
      // Later characters lie further out in the same direction, so the rest can be dropped at
      // once.
      if (c.row >= rows || c.col >= cols) break;
      c.ch = t.text[static_cast<std::size_t>(i)];
      c.colour = t.colour & 0x0F;
      out.push_back(c);
    }
  }
  return out;
}

Surface surfaceWithoutTexts(const Surface& s) {
  // Clears the whole box of each text, so parts of plot lines inside it go too.
  Surface out = s;
  for (const SurfaceText& t : s.texts())
    for (int y = t.top(); y < t.bottom(); ++y)
      for (int x = t.left(); x < t.right(); ++x) out.setPixel(x, y, 0);
  return out;
}

std::vector<SymbolCell> renderSurfaceAsSymbols(const Surface& surface, int cols, int rows) {
  std::vector<SymbolCell> cells;
  if (cols <= 0 || rows <= 0) return cells;
  // Cells are stored row by row, the cell at (x, y) at y * cols + x. The full size is kept even
  // for an empty surface, so callers can index it the same way.
  cells.resize(static_cast<std::size_t>(cols) * rows);
  if (surface.width() <= 0 || surface.height() <= 0) {
    for (auto& c : cells) c.utf8 = " ";
    return cells;
  }
  // The strokes of the kept texts are left out; their characters come in below.
  const Surface s = surfaceWithoutTexts(surface);
  // A braille character has 2 x 4 dots, so 80 x 25 cells give 160 x 100 pixels and Chafa gets
  // exactly one pixel for each dot.
  const int w = cols * 2, h = rows * 4;  // the braille dots
  // The indices are kept beside the RGBA pixels because the cell colours are counted from them
  // after Chafa has chosen the characters.
  const std::vector<std::uint8_t> dots = reducedIndices(s, w, h);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 255);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const Rgb c = kPalette[dots[i] & 0x0F];
    pixels[i * 4] = c.r;
    pixels[i * 4 + 1] = c.g;
    pixels[i * 4 + 2] = c.b;
  }
  std::unique_ptr<ChafaSymbolMap, SymbolMapFree> map(chafa_symbol_map_new());
  // With only these symbols allowed, Chafa chooses which dots are set and cannot answer with
  // blocks or letters.
  chafa_symbol_map_add_by_tags(
      map.get(), static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BRAILLE | CHAFA_SYMBOL_TAG_SPACE));
  std::unique_ptr<ChafaCanvasConfig, CanvasConfigFree> config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.get(), cols, rows);
  chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_symbol_map(config.get(), map.get());
  // The background stays the plot's black: only the dots carry colour.
  chafa_canvas_config_set_fg_only_enabled(config.get(), TRUE);
  chafa_canvas_config_set_work_factor(config.get(), 1.0f);
  std::unique_ptr<ChafaCanvas, CanvasFree> canvas(chafa_canvas_new(config.get()));
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.data(), w, h,
                               w * 4);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      SymbolCell& cell = cells[static_cast<std::size_t>(y) * cols + x];
      const gunichar u = chafa_canvas_get_char_at(canvas.get(), x, y);
      // g_unichar_to_utf8 writes at most 6 bytes and no terminating zero, so the text is taken by
      // the returned length.
      char buf[8];
      const int n = g_unichar_to_utf8(u, buf);
      cell.utf8.assign(buf, static_cast<std::size_t>(n));
      // The colour of the cell's dots: the commonest one other than the background.
      std::array<int, 16> count{};
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          ++count[dots[static_cast<std::size_t>(y * 4 + dy) * w + x * 2 + dx] & 0x0F];
      // Counts the eight dots of the cell. The result is 0 only when all of them are background,
      // and such a cell gets 15 so that its foreground is not black on black.
      const int fg = commonestColour(count);
      cell.fg = fg == 0 ? 15 : fg;
      cell.bg = 0;
      // A blank braille cell is a blank.
      if (u == 0x2800) cell.utf8 = " ";
    }
  // Must follow the braille loop, which fills every cell and would overwrite the characters. Where
  // two texts share a cell, the later one in the list shows.
  for (const PlacedChar& c : placeSurfaceTexts(surface, cols, rows)) {
    SymbolCell& cell = cells[static_cast<std::size_t>(c.row) * cols + c.col];
    cell.utf8 = std::string(1, c.ch);
    cell.fg = c.colour;
    cell.bg = 0;
  }
  return cells;
}

// Unlike the symbol form, this keeps the texts as strokes in the picture. Symbols mode or an empty
// area or surface gives an empty string.
std::string renderSurfaceAsImage(const Surface& s, TerminalGraphics mode, int cols, int rows,
                                 int cellWidth, int cellHeight) {
  if (mode == TerminalGraphics::Symbols || cols <= 0 || rows <= 0 || s.width() <= 0 ||
      s.height() <= 0)
    return {};
  // The lower bounds also keep the picture from having no pixels when the cell size is reported as
  // 0.
  cellWidth = std::clamp(cellWidth, 2, 64);
  cellHeight = std::clamp(cellHeight, 2, 128);
  // Limits the pixel buffer: 200 columns of 32 pixels would be 6400 wide and are cut to 4096. The
  // canvas still spans cols x rows cells, as its geometry is set separately.
  const int w = std::min(cols * cellWidth, 4096), h = std::min(rows * cellHeight, 4096);
  const std::vector<std::uint8_t> pixels = reduced(s, w, h);
  std::unique_ptr<ChafaCanvasConfig, CanvasConfigFree> config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.get(), cols, rows);
  chafa_canvas_config_set_cell_geometry(config.get(), cellWidth, cellHeight);
  chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(config.get(),
                                     mode == TerminalGraphics::Sixels  ? CHAFA_PIXEL_MODE_SIXELS
                                     : mode == TerminalGraphics::Kitty ? CHAFA_PIXEL_MODE_KITTY
                                                                       : CHAFA_PIXEL_MODE_ITERM2);
  std::unique_ptr<ChafaCanvas, CanvasFree> canvas(chafa_canvas_new(config.get()));
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.data(), w, h,
                               w * 4);
  // The sequences of the protocol chosen, from a terminal known to speak it, whatever the
  // database says of this TERM (the choice may have been made by VELDO_TERMINAL_GRAPHICS).
  const auto info = termInfo({mode == TerminalGraphics::Sixels  ? "TERM=mlterm"
                              : mode == TerminalGraphics::Kitty ? "TERM=xterm-kitty"
                                                                : "TERM_PROGRAM=iTerm.app"});
  GString* text = chafa_canvas_print(canvas.get(), info.get());
  // Copied by length before the next call, whose TRUE releases the characters together with the
  // GString.
  std::string out(text->str, text->len);
  g_string_free(text, TRUE);
  return out;
}

namespace {

// A copy of s with paint(out, x, y, w, h, cell) called for every cell of the grid that holds
// a character, (x, y) its top left corner in surface pixels and w x h its size.
template <class Paint>
Surface withTextCells(const Surface& s, const TextGrid& grid, Paint paint) {
  // Painting goes into this copy, with the cell's position and size worked out here so that
  // erasing and drawing cover the same boxes.
  Surface out = s;
  const int physRows = physicalTextRows(grid.videoMode);
  // A surface 640 pixels wide with 80 columns has cells 8 wide. The max calls prevent a division
  // by zero and cells of no size on a very small surface.
  const int cw = std::max(1, s.width() / kCols),
            ch = std::max(1, s.height() / std::max(1, physRows));
  for (int r = 0; r < kRows; ++r) {
    // Grid rows are placed by the video mode's mapping, so the top edge comes from the physical
    // row and not from r itself.
    const int y0 = physicalTextRow(grid.videoMode, r) * ch;
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = grid.cells[r][c];
      // Blank cells are passed over so that the plot shows through wherever the grid has no
      // character.
      if (cell.ch == ' ' || cell.ch == 0) continue;
      paint(out, c * cw, y0, cw, ch, cell);
    }
  }
  return out;
}

}  // namespace

Surface surfaceWithoutGridText(const Surface& s, const TextGrid& grid) {
  // The character itself does not matter here: the full cell goes to background, plot pixels
  // behind it included.
  return withTextCells(s, grid, [](Surface& out, int x0, int y0, int w, int h, const Cell&) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) out.setPixel(x, y, 0);
  });
}

Surface surfaceWithText(const Surface& s, const TextGrid& grid) {
  return withTextCells(s, grid, [](Surface& out, int x0, int y0, int w, int h, const Cell& cell) {
    // Only the low four bits of the attribute are used: 0x1E paints in colour 14 on background 0,
    // whatever the upper bits say.
    paintTextCell(out, x0, y0, w, h, cell.ch, cell.attr & 0x0F, 0);
  });
}

}  // namespace veldo
