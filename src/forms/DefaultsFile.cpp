/*
 * Keeps the program's set-up values between runs by packing them into a fixed-size byte record and
 * unpacking them again. GTIXDF joins the two directions to the file, and encodeDefaults and
 * decodeDefaults must visit the fields in the same order, since the record carries no tags.
 */
#include "forms/DefaultsFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "console/FileService.h"
#include "console/FileSystem.h"

namespace veldo {

namespace fs = std::filesystem;

std::string defaultsFilePath(Console& console) {
  return console.files().defaultsFilePath().string();
}

std::array<unsigned char, kDefaultsRecordBytes> encodeDefaults(const Defaults& d) {
  std::array<unsigned char, kDefaultsRecordBytes> b{};
  std::size_t i = 0;
  auto put = [&](std::int16_t v) {
    // Going through the unsigned type gives negative values a plain bit pattern to split: -2
    // becomes 0xFFFE, stored as FE then FF.
    const auto u = static_cast<std::uint16_t>(v);
    b[i++] = static_cast<unsigned char>(u & 0xFF);
    b[i++] = static_cast<unsigned char>(u >> 8);
  };
  put(d.screenType);
  put(d.plotterType);
  for (auto v : d.screenParams) put(v);
  for (auto v : d.rasterParams) put(v);
  b[i] = d.colorMonitor ? 0xFF : 0x00;
  return b;
}

bool decodeDefaults(const unsigned char* bytes, std::size_t n, Defaults& d) {
  // The exact size is checked first because get reads without a bounds check: 12 integers take 24
  // bytes, and the flag is byte 24.
  if (n != kDefaultsRecordBytes) return false;
  std::size_t i = 0;
  auto get = [&] {
    const auto u = static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8));
    i += 2;
    return static_cast<std::int16_t>(u);
  };
  d.screenType = get();
  d.plotterType = get();
  for (auto& v : d.screenParams) v = get();
  for (auto& v : d.rasterParams) v = get();
  d.colorMonitor = bytes[i] != 0;
  return true;
}

bool GTIXDF(Console& console, Defaults& defaults, DefaultsIO io) {
  const fs::path path = console.files().defaultsFilePath();
  if (io == DefaultsIO::Read) {
    // One byte more than a record is read, so that a longer file is not taken for one.
    const std::optional<std::string> bytes = readFile(path, kDefaultsRecordBytes + 1);
    if (!bytes) return false;
    // Decoding goes into a copy, so a failed read leaves the caller's settings untouched.
    Defaults d = defaults;
    if (!decodeDefaults(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), d))
      return false;
    d.defaultsLoaded = true;
    d.defaultsDrive = 'C';
    defaults = d;
    return true;
  }
  // Replaced as a whole, so that a failed write never leaves a damaged defaults file behind.
  std::error_code ec;
  // The error code is not examined; success is judged by replaceFile alone.
  fs::create_directories(path.parent_path(), ec);
  const auto bytes = encodeDefaults(defaults);
  if (!replaceFile(path,
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    return false;
  defaults.defaultsDrive = 'C';
  return true;
}

}  // namespace veldo
