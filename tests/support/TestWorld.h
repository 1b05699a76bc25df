#pragma once
// The set-up the tests share: a temporary directory of a test's own, an in-memory console
// over a file system whose settings the test gives (its home, configuration and data
// directories and drive letters inside that temporary directory, never the real home),
// and (TestRunState.h) the command-line state of a run as the command loop leaves it after
// start-up.

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"

namespace veldo::test {

// A fresh directory "<system temp>/<tag>-XXXXXX", removed with its contents at the end.
class TempDir {
 public:
  explicit TempDir(std::string_view tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A console over the in-memory backend (returned in keys, for typing and the grid) and a
// file system with exactly these settings.
inline std::unique_ptr<Console> memoryConsole(std::map<std::string, std::string> settings,
                                              MemoryBackend*& keys) {
  auto backend = std::make_unique<MemoryBackend>();
  keys = backend.get();
  return std::make_unique<Console>(
      std::move(backend),
      std::make_unique<FileSystem>(FileSystem::mapEnvironment(std::move(settings))));
}

}  // namespace veldo::test
