#pragma once
// A console over the in-memory backend, with a fresh configuration directory of its own, and
// a pen device on the standard VGA screen.

#include <filesystem>
#include <memory>

#include "console/Console.h"
#include "console/MemoryBackend.h"
#include "console/graphics/Surface.h"
#include "device/Pen.h"
#include "dialogs/ScreenSetup.h"
#include "support/TestWorld.h"

namespace veldo::test {

struct DeviceBench {
  TempDir home{"veldo-device-test"};  // the configuration directory (the defaults file)
  MemoryBackend* keys = nullptr;
  std::unique_ptr<Console> ownConsole = memoryConsole(
      {{"XDG_CONFIG_HOME", home.path().string()}, {"HOME", home.path().string()}}, keys);
  Console& console = *ownConsole;
  PenDevice pen;
  Defaults defaults;
  DeviceContext dc{console, pen, defaults};

  explicit DeviceBench(int adapter = 3, char vga = '8') {
    pen.chooseScreen = SCRSET;
    pen.chosenScreen = adapterTarget(adapter, vga);
    pen.screenChosen = true;
    pen.waitAtEnd = false;
  }
  const std::filesystem::path& configDir() const { return home.path(); }
  // Begins a screen plot: the surface of the adapter is on.
  void begin() { PLOTXY(dc, 1, 0, pen::Begin); }
  const Surface& surface() { return *console.surface(); }
};

}  // namespace veldo::test
