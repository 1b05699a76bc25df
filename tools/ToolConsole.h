#pragma once
// The console the generator tools run the program's routines on: in memory, with the
// answers they need typed ahead, and drive O: mapped to the output directory.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"

namespace veldo::tools {

struct ToolConsole {
  explicit ToolConsole(const std::filesystem::path& outDir) {
    auto mem = std::make_unique<MemoryBackend>();
    keys = mem.get();
    std::map<std::string, std::string> env{{"VELDO_DRIVE_O", outDir.string()},
                                           {"VELDO_CURRENT_DRIVE", "O"}};
    console = std::make_unique<Console>(
        std::move(mem), std::make_unique<FileSystem>(FileSystem::mapEnvironment(env)));
  }
  MemoryBackend* keys = nullptr;
  std::unique_ptr<Console> console;
};

}  // namespace veldo::tools
