// Speed of the plots on paper: PLOT PLATE of a 60-point test to a PostScript file and to the
// dot-matrix printer at its highest density (240 x 216 dots per inch, wide paper). The plot
// files are counted, not kept.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "command/RunState.h"
#include "console/Console.h"
#include "console/MemoryBackend.h"
#include "data/DataSetOps.h"
#include "device/Plotters.h"
#include "plot/DataPlot.h"
#include "plot/Plate.h"
#include "plot/PlotForms.h"

namespace {

using namespace veldo;

class Discard : public PlotOutput {
 public:
  explicit Discard(std::size_t& n) : n_(n) {}
  bool write(std::string_view b) override {
    n_ += b.size();
    return true;
  }

 private:
  std::size_t& n_;
};

struct PlateRun {
  MemoryBackend* keys = new MemoryBackend;
  Console console{std::unique_ptr<MemoryBackend>(keys)};
  RunState rs{console};
  std::shared_ptr<Plotters> plotters = std::make_shared<Plotters>();
  std::size_t bytes = 0;

  explicit PlateRun(int type) {
    rs.dataSet = makeDefaultDataSet();
    DataSet& ds = rs.dataSet;
    // 60 points over four decades of time, drawdowns growing with log time.
    ds.nPoints = ds.nPointsTotal = 60;
    for (int i = 0; i < 60; ++i) {
      ds.obsTime[static_cast<std::size_t>(i)] =
          std::pow(10.0f, -1.0f + 4.0f * static_cast<float>(i) / 59.0f);
      ds.obsDrawdown[static_cast<std::size_t>(i)] =
          0.01f + 0.5f * std::log10(1.0f + ds.obsTime[static_cast<std::size_t>(i)]);
    }
    rs.pen.plotter = plotters;
    plotters->selected = type;
    plotters->streams.openPlotFile = [this](DeviceContext&, PlotterStreams& st, bool&,
                                            std::string_view) {
      st.unit9 = std::make_unique<Discard>(bytes);
    };
    plotters->raster.densityKey = '3';
    plotters->raster.sizeKey = 'W';
    plotters->raster.portKey = '4';  // the printer's bytes into the plot file
    rs.defaults.rasterParams = {'3', 'W', '4', 0, 0};
  }

  void plot() {
    rs.plotToPlotter = true;
    rs.plotToScreen = false;
    DeviceContext dc{rs.console, rs.pen, rs.defaults};
    PlotContext pc{dc, rs.dataSet, rs.flags, rs.plot};
    keys->type("\n");  // the plate form: the unit kept, then End
    keys->press(key::End);
    bool showEquivalence = false;
    GETWIN(pc, rs.keyboard, false, showEquivalence);
    PLOTD(pc, true, false, false, "");
    PLTMDL(pc, showEquivalence);
    BORDER(pc);
    PLOTXY(pc.dc, 0.0f, 0.0f, pen::End);
  }
};

void BM_PlotPlatePostScript(benchmark::State& state) {
  PlateRun run(10);
  for (auto _ : state) run.plot();
  state.counters["bytes"] =
      static_cast<double>(run.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlotPlatePostScript)->Unit(benchmark::kMillisecond);

void BM_PlotPlateRasterHighDensity(benchmark::State& state) {
  PlateRun run(8);
  for (auto _ : state) run.plot();
  state.counters["bytes"] =
      static_cast<double>(run.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlotPlateRasterHighDensity)->Unit(benchmark::kMillisecond);

}  // namespace
