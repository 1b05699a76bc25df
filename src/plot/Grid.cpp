/*
 * Draws a plot frame with its ticks and numbers both axes. GNGRID derives the frame size and one
 * length h, draws the sides and inner ticks, then hands h to one horizontal and one vertical axis
 * routine, which tick outwards from the frame. Each axis routine resets pc.plot.xLabelBottom or
 * yLabelLeft and lowers it as it goes, so these end up holding how far the numbers reach. After a
 * stop request they cover only the divisions reached so far.
 */
#include "plot/Grid.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "plot/NumberText.h"
#include "plot/Symbol.h"
#include "text/FieldText.h"

namespace veldo {

namespace {

void line(PlotContext& pc, float x1, float y1, float x2, float y2) {
  PLOTXY(pc.dc, x1, y1, pen::Move);
  PLOTXY(pc.dc, x2, y2, pen::Draw);
}

// An axis number without trailing zeros or a trailing point: 2.50 -> 2.5, 10.0 -> 10.
std::string axisNumber(float v, int& n) {
  // Raising -1 to 0 makes MAKNUM keep the point of a whole number, which shields its own zeros: 10
  // becomes "10." and then loses only the point. Without the point, the first NTRAIL would turn 10
  // into 1.
  n = std::max<int>(JSIG(v), 0);
  std::string text = MAKNUM(v, n);
  n = NTRAIL(std::span<char>(text.data(), n), '0');
  n = NTRAIL(std::span<char>(text.data(), n), '.');
  text.resize(n);
  return text;
}

float power(float base, int k) { return std::pow(base, static_cast<float>(k)); }

}  // namespace

void GNGRID(PlotContext& pc, float xDivSize, float yDivSize, std::int16_t xDivCount,
            std::int16_t yDivCount, float xStart, float yStart, float xStep, float yStep,
            std::int16_t xMinor, std::int16_t yMinor, bool labelX) {
  const int nx = std::max<int>(xDivCount, 1), ny = std::max<int>(yDivCount, 1);
  const float W = xDivSize * static_cast<float>(nx);
  const float H = std::fabs(yDivSize) * static_cast<float>(ny);
  // With a negative yDivSize the frame hangs below the origin: -1 and ny = 3 give H = 3, yOff = -3
  // and top = 0. This is why the horizontal axis is placed at yOff but the vertical one starts at
  // 0.
  const float yOff = yDivSize < 0 ? yDivSize * static_cast<float>(ny) : 0.0f;
  const float top = yOff + H, right = W;

  const bool thin = pc.plot.quickPlot || (H <= 7.0f && W <= 12.0f);
  // Large plate plots get every frame line twice, 0.01 inch apart, for a heavier frame.
  auto vertical = [&](float x, float y1, float y2) {
    line(pc, x, y1, x, y2);
    if (!thin) line(pc, x + 0.01f, y1, x + 0.01f, y2);
  };
  auto horizontal = [&](float y, float x1, float x2) {
    line(pc, x1, y, x2, y);
    if (!thin) line(pc, x1, y + 0.01f, x2, y + 0.01f);
  };

  // h sets both the tick length and the size of the numbers. A 10 by 6.4 inch frame gives 0.025 *
  // 8 = 0.2 inch; with divisions of 2 and 0.8 inches, the limit of a fifth of a division brings it
  // down to 0.16.
  float h = 0.025f * std::sqrt(W * H);
  if (pc.plot.limitLabelHeight && h > pc.plot.maxLabelHeight) h = pc.plot.maxLabelHeight;
  h = std::min({h, 0.2f * std::fabs(xDivSize), 0.2f * std::fabs(yDivSize)});

  for (int i = 0; i <= nx; ++i) {
    const float x = static_cast<float>(i) * xDivSize;
    if (i == 0)
      vertical(x, yOff, top);
    else if (i == nx)
      vertical(x, top, yOff);
    else
      vertical(x, top - h, top);
  }
  for (int j = 0; j <= ny; ++j) {
    const float y = yOff + static_cast<float>(j) * std::fabs(yDivSize);
    if (j == 0)
      horizontal(y, 0.0f, right);
    else if (j == ny)
      horizontal(y, right, 0.0f);
    else
      horizontal(y, right - h, right);
    if (pc.stopRequested()) return;
  }

  // Without labelX neither horizontal routine runs, so pc.plot.xLabelBottom keeps its earlier
  // value.
  if (labelX) {
    if (xStep != 0.0f)
      LNHAX(pc, 0.0f, yOff, h, xStart, xStep, xDivSize, h, xMinor, static_cast<std::int16_t>(nx));
    else
      LGHAX(pc, yOff, 0.0f, h, xDivSize, h, xMinor, static_cast<std::int16_t>(nx));
    if (pc.stopRequested()) return;
  }
  if (yStep != 0.0f)
    LNVAX(pc, 0.0f, 0.0f, h, yStart, yStep, yDivSize, h, yMinor, static_cast<std::int16_t>(ny));
  else
    LGVAX(pc, 0.0f, 0.0f, h, yDivSize, h, yMinor, static_cast<std::int16_t>(ny));
  pc.stopRequested();
}

void LNHAX(PlotContext& pc, float x0, float y0, float tickLength, float start, float step,
           float divSize, float tickHeight, std::int16_t minor, std::int16_t count) {
  const float h = tickLength, tick = tickHeight;
  // On a factor axis, start 1 and step 2 number the divisions 1, 2, 4, 8. The minor tick loop then
  // does not run, and with more than 9 divisions every second number is left out, beginning with
  // the second.
  const bool factor = minor <= 0;
  const bool alternate = factor && count > 9;
  bool numbered = true;
  pc.plot.xLabelBottom = 1.0e30f;
  float x = x0;
  for (int k = 0; k <= count; ++k) {
    line(pc, x, y0, x, y0 - h);
    const float v = factor ? start * power(step, k) : start + static_cast<float>(k) * step;
    int n = 0;
    const std::string text = axisNumber(v, n);
    const float yb = y0 - h - 2.7f * tick;
    pc.plot.xLabelBottom = std::min(pc.plot.xLabelBottom, yb);
    if (numbered)
      SYMBOL(pc, x - 0.645f * static_cast<float>(n) * tick, yb, 1.5f * tick, text, 0.0f, n);
    if (alternate) numbered = !numbered;
    if (pc.stopRequested()) return;
    if (k != count) {
      // minor counts the parts of a division: 5 puts ticks at 1/5 to 5/5, the last falling on the
      // next major tick.
      for (int j = 1; j <= minor; ++j) {
        const float xm = x + (static_cast<float>(j) / static_cast<float>(minor)) * divSize;
        line(pc, xm, y0, xm, y0 - h / 2.0f);
        if (pc.stopRequested()) return;
      }
    }
    x += divSize;
  }
}

void LNVAX(PlotContext& pc, float x0, float y0, float tickLength, float start, float step,
           float divSize, float tickHeight, std::int16_t minor, std::int16_t count) {
  const float h = tickLength, tick = tickHeight;
  const bool factor = minor <= 0;
  pc.plot.yLabelLeft = 1.0e30f;
  for (int k = 0; k <= count; ++k) {
    const float y = y0 + static_cast<float>(k) * divSize;
    line(pc, x0, y, x0 - h, y);
    const float v = factor ? start * power(step, k) : start + static_cast<float>(k) * step;
    int n = 0;
    const std::string text = axisNumber(v, n);
    // A character of height 1.5 * tick is taken as 1.29 * tick wide, so the number ends half a
    // character to the left of its tick. LNHAX centres its numbers with half that width, 0.645 *
    // tick a character.
    const float x = (x0 - h) - (static_cast<float>(n) + 0.5f) * 1.29f * tick;
    float yb = y - 0.75f * tick;
    if (k == 0) yb += 0.9375f * tick;
    if (k == count) yb -= 0.9375f * tick;
    pc.plot.yLabelLeft = std::min(pc.plot.yLabelLeft, x);
    SYMBOL(pc, x, yb, 1.5f * tick, text, 0.0f, n);
    if (pc.stopRequested()) return;
    if (k != count) {
      for (int j = 1; j <= minor; ++j) {
        const float ym = y + (static_cast<float>(j) / static_cast<float>(minor)) * divSize;
        line(pc, x0, ym, x0 - h / 2.0f, ym);
        if (pc.stopRequested()) return;
      }
    }
  }
}

void LGHAX(PlotContext& pc, float y0, float x0, float tickLength, float decadeSize,
           float tickHeight, std::int16_t lowExponent, std::int16_t count) {
  const float h = tickLength, tick = tickHeight;
  pc.plot.xLabelBottom = 1.0e30f;
  for (int k = 0; k <= count; ++k) {
    const int e = lowExponent + k;
    const float x = x0 + static_cast<float>(k) * decadeSize;
    line(pc, x, y0, x, y0 - h);
    if (e > 3 || e < -3) {
      NUMBER(pc, x, y0 - h - 2.0f * tick, tick, static_cast<float>(e), 0.0f, -1);
      NUMBER(pc, x - 3.0f * tick, y0 - h - 4.1f * tick, 1.5f * tick, 10.0f, 0.0f, -1);
      pc.plot.xLabelBottom = std::min(pc.plot.xLabelBottom, y0 - h - 4.1f * tick);
    } else {
      const float v = power(10.0f, e);
      // For a negative exponent the decimals come from the exponent itself: 10^-2 takes 2 and
      // gives 0.01, where JSIG would ask for 3 and give 0.010. For 10^0 to 10^3 JSIG returns -1,
      // so MAKNUM drops the point. It also replaces n with the character count that centres the
      // text.
      int n = e < 0 ? -e : JSIG(v);
      const std::string text = MAKNUM(v, n);
      SYMBOL(pc, x - 0.559f * static_cast<float>(n) * tick, y0 - h - 3.9f * tick, 1.3f * tick, text,
             0.0f, n);
      pc.plot.xLabelBottom = std::min(pc.plot.xLabelBottom, y0 - h - 3.9f * tick);
    }
    if (pc.stopRequested()) return;
    if (k != count) {
      // The ticks for 2 to 9 times the decade value stand at their logarithms: in a 2 inch decade,
      // 2 lies 0.602 inch past the decade tick and 5 lies 1.398 inches past it.
      for (int j = 2; j <= 9; ++j) {
        const float xm = x + std::log10(static_cast<float>(j)) * decadeSize;
        line(pc, xm, y0, xm, y0 - h / 2.0f);
        if (pc.stopRequested()) return;
      }
    }
  }
}

void LGVAX(PlotContext& pc, float x0, float y0, float tickLength, float decadeSize,
           float tickHeight, std::int16_t lowExponent, std::int16_t count) {
  const float h = tickLength, tick = tickHeight;
  pc.plot.yLabelLeft = 1.0e30f;
  for (int k = 0; k <= count; ++k) {
    const int e = lowExponent + k;
    const float y = y0 + static_cast<float>(k) * decadeSize;
    line(pc, x0, y, x0 - h, y);
    if (pc.stopRequested()) return;
    float shift = 0.0f;  // the end numbers stay within the frame's height
    if (k == 0) shift = 0.9375f * tick;
    // Subtracting, not assigning, lets the two shifts cancel when count is 0 and the only number
    // is both first and last.
    if (k == count) shift -= 0.9375f * tick;
    if (e > 3 || e < -3) {
      float x = (x0 - h) - 2.0f * tick;
      if (e < 0 || e >= 10) x -= tick;  // two characters
      const float yb = y + shift;
      NUMBER(pc, x, yb, tick, static_cast<float>(e), 0.0f, -1);
      NUMBER(pc, x - 3.0f * tick, yb - 2.1f * tick, 1.5f * tick, 10.0f, 0.0f, -1);
      pc.plot.yLabelLeft = std::min({pc.plot.yLabelLeft, x, x - 3.0f * tick});
    } else {
      const float v = power(10.0f, e);
      int n = e < 0 ? -e : JSIG(v);
      const std::string text = MAKNUM(v, n);
      const float x = (x0 - h) - 1.118f * static_cast<float>(n) * tick;
      SYMBOL(pc, x, y - 0.75f * tick + shift, 1.3f * tick, text, 0.0f, n);
      pc.plot.yLabelLeft = std::min(pc.plot.yLabelLeft, x);
    }
    if (pc.stopRequested()) return;
    if (k != count) {
      for (int j = 2; j <= 9; ++j) {
        const float ym = y + std::log10(static_cast<float>(j)) * decadeSize;
        line(pc, x0, ym, x0 - h / 2.0f, ym);
        if (pc.stopRequested()) return;
      }
    }
  }
}

}  // namespace veldo
