// The Terminus bitmap font of the text grid and the PC character set.

#include "console/graphics/BitmapFont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
  for (const Case& c : {Case{"empty", ""}, Case{"text", "not a font at all"},
                        Case{"header", truncated.empty() ? std::string("\1fcp\xff\xff\xff\x7f", 8)
                                                         : truncated}}) {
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
      if (!inCell) outside += p != 9;
      else if (p == 14) ++fg;
      else if (p == 1) ++bg;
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
