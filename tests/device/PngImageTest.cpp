// PNG pictures of the surface: written, read back, and the frames of a headless run.

#include "console/graphics/PngImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "DeviceTestSupport.h"
#include "console/graphics/Surface.h"

namespace veldo {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  // Process id and test name keep runs and tests apart. The name comes from the running test, so a
  // TempDir must be made inside one.
  fs::path path =
      fs::temp_directory_path() / ("veldo-png-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() { fs::create_directories(path); }
  // Runs also when a failed ASSERT leaves the test early, so the files go in that case too.
  ~TempDir() { fs::remove_all(path); }
};

TEST(PngImage, WrittenSurfaceReadsBackPixelForPixel) {
  TempDir dir;
  Surface s(64, 40);
  // The pattern uses all 16 colours and differs along both axes, so swapped or shifted pixels
  // show. At (4, 0) the index is 4 / 4 + 0 = 1.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) s.setPixel(x, y, static_cast<std::uint8_t>((x / 4 + y) % 16));
  const fs::path file = dir.path / "pic.png";
  std::string error;
  ASSERT_TRUE(writeSurfacePng(s, file, error)) << error;
  auto back = readPng(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 64);
  EXPECT_EQ(back->height, 40);
  EXPECT_EQ(back->pixels, surfacePicture(s).pixels);
  EXPECT_EQ(back->at(4, 0), kPalette[1]);
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir.path)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// The picture goes beside the target under a name of the file service's making: a link
// that stands where a temporary name could be guessed is not followed.
TEST(PngImage, WritingFollowsNoLinkBesideTheTarget) {
  TempDir dir;
  const fs::path target = dir.path / "elsewhere.txt";
  std::ofstream(target) << "untouched";
  const fs::path file = dir.path / "pic.png";
  fs::create_symlink(target, file.string() + ".tmp" + std::to_string(::getpid()));
  Surface s(8, 8);
  std::string error;
  ASSERT_TRUE(writeSurfacePng(s, file, error)) << error;
  std::ifstream in(target);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "untouched");
  EXPECT_TRUE(readPng(file, error)) << error;
}

TEST(PngImage, DamagedOrMissingFilesGiveAnError) {
  TempDir dir;
  Surface s(16, 16);
  s.clear(12);
  std::string error;
  ASSERT_TRUE(writeSurfacePng(s, dir.path / "good.png", error));
  const auto size = fs::file_size(dir.path / "good.png");
  fs::copy_file(dir.path / "good.png", dir.path / "cut.png");
  // Half of the file keeps a proper beginning, so this case gets further than the plain text does.
  fs::resize_file(dir.path / "cut.png", size / 2);
  std::ofstream(dir.path / "text.png") << "hello";
  for (const char* name : {"cut.png", "text.png", "missing.png"}) {
    // Cleared in each round, so a message left by the file before cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(readPng(dir.path / name, error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  // The parent folders do not exist, and the writer is expected to fail rather than create them.
  EXPECT_FALSE(writeSurfacePng(s, dir.path / "no" / "such" / "dir.png", error));
}

TEST(PngFrames, EachFinishedScreenPlotIsOneFrame) {
  TempDir dir;
  PngFrameWriter frames(dir.path / "frames");
  test::DeviceBench b(8, '8');
  // Passed by reference, so that the frames are counted in this object and not in a copy. It is
  // declared before the bench and therefore outlives it.
  b.pen.frameSink = std::ref(frames);
  for (int plot = 0; plot < 2; ++plot) {
    PLOTXY(b.dc, 1, 0, pen::Begin);
    PENCLR(b.dc, 4);
    PLOTXY(b.dc, 1, 1, pen::Move);
    // The first plot draws straight up at x = 1; the second slants to x = 2.
    PLOTXY(b.dc, 1 + static_cast<float>(plot), 3, pen::Draw);
    PLOTXY(b.dc, 0, 0, pen::End);
  }
  EXPECT_EQ(frames.framesWritten(), 2);
  std::string error;
  auto first = readPng(frames.framePath(1), error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->width, 640);
  EXPECT_EQ(first->height, 480);
  // The line of the first plot: column 62, from row 480 - 1 - 65 up to 480 - 1 - 194.
  EXPECT_EQ(first->at(62, 479 - 130), kPalette[9]);
  // A point away from the line keeps the background colour.
  EXPECT_EQ(first->at(300, 200), kPalette[0]);
  EXPECT_TRUE(fs::exists(frames.framePath(2)));
}

}  // namespace
}  // namespace veldo
