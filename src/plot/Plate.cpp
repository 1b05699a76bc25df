/*
 * Draws a plate's border and its two title blocks, scales the screen down for large plates, and
 * supplies the box and fitted-text routines used for this. SHRINK stores its factor in the plate
 * and BORDER reads it to decide on inch marks, so SHRINK has to come first for the marks to match
 * the screen scale. BORDER builds each title block from bands measured down from the block's top,
 * and PLTSTR reduces text that is too wide. A stop request ends BORDER early.
 */
#include "plot/Plate.h"

#include <algorithm>
#include <string>

#include "data/PlateLimits.h"
#include "data/Units.h"
#include "plot/NumberText.h"
#include "plot/PlotText.h"
#include "plot/Symbol.h"

namespace veldo {

namespace {

using plottext::putAt;
using plottext::trimmedLength;
using plottext::value3;

// Border lines drawn at most: the most a plate can ask for.
int borderLineCount(const PlotPlate& p) { return std::min<int>(p.borderLines, kMaxBorderLines); }

// Inch marks drawn at most along one edge: enough for the largest plate the program takes
// (its coordinates and its outermost border line), so that a plate of no sensible size
// (a side of 1e20 or infinity) still ends.
constexpr int kMaxInchMarks =
    static_cast<int>(kMaxPlateInches + kMaxBorderLines * kMaxBorderSpacing) + 2;

// The first line has the given half sizes, and each further one lies borderSpacing outside the one
// before.
void frame(PlotContext& pc, float xc, float yc, float hw, float hh) {
  const PlotPlate& p = pc.ds.plate;
  for (int k = 0; k < borderLineCount(p); ++k)
    BOXIT(pc, xc, yc, hw + static_cast<float>(k) * p.borderSpacing,
          hh + static_cast<float>(k) * p.borderSpacing);
}

}  // namespace

void BOXIT(PlotContext& pc, float xc, float yc, float halfWidth, float halfHeight) {
  PLOTXY(pc.dc, xc - halfWidth, yc - halfHeight, pen::Move);
  PLOTXY(pc.dc, xc + halfWidth, yc - halfHeight, pen::Draw);
  PLOTXY(pc.dc, xc + halfWidth, yc + halfHeight, pen::Draw);
  PLOTXY(pc.dc, xc - halfWidth, yc + halfHeight, pen::Draw);
  PLOTXY(pc.dc, xc - halfWidth, yc - halfHeight, pen::Draw);
}

void SHRINK(PlotContext& pc) {
  PlotPlate& p = pc.ds.plate;
  const float maxTop = std::max({p.modelTop, p.dataTop, p.flowTop, p.borderTop});
  const float maxRight = std::max({p.dataRight, p.modelRight, p.borderRight});
  // The plate has to fit 9.9 by 7.2 inches: one reaching 16.5 to the right and 10.8 up gives
  // min(0.6, 0.667) = 0.6. A factor above 0.9 counts as no reduction.
  p.shrinkFactor = std::min(9.9f / maxRight, 7.2f / maxTop);
  if (!(p.shrinkFactor <= 0.9f)) {  // also for a plate of no size
    p.shrinkFactor = 1.0f;
    return;
  }
  // The screen scale is multiplied in place, so a second call without restoring it would reduce
  // the plate again.
  pc.dc.pen.screen.pixelsPerInchX *= p.shrinkFactor;
  pc.dc.pen.screen.pixelsPerInchY *= p.shrinkFactor;
}

int PLTSTR(PlotContext& pc, std::string_view text, int length, float xc, float yc, float& height,
           float halfWidth) {
  const std::string_view part = text.substr(0, std::min<std::size_t>(text.size(), length));
  const int n = trimmedLength(part);
  // Text that is too wide gets the height at which four more characters would fit: 20 characters
  // at 0.3 need 2.82 against a half width of 2, so the height becomes 2 / (0.47 * 24) = 0.177. The
  // caller's variable changes too.
  if (0.47f * static_cast<float>(n) * height > halfWidth)
    height = halfWidth / (0.47f * static_cast<float>(n + 4));
  SYMBOL(pc, xc - 0.43f * static_cast<float>(n) * height, yc - 0.43f * height, height, part, 0.0f,
         n);
  return n;
}

void BORDER(PlotContext& pc) {
  PlotPlate& p = pc.ds.plate;
  const DataSet& ds = pc.ds;
  const float cx = (p.borderLeft + p.borderRight) / 2.0f,
              cy = (p.borderBottom + p.borderTop) / 2.0f;
  const float hw = (p.borderRight - p.borderLeft) / 2.0f,
              hh = (p.borderTop - p.borderBottom) / 2.0f;
  if (p.borderLines <= 0 || (hw < 0.1f && hh < 0.1f)) return;

  PENCLR(pc.dc, 6);
  frame(pc, cx, cy, hw, hh);

  // Inch marks outside a reduced preview, so the plate's true size can be read off.
  if (p.shrinkFactor <= 0.0f) p.shrinkFactor = 1.0f;
  if (p.shrinkFactor < 0.9f) {
    const float out = static_cast<float>(borderLineCount(p) - 1) * p.borderSpacing;
    const float x0 = cx + hw + out, y0 = cy + hh + out;
    for (int t = 0; t <= kMaxInchMarks; ++t) {
      const float L = t % 5 == 0 ? 0.5f : 0.25f;
      const float ft = static_cast<float>(t);
      bool drawn = false;
      // The factor 0.99 admits a mark lying up to about 1 % beyond the edge: y0 = 10.98 still gets
      // its mark at 11. The loop ends once neither edge takes a mark.
      if (0.99f * ft <= y0) {
        PLOTXY(pc.dc, x0, ft, pen::Move);
        PLOTXY(pc.dc, x0 + L, ft, pen::Draw);
        drawn = true;
      }
      if (0.99f * ft <= x0) {
        PLOTXY(pc.dc, ft, y0, pen::Move);
        PLOTXY(pc.dc, ft, y0 + L, pen::Draw);
        drawn = true;
      }
      if (!drawn || pc.stopRequested()) break;
    }
  }

  if (p.titleBlockSize <= 0.01f) return;
  const float bh = hh * p.titleBlockSize;
  // bh and bw are half sizes. The two blocks side by side take 4 * bw, at most 1.6 * hw of the
  // border's 2 * hw: hw = 5 and bh = 1 give bw = 2, so 8 of 10 inches.
  const float bw = std::min(hw / 2.5f, 3.0f * bh);
  const float top = p.borderBottom + 2.0f * bh;

  // Right block.
  const float rx = p.borderRight - bw, ry = p.borderBottom + bh;
  frame(pc, rx, ry, bw, bh);
  if (p.labelPlate) {
    const std::string label = "Plate: " + p.plateLabel.str();
    // The label stands above the block's outermost border line; its 11 characters are the 7 of
    // "Plate: " and 4 of the plate label.
    SYMBOL(pc, rx - bw, ry + bh + p.borderLines * p.borderSpacing + 0.06f * bh, 0.2f * bh, label,
           0.0f, 11);
    if (pc.stopRequested()) return;
  }
  auto band = [&](float xc, float fromTop, float toTop, float halfWidth) {
    BOXIT(pc, xc, top - (fromTop + toTop) / 2.0f, halfWidth, (toTop - fromTop) / 2.0f);
  };
  auto text = [&](std::string_view s, float xc, float belowTop, float height, float halfWidth) {
    float h = height;
    PLTSTR(pc, s, static_cast<int>(s.size()), xc, top - belowTop, h, halfWidth);
    return !pc.stopRequested();
  };
  band(rx, 0.0f, 0.4f * bh, bw);
  if (!text(ds.project.view(), rx, 0.2f * bh, 0.26f * bh, bw)) return;
  band(rx, 0.4f * bh, 1.6f * bh, bw);
  if (!text(ds.location.view(), rx, 0.76f * bh, 0.33f * bh, bw)) return;
  if (!text(ds.county.view(), rx, 1.24f * bh, 0.33f * bh, bw)) return;
  band(rx + bw / 2.0f, 1.6f * bh, 2.0f * bh, bw / 2.0f);
  if (!text("Well No.: " + ds.obsWellNo.str(), rx + bw / 2.0f, 1.8f * bh, 0.28f * bh, bw / 2.0f))
    return;
  band(rx - bw / 2.0f, 1.6f * bh, 2.0f * bh, bw / 2.0f);
  if (!text("Date: " + ds.testDate.str(), rx - bw / 2.0f, 1.8f * bh, 0.28f * bh, bw / 2.0f)) return;

  // Left block.
  const float lx = p.borderRight - 3.0f * bw;
  frame(pc, lx, ry, bw, bh);
  band(lx, 0.0f, 0.4f * bh, bw);
  {
    // h comes back reduced if the client name is too wide, and "for:" is then drawn at 0.7 of that
    // height. The limit of 0.9 * bw keeps the name off the left edge, where "for:" stands.
    float h = 0.24f * bh;
    PLTSTR(pc, ds.client.view(), 30, lx, top - 0.2f * bh, h, 0.9f * bw);
    if (pc.stopRequested()) return;
    SYMBOL(pc, lx - bw + 0.1f, top - 0.2f * bh - h / 2.0f, 0.7f * h, "for:", 0.0f, 4);
    if (pc.stopRequested()) return;
  }
  band(lx, 0.4f * bh, 0.8f * bh, bw);
  if (!text("Aquifer: " + ds.aquiferName.str(), lx, 1.0f * bh, 0.24f * bh, bw)) return;

  const std::string distance(unitName(UnitTable::Length, ds.unitDistance));
  const std::string radius(unitName(UnitTable::Length, ds.unitRadius));
  std::string line = "Thickness:";
  putAt(line, 11, value3(ds.aquiferThickness));
  putAt(line, 22, "Depth:");  // one blank before its value, as after the other labels
  putAt(line, 29, value3(ds.wellDepth));
  // Trailing blanks go first so that the unit follows the last value after one blank; it serves
  // both numbers of the line.
  line = line.substr(0, trimmedLength(line)) + " " + distance;
  if (!text(line, lx, 1.294f * bh, 0.1764f * bh, bw)) return;

  line = "Screen: Base:";
  putAt(line, 14, value3(ds.pumpScreenBottom));
  putAt(line, 22, "Top:");
  putAt(line, 27, value3(ds.pumpScreenTop));
  line = line.substr(0, trimmedLength(line)) + " " + distance;
  if (!text(line, lx, 1.588f * bh, 0.1764f * bh, bw)) return;

  // An F as the third letter of the test code selects the casing radius, which has its own unit;
  // other codes print the distance. A pumping well number is added only if it is not blank, and
  // PLTSTR reduces the longer line where needed.
  if (ds.testCode[2] == 'F') {
    line = "Casing Radius:";
    putAt(line, 14, value3(ds.casingRadius));
    line = line.substr(0, trimmedLength(line)) + " " + radius;
  } else {
    line = "Distance:";
    putAt(line, 10, value3(ds.obsRadius));
    putAt(line, 18, distance);
    line.resize(trimmedLength(line));
    if (!ds.pumpWellNo.blank()) line += "  Pumping well: " + ds.pumpWellNo.trimmed();
  }
  text(line, lx, 1.882f * bh, 0.1764f * bh, bw);
}

}  // namespace veldo
