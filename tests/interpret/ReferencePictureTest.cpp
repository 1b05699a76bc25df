// Pictures of the interpretation and masking screens of the built-in data set, compared
// with reviewed reference images in tests/interpret/reference: the PNG frames the headless
// frame writer makes of the finished screens, and the screen as it stood at a wait for a
// key inside (both curves at the undraw prompt; the crosshair, helper texts and point line
// of the masking). A picture that differs is written next to the test binary
// (interpret-<name>.png) for review; VELDO_UPDATE_REFERENCE=1 rewrites the references.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "InterpretFixture.h"
#include "console/graphics/PngImage.h"

namespace veldo {
namespace {

namespace fs = std::filesystem;

class ScreenPictureTest : public test::InterpretTest {
 protected:
  ScreenPictureTest() {
    frameWriter = std::make_shared<PngFrameWriter>(configHome / "frames");
    rs->pen.frameSink = [this](const Surface& s) {
      (*frameWriter)(s);
      frames.push_back(s);
    };
  }

  // The picture (read back from the PNG file when one was written) against the reference.
  void expectMatchesReference(const Surface& drawn, const std::string& name,
                              const fs::path& written = {}) {
    const fs::path reference =
        fs::path(VELDO_SOURCE_DIR) / "tests/interpret/reference" / (name + ".png");
    std::string error;
    if (const char* u = std::getenv("VELDO_UPDATE_REFERENCE"); u && std::string(u) == "1") {
      ASSERT_TRUE(writeSurfacePng(drawn, reference, error)) << error;
      return;
    }
    const auto expected = readPng(reference, error);
    ASSERT_TRUE(expected) << error;
    RgbPicture actual = surfacePicture(drawn);
    if (!written.empty()) {
      const auto file = readPng(written, error);
      ASSERT_TRUE(file) << error;
      EXPECT_TRUE(file->pixels == actual.pixels) << "the frame file is the picture drawn";
      actual = *file;
    }
    const int differing = pictureDifference(actual, *expected);
    if (differing != 0) {
      const fs::path out = fs::path(VELDO_BINARY_DIR) / ("interpret-" + name + ".png");
      writeSurfacePng(drawn, out, error);
      ADD_FAILURE() << name << ": " << differing << " pixels differ from " << reference
                    << "; the picture drawn is " << out;
    }
  }

  std::shared_ptr<PngFrameWriter> frameWriter;
};

TEST_F(ScreenPictureTest, InterpretationScreenOfTheBuiltInDataSet) {
  // The curve, an edit of the storage coefficient, the curve of the new value (both curves
  // at the undraw prompt), one inversion step, and the exit.
  run("INTERPRET\nFS2e-5\nFxIxQ ");
  const auto undraw = waitsShowing("PRESS ANY KEY TO UNDRAW LAST CURVE");
  ASSERT_EQ(undraw.size(), 2u);
  expectMatchesReference(undraw[0]->surface, "interpret-undraw");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frameWriter->framesWritten(), 1) << frameWriter->lastError();
  expectMatchesReference(frames[0], "interpret-exit", frameWriter->framePath(1));
}

TEST_F(ScreenPictureTest, MaskingScreenOfTheBuiltInDataSet) {
  // Points 3 and 5 masked; the picture inside is taken at the wait before Q.
  mem->type("MASK\n");
  mem->press(key::Right);
  mem->press(key::Right);
  mem->type("M");
  mem->press(key::Right);
  mem->press(key::Right);
  run("MQ ");
  const auto inside = waitsShowing("MASKED: YES");
  ASSERT_FALSE(inside.empty());
  expectMatchesReference(inside.back()->surface, "mask-crosshair");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frameWriter->framesWritten(), 1) << frameWriter->lastError();
  expectMatchesReference(frames[0], "mask-exit", frameWriter->framePath(1));
  EXPECT_EQ(rs->dataSet.nPoints, rs->dataSet.nPointsTotal - 2);
}

}  // namespace
}  // namespace veldo
