#pragma once
// Plot layout stored with each data set. All lengths are inches on the plate,
// origin at the lower left corner of the sheet.

#include <cstdint>

#include "text/FixedText.h"

namespace veldo {

struct PlotPlate {
  float borderLeft = 0.1f, borderRight = 14.9f, borderBottom = 0.1f, borderTop = 8.9f;
  float dataLeft = 1.5f, dataRight = 14.5f;
  float flowBottom = 3.0f, flowTop = 5.0f;
  float dataBottom = 5.0f, dataTop = 8.5f;
  float modelLeft = 10.0f, modelRight = 14.0f, modelBottom = 5.5f, modelTop = 7.0f;
  float titleBlockSize = 0.2f;  // fraction of the border height
  float shrinkFactor = 0.0f;    // screen reduction, computed when plotting
  float borderSpacing = 0.01f;
  std::int16_t borderLines = 5;  // 0..9; 0 suppresses border, title block and box
  FixedText<4> plateLabel{"10a "};
  bool labelPlate = false;
  bool plateEdited = false;  // not stored
  bool draftCopy = false;
  bool plotEquivalent = false;
};

// Axis settings of the data plot and the second y-axis set of the flow-rate plot.
struct AxisSettings {
  float xDivSize = 0, yDivSize = 0;  // inches per decade or major division
  std::int16_t xDivCount = 0, yDivCount = 0;
  float xStart = 0, yStart = 0;
  float xStep = 0, yStep = 0;                              // 0 selects a decade axis
  std::int16_t xMinorCount = 0, yMinorCount = 0;           // log axis: exponent of lowest decade
  float xOffset = 0, yOffset = 0, xScale = 0, yScale = 0;  // value-to-inch mapping
  bool xLog = true, yLog = true, yDown = false, manualScale = false;

  float altYDivSize = 0;
  std::int16_t altYDivCount = 0;
  float altYStart = 0, altYStep = 0;
  std::int16_t altYMinorCount = 0;
  float altYOffset = 0, altYScale = 0;
  bool altYLog = false, altYDown = false;

  friend bool operator==(const AxisSettings&, const AxisSettings&) = default;
};

}  // namespace veldo
