#include "console/graphics/BitmapFont.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <mutex>

#include "console/Cp437.h"
#include "console/graphics/Surface.h"

namespace veldo {

namespace fs = std::filesystem;

namespace {

// --- reading the PCF container ---------------------------------------------------------

constexpr std::uint32_t kTableMetrics = 1u << 2, kTableBitmaps = 1u << 3,
                        kTableEncodings = 1u << 5, kTableAccelerators = 1u << 1,
                        kTableBdfAccelerators = 1u << 8;
constexpr std::uint32_t kFormatCompressedMetrics = 0x100, kFormatMsbByte = 1u << 2,
                        kFormatMsbBit = 1u << 3;

bool readWholeFile(const fs::path& file, std::vector<std::uint8_t>& out, std::string& error) {
  gzFile f = gzopen(file.c_str(), "rb");  // reads plain files unchanged
  if (!f) {
    error = "cannot open " + file.string();
    return false;
  }
  std::array<std::uint8_t, 65536> buf;
  for (;;) {
    const int n = gzread(f, buf.data(), static_cast<unsigned>(buf.size()));
    if (n < 0) {
      gzclose(f);
      error = "cannot read " + file.string();
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + n);
    if (out.size() > (64u << 20)) {
      gzclose(f);
      error = file.string() + " is too large for a font";
      return false;
    }
  }
  gzclose(f);
  return true;
}

// A bounds-checked reader over one table; every read past the end marks it failed.
struct Reader {
  const std::vector<std::uint8_t>& data;
  std::size_t pos = 0;
  bool msb = false;
  bool failed = false;

  bool have(std::size_t n) {
    if (pos > data.size() || data.size() - pos < n) {
      failed = true;
      return false;
    }
    return true;
  }
  std::uint32_t u32() {
    if (!have(4)) return 0;
    const std::uint8_t* p = &data[pos];
    pos += 4;
    return msb ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                  std::uint32_t{p[2]} << 8 | p[3])
               : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                  std::uint32_t{p[1]} << 8 | p[0]);
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::int16_t i16() {
    if (!have(2)) return 0;
    const std::uint8_t* p = &data[pos];
    pos += 2;
    return static_cast<std::int16_t>(msb ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]));
  }
  std::uint8_t u8() {
    if (!have(1)) return 0;
    return data[pos++];
  }
  // Each table starts with its format, always least significant byte first.
  std::uint32_t beginTable(std::size_t offset) {
    pos = offset;
    msb = false;
    const std::uint32_t format = u32();
    msb = (format & kFormatMsbByte) != 0;
    return format;
  }
};

struct Metrics {
  int leftBearing, rightBearing, advance, ascent, descent;
};

}  // namespace

