// Speed of the screen drawing: the line drawer, the stroke font and the text cells.

#include <benchmark/benchmark.h>

#include <memory>

#include "console/Console.h"
#include "console/MemoryBackend.h"
#include "console/graphics/BitmapFont.h"
#include "console/graphics/BlockRender.h"
#include "console/graphics/Surface.h"
#include "device/Pen.h"
#include "device/StrokeFont.h"
#include "dialogs/ScreenSetup.h"

namespace {

using namespace veldo;

struct Screen {
  Console console{std::make_unique<MemoryBackend>()};
  PenDevice pen;
  Defaults defaults;
  DeviceContext dc{console, pen, defaults};
  Screen() {
    pen.chooseScreen = SCRSET;
    pen.chosenScreen = adapterTarget(8, '8');
    pen.screenChosen = true;
    PLOTXY(dc, 1, 0, pen::Begin);
  }
};

// A fan of 64 lines across the VGA screen.
void BM_PlotiLines(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    for (int i = 0; i < 64; ++i) {
      PLOTI(s.dc, 320, 240, pen::Move);
      PLOTI(s.dc, (i * 97) % 640, (i * 61) % 480, pen::Draw);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PlotiLines);

// An axis label of 20 characters.
void BM_SymbliLabel(benchmark::State& state) {
  Screen s;
  for (auto _ : state) SYMBLI(s.dc, 1, 1, 0.14f, "DRAWDOWN (M) vs TIME", 0, 20);
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_SymbliLabel);

// A full screen of text cells with the bitmap font.
void BM_TextCells(benchmark::State& state) {
  Surface surface(640, 480);
  for (auto _ : state)
    for (int r = 0; r < 30; ++r)
      for (int c = 0; c < 80; ++c)
        paintTextCell(surface, c * 8, r * 16, 8, 16, static_cast<unsigned char>('A' + (r + c) % 26),
                      15, 1);
  state.SetItemsProcessed(state.iterations() * 30 * 80);
}
BENCHMARK(BM_TextCells);

// The VGA screen as block characters for an 80 x 30 terminal.
void BM_BlockRender(benchmark::State& state) {
  Surface surface(640, 480);
  for (int x = 0; x < 640; ++x) surface.setPixel(x, (x * 3) % 480, 14);
  int cells = 0;
  for (auto _ : state)
    renderSurfaceAsBlocks(surface, 30, 80,
                          [&](int, int, const std::string&, int, int) { ++cells; });
  benchmark::DoNotOptimize(cells);
}
BENCHMARK(BM_BlockRender);

}  // namespace
