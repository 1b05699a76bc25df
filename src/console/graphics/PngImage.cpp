/*
 * Turns the indexed surface into palette PNG bytes, reads PNG files back as plain RGB, and counts
 * the pixels in which two pictures differ. Writing goes through memory first: writePng fills a
 * stream, and writeSurfacePng hands the finished bytes to the file service. Errors inside libpng
 * jump back to the setjmp in writePng or readPngFile, which then release the libpng structures and
 * return false with the message set. PngFrameWriter numbers successive surfaces on top of this.
 */
#include "console/graphics/PngImage.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/FileService.h"
#include "console/graphics/Surface.h"

namespace veldo {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through longjmp; these handlers keep the message for the caller.
void onPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message ? message : "PNG error";
  // libpng requires that an error handler never returns, so this jump is what ends the failed
  // call.
  png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

// Everything that holds resources lives outside the setjmp frame (no destructors skipped).
bool writePng(std::FILE* f, const Surface& s, std::string& error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
  if (!png) {
    error = "cannot start the PNG writer";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  std::vector<png_color> colours(kPalette.size());
  for (std::size_t i = 0; i < kPalette.size(); ++i)
    colours[i] = png_color{kPalette[i].r, kPalette[i].g, kPalette[i].b};
  std::vector<png_bytep> rows(static_cast<std::size_t>(s.height()));
  std::vector<std::uint8_t> pixels(s.pixels().begin(), s.pixels().end());
  // Keeps each index inside the 16-entry palette written below: 0x1F becomes 15.
  for (auto& p : pixels) p &= 0x0F;
  // The row pointers refer into pixels, which must not be resized before the image is written. At
  // a width of 640, row 2 starts at byte 1280.
  for (int y = 0; y < s.height(); ++y)
    rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::size_t>(y) * s.width();
  volatile bool ok = false;  // set after the last call that can jump back
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width()),
                 static_cast<png_uint_32>(s.height()), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    ok = true;
  }
  // info is null when its creation failed; the writer itself must still be released.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}

bool readPngFile(std::FILE* f, RgbPicture& out, std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
  if (!png) {
    error = "cannot start the PNG reader";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> data;
  std::vector<png_bytep> rows;
  volatile bool ok = false;  // set after the last call that can jump back
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    // Set before the header is read, so a picture wider or higher than 16384 takes the error path
    // before data is sized for it.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    png_set_expand(png);  // palette and grey to RGB, low bit depths to 8
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Makes the row size reported below reflect the conversions requested above, so it has to
    // follow them.
    png_read_update_info(png, info);
    const auto w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const auto rowBytes = png_get_rowbytes(png, info);
    // Exactly three bytes a pixel, 300 for a width of 100, since the conversion at the end indexes
    // data without row padding.
    if (rowBytes != static_cast<std::size_t>(w) * 3) png_error(png, "unexpected pixel layout");
    data.resize(rowBytes * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = data.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    ok = true;
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (ok) {
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    // Pixel 5 comes from bytes 15, 16 and 17.
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
      out.pixels[i] = Rgb{data[3 * i], data[3 * i + 1], data[3 * i + 2]};
  }
  return ok;
}

}  // namespace

bool writeSurfacePng(const Surface& s, const fs::path& file, std::string& error) {
  if (s.width() <= 0 || s.height() <= 0) {
    error = "empty picture";
    return false;
  }
  // The picture is made in memory and put in place by the file service, which never
  // reuses or follows a name beside the target.
  char* bytes = nullptr;
  std::size_t length = 0;
  std::FILE* memory = ::open_memstream(&bytes, &length);
  if (!memory) {
    error = std::string("cannot make the picture: ") + std::strerror(errno);
    return false;
  }
  bool ok = writePng(memory, s, error);
  // bytes and length are dependable only once the stream is flushed or closed, so closing comes
  // before replaceFile. A close failure sets its message only if writePng succeeded, which keeps
  // the earlier reason.
  if (std::fclose(memory) != 0 && ok) {
    error = "cannot make the picture";
    ok = false;
  }
  std::string why;
  if (ok && !replaceFile(file, std::string_view(bytes, length), &why)) {
    error = "cannot write " + file.string() + ": " + why;
    ok = false;
  }
  // The stream's buffer belongs to the caller and is freed on success and failure alike.
  std::free(bytes);
  return ok;
}

std::optional<RgbPicture> readPng(const fs::path& file, std::string& error) {
  FilePtr f(std::fopen(file.c_str(), "rb"));
  if (!f) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::uint8_t sig[8] = {};
  // A file shorter than eight bytes is refused here too.
  if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
    error = file.string() + " is not a PNG file";
    return std::nullopt;
  }
  // readPngFile expects the signature at the start of the stream, so the eight bytes just read are
  // given back.
  std::rewind(f.get());
  RgbPicture p;
  if (!readPngFile(f.get(), p, error)) return std::nullopt;
  return p;
}

RgbPicture surfacePicture(const Surface& s) {
  RgbPicture p;
  p.width = s.width();
  p.height = s.height();
  p.pixels.reserve(s.pixels().size());
  // The same mask as in writePng, so a surface and its file read back compare equal.
  for (auto v : s.pixels()) p.pixels.push_back(kPalette[v & 0x0F]);
  return p;
}

int pictureDifference(const RgbPicture& a, const RgbPicture& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += !(a.pixels[i] == b.pixels[i]);
  return n;
}

fs::path PngFrameWriter::framePath(int n) const {
  char name[32];
  // Four digits is a minimum width: 7 gives frame-0007.png, 12345 gives frame-12345.png.
  std::snprintf(name, sizeof name, "frame-%04d.png", n);
  return dir_ / name;
}

void PngFrameWriter::operator()(const Surface& s) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  std::string error;
  // The count moves only on success, so after a failure the next picture takes the same number and
  // the sequence has no gaps. lastError_ is not cleared by a later success.
  if (writeSurfacePng(s, framePath(count_ + 1), error))
    ++count_;
  else
    lastError_ = error;
}

}  // namespace veldo