std::unique_ptr<BitmapFont> BitmapFont::loadPcf(const fs::path& file, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!readWholeFile(file, data, error)) return nullptr;
  Reader r{data};
  if (data.size() < 8 || data[0] != 1 || data[1] != 'f' || data[2] != 'c' || data[3] != 'p') {
    error = file.string() + " is not a PCF font";
    return nullptr;
  }
  r.pos = 4;
  const std::uint32_t tableCount = r.u32();
  std::map<std::uint32_t, std::size_t> tables;  // type -> offset
  for (std::uint32_t i = 0; i < tableCount && i < 64 && !r.failed; ++i) {
    const std::uint32_t type = r.u32();
    r.u32();  // format, repeated at the table
    r.u32();  // size
    const std::uint32_t offset = r.u32();
    tables[type] = offset;
  }
  auto missing = [&](std::uint32_t t) { return tables.find(t) == tables.end(); };
  if (r.failed || missing(kTableMetrics) || missing(kTableBitmaps) ||
      missing(kTableEncodings)) {
    error = file.string() + " lacks the tables of a PCF font";
    return nullptr;
  }

  auto font = std::unique_ptr<BitmapFont>(new BitmapFont);

  // Font ascent and descent.
  const auto acc = tables.count(kTableBdfAccelerators) ? tables[kTableBdfAccelerators]
                   : tables.count(kTableAccelerators)  ? tables[kTableAccelerators]
                                                       : 0;
  int fontAscent = 0, fontDescent = 0;
  if (acc) {
    r.beginTable(acc);
    r.pos += 8;  // the eight flag bytes
    fontAscent = r.i32();
    fontDescent = r.i32();
  }

  // Glyph metrics.
  std::vector<Metrics> metrics;
  {
    const std::uint32_t format = r.beginTable(tables[kTableMetrics]);
    if (format & kFormatCompressedMetrics) {
      const int n = static_cast<std::uint16_t>(r.i16());
      metrics.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n && !r.failed; ++i) {
        Metrics m{};
        m.leftBearing = r.u8() - 0x80;
        m.rightBearing = r.u8() - 0x80;
        m.advance = r.u8() - 0x80;
        m.ascent = r.u8() - 0x80;
        m.descent = r.u8() - 0x80;
        metrics.push_back(m);
      }
    } else {
      const std::int32_t n = r.i32();
      for (std::int32_t i = 0; i < n && i < 1000000 && !r.failed; ++i) {
        Metrics m{};
        m.leftBearing = r.i16();
        m.rightBearing = r.i16();
        m.advance = r.i16();
        m.ascent = r.i16();
        m.descent = r.i16();
        r.i16();  // attributes
        metrics.push_back(m);
      }
    }
  }

  // Bitmaps.
  const std::uint32_t bitmapFormat = r.beginTable(tables[kTableBitmaps]);
  const std::int32_t bitmapCount = r.i32();
  if (r.failed || bitmapCount < 0 || static_cast<std::size_t>(bitmapCount) != metrics.size()) {
    error = file.string() + ": glyph tables do not match";
    return nullptr;
  }
  std::vector<std::uint32_t> offsets(static_cast<std::size_t>(bitmapCount));
  for (auto& o : offsets) o = r.u32();
  std::array<std::uint32_t, 4> sizes{};
  for (auto& s : sizes) s = r.u32();
  const std::size_t bitmapBase = r.pos;
  const int padIndex = static_cast<int>(bitmapFormat & 3);
  const int rowPad = 1 << padIndex;
  const int scanUnit = 1 << ((bitmapFormat >> 4) & 3);
  const bool msbBit = (bitmapFormat & kFormatMsbBit) != 0;
  const bool msbByte = (bitmapFormat & kFormatMsbByte) != 0;
  if (r.failed || bitmapBase + sizes[static_cast<std::size_t>(padIndex)] > data.size()) {
    error = file.string() + ": bitmaps cut short";
    return nullptr;
  }

  // Encodings: code point -> glyph index.
  r.beginTable(tables[kTableEncodings]);
  const int minByte2 = r.i16(), maxByte2 = r.i16(), minByte1 = r.i16(), maxByte1 = r.i16();
  const int defaultChar = static_cast<std::uint16_t>(r.i16());
  if (r.failed || minByte2 < 0 || maxByte2 > 255 || minByte1 < 0 || maxByte1 > 255 ||
      maxByte2 < minByte2 || maxByte1 < minByte1) {
    error = file.string() + ": bad encoding table";
    return nullptr;
  }

  int maxAdvance = 0;
  for (const Metrics& m : metrics) maxAdvance = std::max(maxAdvance, m.advance);
  font->width_ = maxAdvance;
  font->ascent_ = fontAscent;
  font->height_ = fontAscent + fontDescent;
  font->defaultChar_ = static_cast<char32_t>(defaultChar);
  // Text cells are small; anything else is not a console font (or a damaged one).
  if (font->width_ <= 0 || font->width_ > 64 || font->height_ <= 0 || font->height_ > 128) {
    error = file.string() + ": not a console-sized font";
    return nullptr;
  }

  for (int b1 = minByte1; b1 <= maxByte1 && !r.failed; ++b1) {
    for (int b2 = minByte2; b2 <= maxByte2 && !r.failed; ++b2) {
      const int index = static_cast<std::uint16_t>(r.i16());
      if (index == 0xFFFF || index >= bitmapCount) continue;
      const Metrics& m = metrics[static_cast<std::size_t>(index)];
      Glyph g;
      g.left = m.leftBearing;
      g.width = std::max(0, m.rightBearing - m.leftBearing);
      g.top = fontAscent - m.ascent;
      g.rows = std::max(0, m.ascent + m.descent);
      const int rowBytes = ((g.width + 7) / 8 + rowPad - 1) / rowPad * rowPad;
      const std::size_t start = bitmapBase + offsets[static_cast<std::size_t>(index)];
      if (start + static_cast<std::size_t>(rowBytes) * g.rows > data.size()) continue;
      g.bits.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
      for (int y = 0; y < g.rows; ++y) {
        const std::uint8_t* row = &data[start + static_cast<std::size_t>(y) * rowBytes];
        for (int x = 0; x < g.width; ++x) {
          int byte = x / 8;
          // Bytes within a scan unit run the other way when their order differs from the
          // bit order.
          if (scanUnit > 1 && msbByte != msbBit)
            byte = byte / scanUnit * scanUnit + (scanUnit - 1 - byte % scanUnit);
          const int bit = msbBit ? 7 - x % 8 : x % 8;
          g.bits[static_cast<std::size_t>(y) * g.width + x] = (row[byte] >> bit) & 1;
        }
      }
      const char32_t cp = static_cast<char32_t>((b1 << 8) | b2);
      font->glyphs_.emplace(cp, std::move(g));
    }
  }
  if (font->glyphs_.empty() || font->width_ <= 0 || font->height_ <= 0) {
    error = file.string() + ": no glyphs";
    return nullptr;
  }
  return font;
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t codePoint) const {
  auto it = glyphs_.find(codePoint);
  if (it == glyphs_.end()) it = glyphs_.find(defaultChar_);
  return it == glyphs_.end() ? nullptr : &it->second;
}

