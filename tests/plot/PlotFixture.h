#pragma once
// A data set plotted on the in-memory console's VGA screen with every pen command recorded.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "data/DataSet.h"
#include "device/Pen.h"
#include "plot/PlotContext.h"

namespace veldo::test {

struct PlotBench {
  MemoryBackend* keys = new MemoryBackend;
  Console console;
  PenDevice pen;
  Defaults defaults;
  PenRecorder recorder;
  DataSet ds;
  RunFlags flags;
  PlotState plot;
  DeviceContext dc{console, pen, defaults};
  PlotContext pc{dc, ds, flags, plot};

  PlotBench()
      : console(std::unique_ptr<MemoryBackend>(keys),
                std::make_unique<FileSystem>(FileSystem::mapEnvironment(
                    {{"XDG_CONFIG_HOME", configDir()}, {"HOME", configDir()}}))) {
    pen.chosenScreen = adapterTarget(8, '8');
    pen.screenChosen = true;
    pen.waitAtEnd = false;
    pen.recorder = &recorder;
    ds.testCode = "FCON";
    ds.unitTime = 2;      // min
    ds.unitDrawdown = 3;  // ft
  }

  static std::string configDir() {
    static const std::string dir = [] {
      auto d = std::filesystem::temp_directory_path() / ("veldo-plot-test-" + std::to_string(::getpid()));
      std::filesystem::create_directories(d);
      return d.string();
    }();
    return dir;
  }

  void setPoints(const std::vector<float>& t, const std::vector<float>& s, int active = -1) {
    const int n = static_cast<int>(t.size());
    for (int i = 0; i < n; ++i) {
      ds.obsTime[i] = t[i];
      ds.obsDrawdown[i] = s[i];
    }
    ds.nPointsTotal = static_cast<std::int16_t>(n);
    ds.nPoints = static_cast<std::int16_t>(active < 0 ? n : active);
  }

  std::vector<PenEvent> events(PenEvent::Kind kind) const {
    std::vector<PenEvent> out;
    for (const auto& e : recorder.events)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  const PenEvent* findText(const std::string& text) const {
    for (const auto& e : recorder.events)
      if (e.kind == PenEvent::Kind::Text && e.text == text) return &e;
    return nullptr;
  }
  // Index of the pen event (x, y, pen), or -1.
  int findPen(float x, float y, int penCode, int from = 0) const {
    for (int i = from; i < static_cast<int>(recorder.events.size()); ++i) {
      const auto& e = recorder.events[i];
      if (e.kind == PenEvent::Kind::Pen && e.pen == penCode && std::fabs(e.x - x) < 1e-4f &&
          std::fabs(e.y - y) < 1e-4f)
        return i;
    }
    return -1;
  }
};

}  // namespace veldo::test
