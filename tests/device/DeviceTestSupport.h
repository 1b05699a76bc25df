#pragma once
// A console over the in-memory backend with a pen device on the standard VGA screen.

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <string>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "console/graphics/Surface.h"
#include "device/Pen.h"

namespace veldo::test {

inline std::string tempConfigDir() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("veldo-device-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

struct DeviceBench {
  MemoryBackend* keys;
  Console console;
  PenDevice pen;
  Defaults defaults;
  DeviceContext dc{console, pen, defaults};

  // The configuration directory (where the defaults file goes) is a fresh temporary one.
  explicit DeviceBench(int adapter = 3, char vga = '8')
      : keys(new MemoryBackend),
        console(std::unique_ptr<MemoryBackend>(keys),
                std::make_unique<FileSystem>(FileSystem::mapEnvironment(
                    {{"XDG_CONFIG_HOME", tempConfigDir()}, {"HOME", tempConfigDir()}}))) {
    pen.chosenScreen = adapterTarget(adapter, vga);
    pen.screenChosen = true;
    pen.waitAtEnd = false;
  }
  // Begins a screen plot: the surface of the adapter is on.
  void begin() { PLOTXY(dc, 1, 0, pen::Begin); }
  const Surface& surface() { return *console.surface(); }
};

}  // namespace veldo::test
