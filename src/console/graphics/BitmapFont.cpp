/*
 * Reads a PCF bitmap font, plain or gzip-compressed, into glyphs of one byte per pixel and answers
 * which pixels of a character cell are set. The loader takes the whole file into memory, indexes
 * its tables by type and then reads accelerators, metrics, bitmaps and encodings in that order,
 * because a glyph can only be cut out once the ascent, its metrics and its bitmap offset are
 * known. One reader with a sticky failure flag serves all these steps, so a run of reads needs a
 * single check. A failed load returns nullptr with the reason in error; the lookups only read the
 * finished glyph map.
 */
#include "console/graphics/BitmapFont.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <map>

namespace veldo {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kTableMetrics = 1u << 2, kTableBitmaps = 1u << 3, kTableEncodings = 1u << 5,
                        kTableAccelerators = 1u << 1, kTableBdfAccelerators = 1u << 8;
// The format word also holds two unnamed fields: bits 0-1 give the row padding and bits 4-5 the
// scan unit, both as powers of two.
constexpr std::uint32_t kFormatCompressedMetrics = 0x100, kFormatMsbByte = 1u << 2,
                        kFormatMsbBit = 1u << 3;

// Appends the unpacked bytes to out. The limit of 64 MiB counts unpacked bytes, so a small gzip
// file that expands enormously is stopped at most one buffer past it.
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
  // Held by reference: the vector must outlive the reader.
  const std::vector<std::uint8_t>& data;
  std::size_t pos = 0;
  bool msb = false;
  // Not reset by beginTable, so a failure in one table still shows at a check made after a later
  // one. A failed read returns 0 and leaves pos where it was.
  bool failed = false;

  bool have(std::size_t n) {
    // pos may come straight from an offset in the file. Testing it first keeps the unsigned
    // subtraction from wrapping to a huge value.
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
    return msb ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
                  p[3])
               : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 |
                  p[0]);
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // Sign-extends, so a stored 0xFFFF comes back as -1; callers that want a count or an index cast
  // to uint16_t.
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
  // msb is still false here, so the table directory is read least significant byte first, whatever
  // order the tables themselves use.
  r.pos = 4;
  const std::uint32_t tableCount = r.u32();
  std::map<std::uint32_t, std::size_t> tables;  // type -> offset
  // The limit of 64 bounds the work for a damaged count. If a type occurs twice, the later offset
  // replaces the earlier.
  for (std::uint32_t i = 0; i < tableCount && i < 64 && !r.failed; ++i) {
    const std::uint32_t type = r.u32();
    r.u32();  // format, repeated at the table
    r.u32();  // size
    const std::uint32_t offset = r.u32();
    tables[type] = offset;
  }
  auto missing = [&](std::uint32_t t) { return tables.find(t) == tables.end(); };
  if (r.failed || missing(kTableMetrics) || missing(kTableBitmaps) || missing(kTableEncodings)) {
    error = file.string() + " lacks the tables of a PCF font";
    return nullptr;
  }

  auto font = std::unique_ptr<BitmapFont>(new BitmapFont);

  // Font ascent and descent.
  const auto acc = tables.count(kTableBdfAccelerators) ? tables[kTableBdfAccelerators]
                   : tables.count(kTableAccelerators)  ? tables[kTableAccelerators]
                                                       : 0;
  // Offset 0 is the file header and so can stand for "no accelerator table". Both values then stay
  // 0 and the height check below rejects the font.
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
        // Compressed metrics are single bytes with a bias of 0x80: a stored 0x88 means 8 and 0x7E
        // means -2.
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
  // Metrics and bitmap offsets are parallel arrays indexed by glyph number, so their lengths must
  // agree. The test also bounds the allocation below by the number of metrics really read.
  if (r.failed || bitmapCount < 0 || static_cast<std::size_t>(bitmapCount) != metrics.size()) {
    error = file.string() + ": glyph tables do not match";
    return nullptr;
  }
  std::vector<std::uint32_t> offsets(static_cast<std::size_t>(bitmapCount));
  for (auto& o : offsets) o = r.u32();
  // The table states the size of the bitmap data for each of the four row paddings; padIndex later
  // selects the one that applies to this file.
  std::array<std::uint32_t, 4> sizes{};
  for (auto& s : sizes) s = r.u32();
  // Glyph offsets count from here, just behind the four sizes.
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
  // Declarators are initialised from left to right, which this line needs because each call moves
  // the reader on.
  const int minByte2 = r.i16(), maxByte2 = r.i16(), minByte1 = r.i16(), maxByte1 = r.i16();
  const int defaultChar = static_cast<std::uint16_t>(r.i16());
  // With both bytes in 0..255, code points stay below 65536 and the loops below are bounded.
  if (r.failed || minByte2 < 0 || maxByte2 > 255 || minByte1 < 0 || maxByte1 > 255 ||
      maxByte2 < minByte2 || maxByte1 < minByte1) {
    error = file.string() + ": bad encoding table";
    return nullptr;
  }

  // The cell is as wide as the widest advance, so every glyph of the font shares one cell size.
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
      // Read before anything is skipped, since each code point has its own entry and the reader
      // must stay in step. 0xFFFF marks a code point without a glyph.
      const int index = static_cast<std::uint16_t>(r.i16());
      if (index == 0xFFFF || index >= bitmapCount) continue;
      const Metrics& m = metrics[static_cast<std::size_t>(index)];
      Glyph g;
      g.left = m.leftBearing;
      g.width = std::max(0, m.rightBearing - m.leftBearing);
      // Turns a height above the baseline into a row counted from the cell's top: font ascent 12
      // and glyph ascent 9 give row 3.
      g.top = fontAscent - m.ascent;
      g.rows = std::max(0, m.ascent + m.descent);
      // Whole bytes for the width, rounded up to the padding: width 9 needs 2 bytes, which a
      // rowPad of 4 makes 4.
      const int rowBytes = ((g.width + 7) / 8 + rowPad - 1) / rowPad * rowPad;
      const std::size_t start = bitmapBase + offsets[static_cast<std::size_t>(index)];
      // Only the glyph that would run past the data is dropped; its code point is then drawn as
      // the default character.
      if (start + static_cast<std::size_t>(rowBytes) * g.rows > data.size()) continue;
      g.bits.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
      for (int y = 0; y < g.rows; ++y) {
        const std::uint8_t* row = &data[start + static_cast<std::size_t>(y) * rowBytes];
        for (int x = 0; x < g.width; ++x) {
          // With a scan unit of 4 and differing orders, byte 1 becomes 0 + (3 - 1) = 2.
          int byte = x / 8;
          // Bytes within a scan unit run the other way when their order differs from the
          // bit order.
          if (scanUnit > 1 && msbByte != msbBit)
            byte = byte / scanUnit * scanUnit + (scanUnit - 1 - byte % scanUnit);
          // Pixel 10 is bit 5 of its byte when the most significant bit is leftmost, otherwise bit
          // 2.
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

// The pointer leads into the font's own map, so it is valid only while the font lives.
const BitmapFont::Glyph* BitmapFont::glyph(char32_t codePoint) const {
  auto it = glyphs_.find(codePoint);
  if (it == glyphs_.end()) it = glyphs_.find(defaultChar_);
  return it == glyphs_.end() ? nullptr : &it->second;
}

// Pixels outside the glyph's box, and those of a font with neither the glyph nor a default, count
// as clear.
bool BitmapFont::pixel(char32_t codePoint, int x, int y) const {
  const Glyph* g = glyph(codePoint);
  return g && g->at(x, y);
}

}  // namespace veldo
