/*
 * Sets up a complete plotting environment for one test and offers searches over what was drawn. A
 * test fills the data set, calls a plot routine with pc or dc, then looks in the recorder for the
 * pen moves and texts it expects.
 */
#pragma once
// A data set plotted on the in-memory console's VGA screen with every pen command recorded.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/MemoryBackend.h"
#include "data/DataSet.h"
#include "device/Pen.h"
#include "dialogs/ScreenSetup.h"
#include "plot/PlotContext.h"
#include "support/TestWorld.h"

namespace veldo::test {

struct PlotBench {
  TempDir home{"veldo-plot-test"};  // the configuration directory (the defaults file)
  MemoryBackend* keys = nullptr;
  // Member order matters here: the console needs home's path and sets keys, so both come first,
  // and the contexts below refer to members already built.
  std::unique_ptr<Console> ownConsole = memoryConsole(
      {{"XDG_CONFIG_HOME", home.path().string()}, {"HOME", home.path().string()}}, keys);
  Console& console = *ownConsole;
  PenDevice pen;
  Defaults defaults;
  PenRecorder recorder;
  DataSet ds;
  RunFlags flags;
  PlotState plot;
  DeviceContext dc{console, pen, defaults};
  PlotContext pc{dc, ds, flags, plot};

  PlotBench() {
    pen.chooseScreen = SCRSET;
    pen.chosenScreen = adapterTarget(8, '8');
    pen.screenChosen = true;
    pen.waitAtEnd = false;
    // The pen points at this bench's own recorder, so a bench must not be moved.
    pen.recorder = &recorder;
    ds.testCode = "FCON";
    ds.unitTime = 2;      // min
    ds.unitDrawdown = 3;  // ft
  }

  // The first `active` points count and the rest are masked: 2 of 4 masks the last two. A negative
  // value keeps them all. s needs at least as many values as t.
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
  // The pointer leads into the recorder's list, so use it before more is drawn or the list is
  // cleared.
  const PenEvent* findText(const std::string& text) const {
    for (const auto& e : recorder.events)
      if (e.kind == PenEvent::Kind::Text && e.text == text) return &e;
    return nullptr;
  }
  // Index of the pen event (x, y, pen), or -1.
  int findPen(float x, float y, int penCode, int from = 0) const {
    // The search includes `from` itself, so a test can check that one command directly follows
    // another.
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
