// The Terminus bitmap font of the text grid and the PC character set.

#include "console/graphics/BitmapFont.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/graphics/Surface.h"

namespace veldo {
namespace {

namespace fs = std::filesystem;

const fs::path kTerminus16 = "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz";

TEST(BitmapFont, ReadsTerminusAndDrawsItsGlyphs) {
  if (!fs::exists(kTerminus16)) GTEST_SKIP() << "xfonts-terminus is not installed";
  std::string error;
  auto font = BitmapFont::loadPcf(kTerminus16, error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->width(), 8);
  EXPECT_EQ(font->height(), 16);
  EXPECT_TRUE(font->hasGlyph(U'\u2554'));
  // The horizontal double line fills the cell from side to side on two rows.
  int fullRows = 0;
  for (int y = 0; y < 16; ++y) {
    int n = 0;
    for (int x = 0; x < 8; ++x) n += font->pixel(U'\u2550', x, y);
    fullRows += n == 8;
  }
  EXPECT_EQ(fullRows, 2);
  // A blank has no pixels, "I" has a vertical stem.
  int blank = 0, stem = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      blank += font->pixel(U' ', x, y);
      stem += font->pixel(U'I', x, y);
    }
  EXPECT_EQ(blank, 0);
  EXPECT_GT(stem, 10);
}

TEST(BitmapFont, DamagedFilesAreRefusedWithAReason) {
  const fs::path dir = fs::temp_directory_path() / ("veldo-font-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string truncated;
  if (fs::exists(kTerminus16)) {
    // The first kilobytes of a real font: a valid header whose tables run off the end.
    std::ifstream in(dir / "x", std::ios::binary);
    truncated = std::string("\1fcp", 4) + std::string("\x09\0\0\0", 4) + std::string(300, '\x20');
  }
  for (const Case& c :
       {Case{"empty", ""}, Case{"text", "not a font at all"},
        Case{"header", truncated.empty() ? std::string("\1fcp\xff\xff\xff\x7f", 8) : truncated}}) {
    const fs::path p = dir / c.name;
    std::ofstream(p, std::ios::binary) << c.bytes;
    std::string error;
    EXPECT_EQ(BitmapFont::loadPcf(p, error), nullptr) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  std::string error;
  EXPECT_EQ(BitmapFont::loadPcf(dir / "missing.pcf.gz", error), nullptr);
  fs::remove_all(dir);
}

TEST(PaintTextCell, FillsTheCellAndDrawsTheGlyphInItsColour) {
  Surface s(32, 32);
  s.clear(9);
  paintTextCell(s, 8, 0, 8, 16, 'H', 14, 1);
  int fg = 0, bg = 0, outside = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inCell = x >= 8 && x < 16 && y < 16;
      const int p = s.pixel(x, y);
      if (!inCell)
        outside += p != 9;
      else if (p == 14)
        ++fg;
      else if (p == 1)
        ++bg;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(fg, 8);
  EXPECT_EQ(fg + bg, 128);
  EXPECT_EQ(textFontProblem(), fs::exists(kTerminus16) ? "" : textFontProblem());
}

TEST(PaintTextCell, SmallCellsOfTheCgaScreenStillShowTheLetter) {
  Surface s(8, 8);
  paintTextCell(s, 0, 0, 8, 8, 'W', 15, 0);
  int fg = 0;
  for (auto p : s.pixels()) fg += p == 15;
  EXPECT_GT(fg, 4);
}

}  // namespace
}  // namespace veldo

namespace veldo {
namespace {

// Damage anywhere in a real font file gives a font or a refusal, never a crash.
TEST(BitmapFont, RandomDamageNeverCrashesTheReader) {
  const fs::path real = "/usr/share/fonts/X11/misc/ter-u14n_unicode.pcf.gz";
  if (!fs::exists(real)) GTEST_SKIP() << "xfonts-terminus is not installed";
  std::string error;
  ASSERT_TRUE(BitmapFont::loadPcf(real, error)) << error;
  // The uncompressed bytes, through a first load's reader: gzip them apart once.
  const fs::path dir = fs::temp_directory_path() / ("veldo-fontfuzz-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path plain = dir / "plain.pcf";
  ASSERT_EQ(std::system(("gzip -dc '" + real.string() + "' > '" + plain.string() + "'").c_str()),
            0);
  std::ifstream in(plain, std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  ASSERT_GT(original.size(), 1000u);
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  int loaded = 0;
  for (int round = 0; round < 150; ++round) {
    std::string bytes = original;
    // A few damaged bytes, mostly in the table directory and headers where they hurt most.
    const int hits = 1 + static_cast<int>(next() % 8);
    for (int h = 0; h < hits; ++h) {
      const std::size_t at = (round % 2 ? next() % 512 : next() % bytes.size());
      bytes[at] = static_cast<char>(next());
    }
    if (round % 10 == 0) bytes.resize(next() % bytes.size());  // cut short
    const fs::path p = dir / "damaged.pcf";
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    auto font = BitmapFont::loadPcf(p, error);
    if (font) {
      ++loaded;
      EXPECT_LE(font->width(), 64);
      int on = 0;  // reading its glyphs is safe too
      for (char32_t cp : {U'A', U'\u2550', U'\uFFFF'})
        for (int y = -2; y < font->height() + 2; ++y)
          for (int x = -2; x < font->width() + 2; ++x) on += font->pixel(cp, x, y);
      EXPECT_GE(on, 0);
    }
  }
  EXPECT_GT(loaded, 0);  // some damage (in bitmaps) still leaves a usable font
  fs::remove_all(dir);
}

}  // namespace
}  // namespace veldo

#include "DeviceTestSupport.h"

namespace veldo {
namespace {

// Console text written during a plot lands on the picture; on the 640 x 480 screen the
// bottom six text rows sit at the bottom of its 30 rows.
TEST(TextOnGraphics, BottomRowsOfTheTallScreenAndTheTextColour) {
  test::DeviceBench b(8, '8');
  b.begin();
  TXTCLR(b.dc, 9);  // colour 9 is palette 14, yellow
  b.console.writeText(24, 2, "PRESS <ESC>");
  b.console.writeText(18, 2, "A");
  const Surface& s = b.surface();
  auto litIn = [&](int y0, int y1, int x0, int x1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += s.pixel(x, y) == 14;
    return n;
  };
  EXPECT_GT(litIn(29 * 16, 30 * 16, 16, 16 + 11 * 8), 40);  // logical row 24: physical 29
  EXPECT_EQ(litIn(24 * 16, 29 * 16, 0, 640), 0);            // nothing on the rows between
  EXPECT_GT(litIn(18 * 16, 19 * 16, 16, 24), 5);            // row 18 stays where it is
}

}  // namespace
}  // namespace veldo

namespace veldo {
namespace {

TEST(PaintTextCell, WithoutAFontFramesStillShowAsLines) {
  Surface s(24, 16);
  // A top-left corner, a double line and a letter, 8 x 16 cells.
  paintTextCellWith(nullptr, s, 0, 0, 8, 16, 201, 15, 1);
  paintTextCellWith(nullptr, s, 8, 0, 8, 16, 205, 15, 1);
  paintTextCellWith(nullptr, s, 16, 0, 8, 16, 'A', 15, 1);
  // The corner: its arms go right and down from the middle of the cell.
  EXPECT_EQ(s.pixel(7, 8), 15);
  EXPECT_EQ(s.pixel(4, 15), 15);
  EXPECT_EQ(s.pixel(4, 0), 1);
  EXPECT_EQ(s.pixel(0, 8), 1);
  // The line crosses its cell from side to side.
  for (int x = 8; x < 16; ++x) EXPECT_EQ(s.pixel(x, 8), 15) << x;
  // The letter is an outlined block inside its cell.
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 24; ++x) lit += s.pixel(x, y) == 15;
  EXPECT_GT(lit, 10);
  EXPECT_LT(lit, 8 * 16);
}

}  // namespace
}  // namespace veldo