bool BitmapFont::pixel(char32_t codePoint, int x, int y) const {
  const Glyph* g = glyph(codePoint);
  return g && g->at(x, y);
}

// --- the Terminus sizes ------------------------------------------------------------------

namespace {

struct FontShelf {
  std::mutex lock;
  std::map<int, std::unique_ptr<BitmapFont>> bySize;  // loaded sizes
  std::map<int, bool> tried;
  std::string problem;
};

FontShelf& shelf() {
  static FontShelf s;
  return s;
}

// Cell sizes of the Terminus family (width x height).
constexpr std::array<std::array<int, 2>, 9> kSizes = {
    {{6, 12}, {8, 14}, {8, 16}, {10, 18}, {10, 20}, {11, 22}, {12, 24}, {14, 28}, {16, 32}}};

std::vector<fs::path> fontDirectories() {
  std::vector<fs::path> dirs;
  if (const char* d = std::getenv("VELDO_FONT_DIR"); d && *d) dirs.emplace_back(d);
  dirs.emplace_back("/usr/share/fonts/X11/misc");
  dirs.emplace_back("/usr/share/fonts/X11/terminus");
  return dirs;
}

const BitmapFont* loadSize(FontShelf& sh, int height) {
  if (auto it = sh.bySize.find(height); it != sh.bySize.end()) return it->second.get();
  if (sh.tried[height]) return nullptr;
  sh.tried[height] = true;
  const std::string name = "ter-u" + std::to_string(height) + "n_unicode.pcf";
  std::string error;
  for (const fs::path& dir : fontDirectories()) {
    for (const std::string& file : {name + ".gz", name}) {
      std::error_code ec;
      if (!fs::exists(dir / file, ec)) continue;
      if (auto f = BitmapFont::loadPcf(dir / file, error)) {
        const BitmapFont* p = f.get();
        sh.bySize[height] = std::move(f);
        return p;
      }
    }
  }
  if (sh.problem.empty())
    sh.problem = error.empty() ? "no Terminus font " + name +
                                     ".gz found (install the package xfonts-terminus)"
                               : error;
  return nullptr;
}

}  // namespace

const BitmapFont* textFont(int cellWidth, int cellHeight) {
  FontShelf& sh = shelf();
  std::lock_guard<std::mutex> guard(sh.lock);
  // The largest size that fits the cell, else the nearest above it (scaled down).
  for (auto it = kSizes.rbegin(); it != kSizes.rend(); ++it)
    if ((*it)[0] <= cellWidth && (*it)[1] <= cellHeight)
      if (const BitmapFont* f = loadSize(sh, (*it)[1])) return f;
  for (const auto& s : kSizes)
    if (const BitmapFont* f = loadSize(sh, s[1])) return f;
  return nullptr;
}

std::string textFontProblem() {
  textFont(8, 16);
  FontShelf& sh = shelf();
  std::lock_guard<std::mutex> guard(sh.lock);
  return sh.bySize.empty() ? sh.problem : std::string();
}

// --- drawing a cell ----------------------------------------------------------------------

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
