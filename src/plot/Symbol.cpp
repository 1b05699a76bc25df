/*
 * Draws text on the plotter, the screen-side stroke font or both, as the pen's outputMode selects:
 * 0 uses both, a positive mode only the plotter, a negative one only SYMBLI. SYMBOL repeats the
 * text with small offsets to thicken it, and NUMBER formats a value and passes it on.
 */
#include "plot/Symbol.h"

#include <algorithm>

#include "device/Plotter.h"
#include "device/StrokeFont.h"
#include "plot/NumberText.h"

namespace veldo {

namespace {

void textOnce(PlotContext& pc, float x, float y, float height, std::string_view text, float angle,
              int n) {
  PenDevice& pen = pc.dc.pen;
  if (pen.outputMode >= 0 && pen.plotter)
    pen.plotter->text(pc.dc, pen.activePlotter, x, y, height, text, angle, n);
  if (pen.outputMode <= 0) SYMBLI(pc.dc, x, y, height, text, angle, n);
}

}  // namespace

void SYMBOL(PlotContext& pc, float x, float y, float height, std::string_view text, float angle,
            int n) {
  n = std::clamp(n, -2, static_cast<int>(text.size()));
  if (pc.plot.quickPlot || height < 0.1f) {
    textOnce(pc, x, y, height, text, angle, n);
    return;
  }
  // The square grows with the height up to 0.015 inch, reached at 0.25; text 0.2 high is shifted
  // by 0.006 each way.
  const float w = std::min(0.06f * height, 0.015f);
  const float dx[4] = {-w / 2, w / 2, -w / 2, w / 2};
  const float dy[4] = {-w / 2, w / 2, w / 2, -w / 2};
  for (int pass = 0; pass < 4; ++pass)
    textOnce(pc, x + dx[pass], y + dy[pass], height, text, angle, n);
}

void NUMBER(PlotContext& pc, float x, float y, float height, float v, float angle, int n) {
  const std::string text = MAKNUM(v, n);
  SYMBOL(pc, x, y, height, text, angle, n);
}

}  // namespace veldo
