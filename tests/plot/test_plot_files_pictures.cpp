// The plot files of PLOT PLATE of the built-in data set, looked at as pictures: the
// PostScript file rendered by Ghostscript and compared with a reviewed reference image, and
// the HP-GL file drawn back by a small HP-GL reader and compared with the screen picture of
// VIEW PLATE at the same scale.
//
// Ghostscript renders at 40 dots per inch without anti-aliasing (TextAlphaBits and
// GraphicsAlphaBits 1) onto a 17 x 11 inch grey page; the tolerance, 0.5 % of the page's
// pixels, absorbs the rounding of other Ghostscript versions. A picture that differs is
// written next to the test binary for review; VELDO_UPDATE_REFERENCE=1 rewrites the
// reference.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../device/DeviceTestSupport.h"
#include "PlotterCommandFixture.h"
#include "console/graphics/PngImage.h"
#include "console/graphics/Surface.h"
#include "device/StrokeFont.h"

namespace veldo {
namespace {

namespace fs = std::filesystem;
using test::PlotterCommandTest;

class PlotFilePictureTest : public PlotterCommandTest {
 protected:
  // PLOT PLATE of the built-in data set: the plotter menu's keys, then the file name.
  void plotPlateTo(const std::string& menuKeys, const std::string& afterMenu) {
    plotPlate();
    run(menuKeys + afterMenu);
  }
};

TEST_F(PlotFilePictureTest, PostScriptOfThePlateRendersAsTheReviewedPicture) {
  plotPlateTo("AN", "PLATE\n");
  ASSERT_TRUE(exists("PLATE.PS"));
  const fs::path png = configHome / "plate.png";
  const int status = FileSystem::runProgram(
      {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r40",
       "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1", "-dDEVICEWIDTHPOINTS=1224",
       "-dDEVICEHEIGHTPOINTS=792", "-dFIXEDMEDIA", "-sOutputFile=" + png.string(),
       (drive / "PLATE.PS").string()});
  ASSERT_EQ(status, 0) << "Ghostscript (gs) must be installed: scripts/setup installs it";
  std::string error;
  const auto drawn = readPng(png, error);
  ASSERT_TRUE(drawn) << error;
  const fs::path reference =
      fs::path(VELDO_SOURCE_DIR) / "tests/plot/reference/plot-plate-postscript.png";
  if (const char* u = std::getenv("VELDO_UPDATE_REFERENCE"); u && std::string(u) == "1") {
    fs::copy_file(png, reference, fs::copy_options::overwrite_existing);
    return;
  }
  const auto expected = readPng(reference, error);
  ASSERT_TRUE(expected) << error;
  const int differing = pictureDifference(*drawn, *expected);
  const int tolerance = drawn->width * drawn->height / 200;
  if (differing < 0 || differing > tolerance) {
    const fs::path out = fs::path(VELDO_BINARY_DIR) / "plot-plate-postscript.png";
    fs::copy_file(png, out, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << differing << " pixels differ from " << reference << " (tolerance " << tolerance
                  << "); the picture drawn is " << out;
  }
  // Something was drawn at all: the reference is not a blank page.
  int dark = 0;
  for (const Rgb& p : expected->pixels) dark += p.r < 128;
  EXPECT_GT(dark, 2000);
}

// --- a small HP-GL reader ------------------------------------------------------------------

// Draws an HP-GL stream onto a surface of the screen's pixel grid: PA,PU and PA,PD move and
// draw in plotter units (1021 per inch); SI gives the label height in centimetres, DI its
// direction, LB the label up to ETX, drawn with the screen's stroke font. Other commands
// are ignored.
void drawHpgl(const std::string& hpgl, test::DeviceBench& b) {
  constexpr float kUnits = 1021.0f;
  b.begin();
  float height = 0.1f, angle = 0.0f;
  std::size_t i = 0;
  auto skipLineEnds = [&] {
    while (i < hpgl.size() && (hpgl[i] == '\n' || hpgl[i] == '\r')) ++i;
  };
  for (;;) {
    skipLineEnds();
    if (i + 2 > hpgl.size()) break;
    const std::string op = hpgl.substr(i, 2);
    i += 2;
    if (op == "LB") {
      const std::size_t end = hpgl.find('\x03', i);
      const std::string label = hpgl.substr(i, end - i);
      i = end + 1;
      const float x = b.pen.lastPlateX, y = b.pen.lastPlateY;
      SYMBLI(b.dc, x, y, height, label, angle, static_cast<int>(label.size()));
      PLOTXY(b.dc, x, y, pen::Move);
      continue;
    }
    const std::size_t end = hpgl.find(';', i);
    std::string args = hpgl.substr(i, end - i);
    i = end + 1;
    for (char& ch : args)
      if (ch == ',') ch = ' ';
    std::istringstream in(args);
    if (op == "PA") {
      std::string updown;
      long x = 0, y = 0;
      in >> updown >> x >> y;
      PLOTXY(b.dc, static_cast<float>(x) / kUnits, static_cast<float>(y) / kUnits,
             updown == "PD" ? pen::Draw : pen::Move);
    } else if (op == "SI") {
      float w = 0;
      in >> w >> height;
      height /= 2.54f;
    } else if (op == "DI") {
      float run = 1, rise = 0;
      in >> run >> rise;
      angle = std::round(std::atan2(rise, run) * 180.0f / 3.14159265f);
    }
  }
}

// The share of the lit pixels of a that have a lit pixel of b within one pixel.
double covered(const Surface& a, const Surface& b) {
  long lit = 0, near = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (!a.pixel(x, y)) continue;
      ++lit;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) found = b.pixel(x + dx, y + dy) != 0;
      near += found;
    }
  return lit ? static_cast<double>(near) / static_cast<double>(lit) : 0.0;
}

TEST_F(PlotFilePictureTest, HpglOfThePlateDrawsBackAsTheScreenPlate) {
  // The HP 7475 to a dump file, then the same plate on the screen.
  mem->type("PLOTTER IS\n2 ");
  mem->type("PLATE           \n");
  plotPlate();
  run("PLATE\n");
  const std::string hpgl = file("PLATE.DMP");
  ASSERT_EQ(hpgl.rfind("IN;IP;SC;LT;SP1;", 0), 0u);

  std::vector<Surface> frames;
  rs->pen.frameSink = [&](const Surface& s) { frames.push_back(s); };
  mem->type("VIEW PLATE\n\n");
  mem->press(key::End);
  run(" ");
  ASSERT_EQ(frames.size(), 1u);

  // The screen of the VIEW PLATE frame, which shrinks the plate to fit it.
  test::DeviceBench reader(8, '8');
  const float shrink = rs->dataSet.plate.shrinkFactor;
  ASSERT_LT(shrink, 1.0f);
  reader.pen.chosenScreen.pixelsPerInchX *= shrink;
  reader.pen.chosenScreen.pixelsPerInchY *= shrink;
  drawHpgl(hpgl, reader);
  const Surface& back = reader.surface();
  ASSERT_EQ(back.width(), frames[0].width());
  ASSERT_EQ(back.height(), frames[0].height());
  EXPECT_GT(covered(back, frames[0]), 0.98);
  EXPECT_GT(covered(frames[0], back), 0.98);
}

}  // namespace
}  // namespace veldo
