// Pictures of the stroke font and the line drawer, compared with reviewed reference images
// kept in tests/device/reference. A picture that differs is written next to the test
// binary (device-<name>.png) for review; VELDO_UPDATE_REFERENCE=1 rewrites the references.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DeviceTestSupport.h"
#include "console/graphics/PngImage.h"
#include "device/StrokeFont.h"

namespace veldo {
namespace {

namespace fs = std::filesystem;

void expectMatchesReference(const Surface& s, const std::string& name) {
  const fs::path reference =
      fs::path(VELDO_SOURCE_DIR) / "tests/device/reference" / (name + ".png");
  std::string error;
  if (const char* u = std::getenv("VELDO_UPDATE_REFERENCE"); u && std::string(u) == "1") {
    ASSERT_TRUE(writeSurfacePng(s, reference, error)) << error;
    return;
  }
  auto expected = readPng(reference, error);
  ASSERT_TRUE(expected) << error;
  const RgbPicture actual = surfacePicture(s);
  const int differing = pictureDifference(actual, *expected);
  if (differing != 0) {
    const fs::path out = fs::path(VELDO_BINARY_DIR) / ("device-" + name + ".png");
    writeSurfacePng(s, out, error);
    ADD_FAILURE() << name << ": " << differing << " pixels differ from " << reference
                  << "; the picture drawn is " << out;
  }
}

TEST(ReferencePicture, StrokeFontChart) {
  test::DeviceBench b(8, '8');  // VGA 640 x 480
  b.begin();
  // All 128 glyphs, 16 to a row, codes 0..15 at the top.
  for (int code = 0; code < 128; ++code) {
    const float x = 0.3f + 0.62f * static_cast<float>(code % 16);
    const float y = 6.8f - 0.72f * static_cast<float>(code / 16);
    PENCLR(b.dc, code < 32 ? 4 : 15);
    const std::string text(1, static_cast<char>(code));
    if (code < 32)
      SYMBLI(b.dc, x + 0.1f, y + 0.15f, 0.35f, text, 0, -1);
    else
      SYMBLI(b.dc, x, y, 0.35f, text, 0, 1);
  }
  // Descenders on a ruled baseline, and text at an angle.
  PENCLR(b.dc, 6);
  PLOTXY(b.dc, 0.3f, 0.9f, pen::Move);
  PLOTXY(b.dc, 5.0f, 0.9f, pen::Draw);
  PENCLR(b.dc, 9);
  SYMBLI(b.dc, 0.3f, 0.9f, 0.35f, "Gaugings qjpy", 0, 13);
  SYMBLI(b.dc, 5.6f, 0.3f, 0.25f, "DRAWDOWN (M)", 30, 12);
  expectMatchesReference(b.surface(), "stroke-font");
}

TEST(ReferencePicture, LineFanInAllDirections) {
  test::DeviceBench b(3);  // EGA 640 x 350
  b.begin();
  const int cx = 320, cy = 175;
  for (int i = 0; i < 48; ++i) {
    PENCLR(b.dc, 1 + i % 15);
    const double a = i * 3.14159265358979 / 24;
    PLOTI(b.dc, cx, cy, pen::Move);
    PLOTI(b.dc, cx + static_cast<int>(160 * std::cos(a)), cy + static_cast<int>(160 * std::sin(a)),
          pen::Draw);
  }
  expectMatchesReference(b.surface(), "line-fan");
}

}  // namespace
}  // namespace veldo
