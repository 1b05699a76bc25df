#include "forms/DefaultsFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "console/FileSystem.h"

namespace veldo {

namespace fs = std::filesystem;

std::string defaultsFilePath(Console& console) { return console.files().defaultsFilePath().string(); }

std::array<unsigned char, kDefaultsRecordBytes> encodeDefaults(const Defaults& d) {
  std::array<unsigned char, kDefaultsRecordBytes> b{};
  std::size_t i = 0;
  auto put = [&](std::int16_t v) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char bytes[kDefaultsRecordBytes + 1];
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    Defaults d = defaults;
    if (!decodeDefaults(bytes, static_cast<std::size_t>(in.gcount()), d)) return false;
    d.defaultsLoaded = true;
    d.defaultsDrive = 'C';
    defaults = d;
    return true;
  }
  // Written beside the old file and renamed over it, so that a failed write never leaves a
  // damaged defaults file behind.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.string() + ".new" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto bytes = encodeDefaults(defaults);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  defaults.defaultsDrive = 'C';
  return true;
}

}  // namespace veldo
