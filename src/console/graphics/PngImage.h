#pragma once
// Pictures of the graphics surface as PNG files (libpng): the headless frames of the screen
// plots, and reading them back for picture checks.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/graphics/Palette.h"

namespace veldo {

class Surface;

// Writes the surface as an 8-bit palette PNG with the 16 screen colours. The file is
// written under a temporary name and renamed, so a reader never sees half a picture.
// Returns false and sets error when it cannot be written.
bool writeSurfacePng(const Surface& s, const std::filesystem::path& file, std::string& error);

// A picture read back: width x height RGB pixels, row by row from the top.
struct RgbPicture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// Reads any PNG libpng understands, converted to 8-bit RGB; nothing (and error) when the
// file is missing or damaged.
std::optional<RgbPicture> readPng(const std::filesystem::path& file, std::string& error);

// The surface in RGB, for comparing with a picture read back.
RgbPicture surfacePicture(const Surface& s);

// How many pixels of two pictures differ; -1 when their sizes differ.
int pictureDifference(const RgbPicture& a, const RgbPicture& b);

// Writes each picture it is given as DIR/frame-0001.png, frame-0002.png, ... (the frames of
// --frames DIR). The directory is created when missing; failures are kept in lastError.
class PngFrameWriter {
 public:
  explicit PngFrameWriter(std::filesystem::path dir) : dir_(std::move(dir)) {}
  void operator()(const Surface& s);
  int framesWritten() const { return count_; }
  const std::string& lastError() const { return lastError_; }
  std::filesystem::path framePath(int n) const;

 private:
  std::filesystem::path dir_;
  int count_ = 0;
  std::string lastError_;
};

}  // namespace veldo
