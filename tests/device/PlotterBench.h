#pragma once
// A pen device with the real plotter side, its plot files caught in memory.

#include <memory>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "device/Plotters.h"

namespace veldo::test {

// Keeps what a device wrote after the device has closed it.
class CaughtOutput : public PlotOutput {
 public:
  explicit CaughtOutput(std::string& bytes) : bytes_(bytes) {}
  bool write(std::string_view b) override {
    bytes_.append(b);
    return true;
  }

 private:
  std::string& bytes_;
};

struct PlotterBench : DeviceBench {
  std::shared_ptr<Plotters> plotters = std::make_shared<Plotters>();
  std::string bytes;                    // everything the plot files received
  std::vector<std::string> extensions;  // the extension of each plot file asked for

  // The plotter of type is selected already (no menu); plot files open in memory.
  explicit PlotterBench(int type) {
    pen.plotter = plotters;
    plotters->selected = type;
    plotters->plotterPort = 99;
    plotters->streams.openPlotFile = [this](DeviceContext&, PlotterStreams& st, bool&,
                                            std::string_view ext) {
      extensions.emplace_back(ext);
      st.unit9 = std::make_unique<CaughtOutput>(bytes);
    };
  }
  void text(float x, float y, float height, std::string_view t, float angle) {
    pen.plotter->text(dc, pen.activePlotter, x, y, height, t, angle, static_cast<int>(t.size()));
  }
  // The small known plot: a move, three draws, a text at 0 and one at 90 degrees.
  void smallPlot(std::string_view text0 = "AB", std::string_view text90 = "f(x)") {
    PLOTXY(dc, 0, 1, pen::Begin);  // the plotter only
    PLOTXY(dc, 1, 2, pen::Move);
    PLOTXY(dc, 3, 2, pen::Draw);
    PLOTXY(dc, 3, 4, pen::Draw);
    PLOTXY(dc, 1, 4, pen::Draw);
    text(1, 1, 0.2f, text0, 0);
    text(2, 1, 0.2f, text90, 90);
    PLOTXY(dc, 0, 0, pen::End);
  }
};

}  // namespace veldo::test
