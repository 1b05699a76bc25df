// The plate border, its preview inch marks, the title block and the parameter box, for the
// built-in data set on the initial 15 x 9 inch plate.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "../support/Deadline.h"
#include "PlotFixture.h"
#include "data/DataSetOps.h"
#include "plot/DataPlot.h"
#include "plot/Plate.h"

namespace veldo {
namespace {

using test::PlotBench;

struct PlateBench : PlotBench {
  PlateBench() {
    ds = makeDefaultDataSet();
    PLOTXY(dc, 1, 0, pen::Begin);  // on the screen, so that texts are recorded
    recorder.clear();
    plot.quickPlot = true;
  }
  int penEvents() const { return static_cast<int>(events(PenEvent::Kind::Pen).size()); }
  int textEvents() const { return static_cast<int>(events(PenEvent::Kind::Text).size()); }
};

TEST(BORDER, NoBorderLinesMeansNoBorderTitleBlockOrBox) {
  PlateBench b;
  b.ds.plate.borderLines = 0;
  BORDER(b.pc);
  PLTMDL(b.pc, false);
  EXPECT_EQ(b.penEvents(), 0);
  EXPECT_EQ(b.textEvents(), 0);
}

TEST(BORDER, SmallTitleBlockSizeLeavesOnlyTheBorder) {
  PlateBench b;
  b.ds.plate.titleBlockSize = 0.01f;
  b.ds.plate.shrinkFactor = 1;
  BORDER(b.pc);
  EXPECT_EQ(b.penEvents(), 5 * 5);  // five rectangles of five pen commands
  EXPECT_EQ(b.textEvents(), 0);
  // The lines go outwards 0.01 inch apart: the outermost lower left corner.
  EXPECT_GE(b.findPen(0.06f, 0.06f, 3), 0);
}

// 9.9 / 14.9 = 0.66 and 7.2 / 8.9 = 0.81: the preview is reduced to 0.664 and inch marks
// stand along the top and right of the outermost line (14.94, 8.94), half an inch long
// at 0, 5, 10, ... and a quarter inch elsewhere.
TEST(BORDER, ReducedPreviewGetsInchMarks) {
  PlateBench b;
  SHRINK(b.pc);
  EXPECT_NEAR(b.ds.plate.shrinkFactor, 0.664f, 0.0005f);
  b.recorder.clear();
  BORDER(b.pc);
  EXPECT_GE(b.findPen(15.44f, 5, 2), 0);
  EXPECT_GE(b.findPen(15.19f, 9, 2), 0);  // the last horizontal mark: 0.99 x 9 <= 8.94
  EXPECT_LT(b.findPen(14.94f, 10, 3), 0);
  EXPECT_GE(b.findPen(3, 9.19f, 2), 0);
  EXPECT_GE(b.findPen(10, 9.44f, 2), 0);
  EXPECT_GE(b.findPen(15, 9.44f, 2), 0);  // 0.99 x 15 <= 14.94
  EXPECT_LT(b.findPen(16, 8.94f, 3), 0);
  // An unreduced plate has none.
  PlateBench full;
  full.ds.plate.shrinkFactor = 1;
  BORDER(full.pc);
  EXPECT_LT(full.findPen(3, 9.19f, 2), 0);
}

// A plate that came into memory with values no form accepts (a NONE, an infinity) is
// still drawn in bounded time: the inch marks stop where a plate of the largest accepted
// size would end.
TEST(BORDER, APlateOfNoSensibleSizeStillEnds) {
  struct Case {
    const char* what;
    void (*spoil)(PlotPlate&);
  } cases[] = {
      {"right border NONE", [](PlotPlate& p) { p.borderRight = 1.0e20f; }},
      {"top border 1e30", [](PlotPlate& p) { p.borderTop = 1.0e30f; }},
      {"infinite spacing",
       [](PlotPlate& p) { p.borderSpacing = std::numeric_limits<float>::infinity(); }},
      {"largest float", [](PlotPlate& p) { p.borderRight = std::numeric_limits<float>::max(); }},
      {"NaN border", [](PlotPlate& p) { p.borderLeft = std::numeric_limits<float>::quiet_NaN(); }},
      {"many lines", [](PlotPlate& p) { p.borderLines = 32767; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test::runWithin(1.0,
                              [&] {
                                PlateBench b;
                                c.spoil(b.ds.plate);
                                b.ds.plate.shrinkFactor =
                                    0.5f;  // a reduced preview: inch marks are drawn
                                BORDER(b.pc);
                                return b.penEvents() < 20000;
                              }),
              test::Outcome::Passed);
  }
}

// Title block: bh = 4.4 x 0.2 = 0.88 (half height), bw = min(7.4 / 2.5, 3 bh) = 2.64; the
// right block is centred at (12.26, 0.98), its top at 1.86.
TEST(BORDER, TitleBlockTextsAreCentredInTheirBands) {
  PlateBench b;
  b.ds.plate.shrinkFactor = 1;
  b.ds.plate.labelPlate = true;
  BORDER(b.pc);
  const float bh = 0.88f, rx = 14.9f - 2.64f, top = 0.1f + 2 * bh;
  const PenEvent* project = b.findText("Well Pumping Test Data");
  ASSERT_NE(project, nullptr);
  const float ph = 0.26f * bh;
  EXPECT_NEAR(project->height, ph, 1e-5f);
  EXPECT_NEAR(project->x, rx - 0.43f * 22 * ph, 1e-4f);
  EXPECT_NEAR(project->y, top - 0.2f * bh - 0.43f * ph, 1e-4f);
  const PenEvent* label = b.findText("Plate: 10a ");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->x, rx - 2.64f, 1e-4f);
  EXPECT_NEAR(label->y, 0.1f + 2 * bh + 5 * 0.01f + 0.06f * bh, 1e-4f);
  EXPECT_NE(b.findText("Well No.: 00001"), nullptr);
  EXPECT_NE(b.findText("Date: 13-MAR-63"), nullptr);
  EXPECT_NE(b.findText("Thickness: 1300.      Depth: 600. feet"), nullptr);
  EXPECT_NE(b.findText("Screen: Base: 183.    Top: 43.0 feet"), nullptr);
  EXPECT_NE(b.findText("Distance: 1400.   feet"), nullptr);
  EXPECT_NE(b.findText("for:"), nullptr);
}

// The parameter box of HT60 with three parameters: the value columns start at column 6
// (counted from 1) and every 12 columns after; the header's S stands over the first.
TEST(PLTMDL, ParameterBoxLinesOfTheBuiltInDataSet) {
  PlateBench b;
  PLTMDL(b.pc, false);
  const auto texts = b.events(PenEvent::Kind::Text);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, std::string(12, ' ') + "MODEL PARAMETERS" + std::string(11, ' '));
  EXPECT_EQ(texts[1].text, "        S       T(sqft/day)   BETA      ");
  EXPECT_EQ(texts[2].text, "     3.90E-5     2170.       2.50      ");
  EXPECT_EQ(texts[3].text.substr(0, 28), "PUMPING RATE: 750. (gal/min)");
  EXPECT_EQ(texts[3].text.size(), 38u);
  // h from the 4 x 1.5 inch model window: min(2 / (0.43 x 43), 1.2 x 0.75 / 3).
  const float h = std::min(2.0f / (0.43f * 43), 0.3f);
  EXPECT_NEAR(texts[0].height, h, 1e-6f);
  const float top = 6.25f + 0.8333f * h * 3;
  EXPECT_NEAR(texts[2].y, top - 3.825f * h - h / 2, 1e-5f);
  // The rate line 1.485 h below the bottom of the value line, clear of the box (5 h high)
  // and of its frame of five lines 0.01 inch apart.
  EXPECT_NEAR(texts[3].y, top - 4.65f * h - 1.485f * h - h / 2, 1e-5f);
  EXPECT_LT(texts[3].y + h, top - 5 * h - 0.04f);
}

// A long transmissivity unit closes up the header so that its parenthesis stays at column
// c0 + 21; the Neuman model names its third parameter SPC YLD.
TEST(PLTMDL, HeaderFitsLongUnitsAndNamesTheSpecificYield) {
  struct {
    std::int16_t volume, length, time;
    const char* model;
    const char* header;
  } cases[] = {
      {4, 3, 2, "HT60", "        S   T(gal/feet/min)   BETA      "},
      {1, 1, 1, "NU75", "        S       T(sq m/sec)  SPC YLD    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    PlateBench b;
    b.ds.unitTransVolume = c.volume;
    b.ds.unitTransLength = c.length;
    b.ds.unitTransTime = c.time;
    b.ds.model.modelCode.assign(c.model);
    PLTMDL(b.pc, false);
    const auto texts = b.events(PenEvent::Kind::Text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, c.header);
  }
}

// With equivalence results the box has MIN, BEST and MAX lines and its values start at
// column 12; a constant-drawdown test gets a DRAWDOWN line, a variable-rate test none.
TEST(PLTMDL, EquivalenceLinesAndRateLineByTestType) {
  PlateBench b;
  b.ds.paramLow[0] = 1.0e-5f;
  b.ds.paramHigh[0] = 9.0e-5f;
  b.ds.testCode = "DCON";
  PLTMDL(b.pc, true);
  const auto texts = b.events(PenEvent::Kind::Text);
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[2].text.substr(0, 18), "  MIN      1.00E-5");
  EXPECT_EQ(texts[3].text.substr(0, 18), "  BEST     3.90E-5");
  EXPECT_EQ(texts[4].text.substr(0, 18), "  MAX      9.00E-5");
  EXPECT_EQ(texts[3].text.size(), 45u);
  EXPECT_EQ(texts[5].text.substr(0, 21), "DRAWDOWN: 750. (feet)");

  PlateBench v;
  v.ds.testCode = "VCON";
  PLTMDL(v.pc, false);
  EXPECT_EQ(v.events(PenEvent::Kind::Text).size(), 3u);
}

}  // namespace
}  // namespace veldo
