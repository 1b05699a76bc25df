#pragma once
// The limits of a plot plate that can be drawn. The plate form keeps to 60 inches (150 cm)
// per coordinate; a plate stored in a data set file, a text file or a plate file may hold
// any number, and a side of NONE (1e20), an infinity or NaN would keep the drawing of its
// border going without end. What comes from a file is held to these limits, somewhat wider
// than the form's so that no plate the program ever stored is refused.

#include <array>
#include <cmath>

#include "data/PlotSettings.h"

namespace veldo {

constexpr float kMaxPlateInches = 100.0f;   // every window coordinate: 0 to 100 inches
constexpr float kMaxTitleBlockSize = 0.5f;  // fraction of the border height
constexpr float kMaxBorderSpacing = 1.0f;   // inches between border lines
constexpr int kMaxBorderLines = 9;

inline bool withinLimit(float v, float hi) { return std::isfinite(v) && v >= 0.0f && v <= hi; }

// The 14 window coordinates, borderLeft .. modelTop, in their stored order.
inline std::array<float*, 14> plateCoordinates(PlotPlate& p) {
  return {&p.borderLeft, &p.borderRight, &p.borderBottom, &p.borderTop,  &p.dataLeft,
          &p.dataRight,  &p.flowBottom,  &p.flowTop,      &p.dataBottom, &p.dataTop,
          &p.modelLeft,  &p.modelRight,  &p.modelBottom,  &p.modelTop};
}

// Whether every layout value of the plate is within its limit (shrinkFactor, computed by
// each plot, is not looked at).
inline bool plateWithinLimits(PlotPlate p) {
  for (const float* v : plateCoordinates(p))
    if (!withinLimit(*v, kMaxPlateInches)) return false;
  return withinLimit(p.titleBlockSize, kMaxTitleBlockSize) &&
         withinLimit(p.borderSpacing, kMaxBorderSpacing) && p.borderLines >= 0 &&
         p.borderLines <= kMaxBorderLines;
}

// Puts the built-in layout in place of the plate's; label and flags are kept.
inline void useBuiltInLayout(PlotPlate& p) {
  PlotPlate layout;
  layout.plateLabel = p.plateLabel;
  layout.labelPlate = p.labelPlate;
  layout.plateEdited = p.plateEdited;
  layout.draftCopy = p.draftCopy;
  layout.plotEquivalent = p.plotEquivalent;
  p = layout;
}

}  // namespace veldo
