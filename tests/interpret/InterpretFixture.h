#pragma once
// A run over the in-memory console with INTERPRET and MASK (and the commands they are used
// with) on the standard VGA screen. Every wait for a key is kept with the screen the user
// sees then (text, pixels, data set, flags and the pen origin), and every finished screen
// plot as a frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../command/CommandFixture.h"
#include "console/graphics/Surface.h"
#include "data/DataSetOps.h"
#include "device/Pen.h"

namespace veldo::test {

// What the user saw at one wait for a key.
struct Wait {
  TextGrid grid;
  bool graphics = false;
  Surface surface;
  DataSet ds;
  RunFlags flags;
  MaskFlags mask;
  float originX = 0, originY = 0;  // the pen's plot origin, inches

  std::string row(int r, int c = 0, int n = kCols) const {
    std::string s;
    for (int i = c; i < c + n && i < kCols; ++i)
      s.push_back(static_cast<char>(
          grid.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)].ch));
    return s;
  }
  bool shows(const std::string& text) const {
    for (int r = 0; r < kRows; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }
};

class InterpretTest : public CommandTest {
 protected:
  InterpretTest() {
    rs->dataSet = makeDefaultDataSet();
    rs->pen.chosenScreen = adapterTarget(8, '8');
    rs->pen.screenChosen = true;
    rs->pen.frameSink = [this](const Surface& s) { frames.push_back(s); };
    mem->onWait = [this](const TextGrid& g) {
      Wait w;
      w.grid = g;
      w.graphics = con->graphicsMode();
      if (con->surface()) w.surface = *con->surface();
      w.ds = rs->dataSet;
      w.flags = rs->flags;
      w.mask = rs->mask;
      w.originX = rs->pen.originX;
      w.originY = rs->pen.originY;
      waits.push_back(std::move(w));
      if (afterWait) afterWait(waits.back());
    };
    registerInterpretCommands(registry);
  }

  // Types the keys and runs the command loop until they run out.
  void run(const std::string& keys) {
    mem->type(keys);
    const ProgramStop stop = runLoop();
    EXPECT_EQ(stop.status, 3) << stop.stopText;  // only the end of the keys stops it
  }

  // The waits on the graphics screen whose text shows text.
  std::vector<const Wait*> waitsShowing(const std::string& text) const {
    std::vector<const Wait*> out;
    for (const auto& w : waits)
      if (w.graphics && w.shows(text)) out.push_back(&w);
    return out;
  }
  // The waits at the key menu of the interpretation screen.
  std::vector<const Wait*> menuWaits() const {
    std::vector<const Wait*> out;
    for (const Wait* w : waitsShowing("P > REPLOT"))
      if (w->row(22).find("ENTER") == std::string::npos &&
          w->row(22).find("PRESS") == std::string::npos)
        out.push_back(w);
    return out;
  }

  std::vector<Wait> waits;
  std::vector<Surface> frames;
  // Called after each wait is kept, before the wait takes its key.
  std::function<void(const Wait&)> afterWait;
};

// Pixels of the plot area (below text row 0, above the text rows at the bottom: pixel rows
// top..bottom-1, those of the VGA screen by default) in which a and b differ, as
// (index, a xor b).
inline std::vector<std::pair<int, int>> plotAreaDifference(const Surface& a, const Surface& b,
                                                           int top = 16, int bottom = 384) {
  std::vector<std::pair<int, int>> out;
  if (a.width() != b.width() || a.height() != b.height()) return {{-1, -1}};
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        out.emplace_back(y * a.width() + x, a.pixel(x, y) ^ b.pixel(x, y));
  return out;
}

inline bool samePlotArea(const Surface& a, const Surface& b) {
  return plotAreaDifference(a, b).empty();
}

// A small test of five points, spaced so that their symbols touch neither each other nor a
// grid line of the binary axes.
inline void setFivePoints(DataSet& ds) {
  const float t[] = {3.0f, 6.0f, 12.0f, 24.0f, 48.0f};
  const float s[] = {0.3f, 0.6f, 1.2f, 2.4f, 4.8f};
  for (int i = 0; i < 5; ++i) {
    ds.obsTime[static_cast<std::size_t>(i)] = t[i];
    ds.obsDrawdown[static_cast<std::size_t>(i)] = s[i];
  }
  ds.nPoints = ds.nPointsTotal = 5;
}

}  // namespace veldo::test
