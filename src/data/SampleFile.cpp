/*
 * Finds files installed with the program and gives the user a private copy of the sample data set.
 * userSampleFile looks in the data directory first and turns to installedSampleFile when no copy
 * is there; that search is installedShareFile with the sample's name. A search or copy that fails
 * gives an empty path, which callers have to test for.
 */
#include "data/SampleFile.h"

#include <optional>
#include <string>
#include <system_error>

#include "console/FileService.h"
#include "console/FileSystem.h"

#ifndef VELDO_INSTALLED_SHARE_DIR
#define VELDO_INSTALLED_SHARE_DIR ""
#endif

namespace veldo {

namespace {

std::filesystem::path programDirectory() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::filesystem::path installedShareFile(const FileSystem& fs, std::string_view name) {
  // A set variable decides alone: when the file is missing there, the other places are not tried.
  if (std::optional<std::string> dir = fs.environment()("VELDO_SHARE_DIR")) {
    std::filesystem::path p = std::filesystem::path(*dir) / name;
    return isFile(p) ? p : std::filesystem::path{};
  }
  std::filesystem::path exe = programDirectory();
  if (!exe.empty()) {
    // One level above the program's directory: /usr/bin leads to /usr/share/veldo.
    std::filesystem::path p = exe.parent_path() / "share" / "veldo" / name;
    if (isFile(p)) return p;
  }
  std::filesystem::path built = std::filesystem::path(VELDO_INSTALLED_SHARE_DIR) / name;
  if (std::string_view(VELDO_INSTALLED_SHARE_DIR).size() > 0 && isFile(built)) return built;
  return {};
}

std::filesystem::path installedSampleFile(const FileSystem& fs) {
  return installedShareFile(fs, kSampleFileName);
}

std::filesystem::path userSampleFile(const FileSystem& fs) {
  std::filesystem::path dir = fs.dataDirectory();
  if (dir.empty()) return {};
  std::filesystem::path own = dir / kSampleFileName;
  // An existing copy is returned as it is, so data sets the user saved in it are kept.
  if (isFile(own)) return own;
  std::filesystem::path installed = installedSampleFile(fs);
  if (installed.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Copied through a temporary name, so that a copy cut short is never taken for the sample.
  if (!copyFile(installed, own)) return {};
  return own;
}

}  // namespace veldo
