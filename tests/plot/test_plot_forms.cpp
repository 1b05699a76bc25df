#include <gtest/gtest.h>

#include <string>

#include "PlotFixture.h"
#include "forms/InputState.h"
#include "plot/PlotForms.h"

namespace veldo {
namespace {

using test::PlotBench;

struct FormBench : PlotBench {
  Keyboard kb{console};
  std::string at(int row, int col, int n) const { return console.readText(row, col, n); }
};

TEST(GETWIN, ShowsThePlateAtItsRowsAndColumns) {
  FormBench b;
  b.keys->press(key::Enter);  // keep inches
  b.keys->press(key::End);    // leave at the first field
  bool showEq = true;
  GETWIN(b.pc, b.kb, false, showEq);
  EXPECT_FALSE(showEq);
  EXPECT_EQ(b.at(0, 20, 22), "DISTANCE UNITS IN inch");
  EXPECT_EQ(b.at(2, 10, 22), "LEFT SIDE OF BORDER IS");
  EXPECT_EQ(b.at(2, 33, 7), "    0.1");
  EXPECT_EQ(b.at(2, 67, 7), "   14.9");
  EXPECT_EQ(b.at(8, 0, 5), "DATA:");
  EXPECT_EQ(b.at(8, 40, 7), "      5");
  EXPECT_EQ(b.at(10, 67, 7), "      5");
  EXPECT_EQ(b.at(18, 22, 1), "5");
  EXPECT_EQ(b.at(20, 62, 4), "10a ");
  EXPECT_EQ(b.at(21, 18, 23), std::string(23, ' '));  // no equivalence question
  EXPECT_EQ(b.at(23, 22, 38), "ENTER NEW VALUE OR JUST PRESS <return>");
  EXPECT_TRUE(b.ds.plate.plateEdited);
}

TEST(GETWIN, CentimetresAreConvertedOnceAndBack) {
  FormBench b;
  b.keys->type("C");
  b.keys->press(key::Up);  // from the first field back to the units prompt
  b.keys->type("C");
  b.keys->press(key::End);
  bool showEq = false;
  b.keys->onWait = [&](const TextGrid&) {
    if (b.keys->pendingKeys() == 1) {  // the form as the user sees it before End
      EXPECT_EQ(b.at(0, 38, 4), "cm  ");
      EXPECT_EQ(b.at(2, 67, 7), " 37.846");
    }
  };
  GETWIN(b.pc, b.kb, false, showEq);
  EXPECT_NEAR(b.ds.plate.borderRight, 14.9f, 1e-4f);
  EXPECT_NEAR(b.ds.plate.borderSpacing, 0.01f, 1e-7f);
  EXPECT_TRUE(b.pc.plot.plateFormInCm);
}

TEST(GETWIN, InchesOnAFormInInchesChangeNothing) {
  FormBench b;
  b.keys->type("I");
  b.keys->press(key::End);
  bool showEq = false;
  GETWIN(b.pc, b.kb, false, showEq);
  EXPECT_EQ(b.at(0, 38, 4), "inch");
  EXPECT_FLOAT_EQ(b.ds.plate.borderRight, 14.9f);
  EXPECT_FLOAT_EQ(b.ds.plate.borderSpacing, 0.01f);
  EXPECT_FALSE(b.pc.plot.plateFormInCm);
}

// The unit chosen last is remembered: the next form opened with Enter shows centimetres,
// and a value typed there is stored in inches.
TEST(GETWIN, RemembersCentimetresForTheNextForm) {
  FormBench b;
  b.pc.plot.plateFormInCm = true;
  b.keys->press(key::Enter);
  b.keys->type("2.54\n");  // the left side of the border, in cm
  b.keys->press(key::End);
  bool showEq = false;
  GETWIN(b.pc, b.kb, false, showEq);
  EXPECT_EQ(b.at(0, 38, 4), "cm  ");
  EXPECT_NEAR(b.ds.plate.borderLeft, 1.0f, 1e-5f);
  EXPECT_NEAR(b.ds.plate.borderRight, 14.9f, 1e-4f);
}

TEST(GETWIN, RefusesADataWindowBelowTheFlowWindow) {
  FormBench b;
  b.keys->press(key::Enter);
  for (int i = 0; i < 6; ++i) b.keys->press(key::Enter);  // keep fields 1..6
  b.keys->type("2\n");                                    // data bottom under flow top 5
  bool sawWindow = false;
  b.keys->onWait = [&](const TextGrid& g) {
    for (const auto& row : g.cells) {
      std::string s;
      for (const auto& c : row) s += static_cast<char>(c.ch);
      if (s.find("VALUE MUST BE BETWEEN") != std::string::npos) sawWindow = true;
    }
  };
  b.keys->type("6\n");
  b.keys->press(key::End);
  bool showEq = false;
  GETWIN(b.pc, b.kb, false, showEq);
  EXPECT_TRUE(sawWindow);
  EXPECT_FLOAT_EQ(b.ds.plate.dataBottom, 6.0f);
}

// NONE stands for a value of 1e20: no side of a plate can be that.
TEST(GETWIN, RefusesNoneForAPlateValue) {
  for (const char* typed : {"NONE\n", "UNKNOWN\n"}) {
    FormBench b;
    b.keys->press(key::Enter);  // keep inches
    b.keys->press(key::Enter);  // keep the left side
    b.keys->type(typed);        // the right side
    b.keys->type("20\n");       // asked again: a plate 20 inches wide
    b.keys->press(key::End);
    bool showEq = false;
    GETWIN(b.pc, b.kb, false, showEq);
    EXPECT_FLOAT_EQ(b.ds.plate.borderRight, 20.0f) << typed;
    EXPECT_GE(b.keys->beeps(), 1) << typed;
  }
  FormBench b;  // the border spacing too
  b.keys->press(key::Enter);
  b.keys->press(key::Up);
  b.keys->press(key::Enter);
  for (int i = 0; i < 16; ++i) b.keys->press(key::Enter);
  b.keys->type("NONE\n");
  b.keys->press(key::End);
  bool showEq = false;
  GETWIN(b.pc, b.kb, false, showEq);
  EXPECT_FLOAT_EQ(b.ds.plate.borderSpacing, 0.01f);
}

TEST(FIXPLT, ManualScalesAskForEachAxis) {
  FormBench b;
  b.ds.axes.xLog = true;
  b.ds.axes.yLog = false;
  b.keys->type("\n\n\nN\n");        // keep log x, linear y, upward; automatic: no
  b.keys->type("1.5\n3\n-1\n");     // x decades: 1.5 inch, 3 of them, from 10^-1
  b.keys->type("1\n4\n5\n0\n2\n");  // y: 1 inch, 4 divisions, 5 minor, from 0 by 2
  b.keys->type("\n\n\n\n\n");       // flow-rate axis unchanged
  FIXPLT(b.pc, b.kb);
  const AxisSettings& a = b.ds.axes;
  EXPECT_TRUE(a.manualScale);
  EXPECT_FLOAT_EQ(a.xDivSize, 1.5f);
  EXPECT_EQ(a.xDivCount, 3);
  EXPECT_EQ(a.xMinorCount, -1);
  EXPECT_EQ(a.xStep, 0.0f);
  EXPECT_FLOAT_EQ(a.yDivSize, 1.0f);
  EXPECT_EQ(a.yDivCount, 4);
  EXPECT_FLOAT_EQ(a.yStep, 2.0f);
  EXPECT_EQ(b.at(12, 29, 15), "HORIZONTAL AXIS");
  EXPECT_EQ(b.at(18, 5, 14), "LABELS: START:");
  EXPECT_EQ(b.at(6, 10, 34), "VERTICAL AXIS INCREASES DOWNWARDS:");
}

}  // namespace
}  // namespace veldo
