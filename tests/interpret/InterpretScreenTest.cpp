// INTERPRET typed at the command line of a run over the in-memory console: the text rows
// and the key menu at the rows and columns of the screen, the parameter prompt, the forward
// and inversion steps, and the curves drawn and removed by exclusive-or.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "InterpretFixture.h"
#include "fit/Inversion.h"
#include "forms/Fields.h"
#include "model/Calc.h"

namespace veldo {
namespace {

using test::InterpretTest;
using test::plotAreaDifference;
using test::samePlotArea;
using test::Wait;

const int kCurrent = colourMap(9), kPrevious = colourMap(3);

std::set<int> positions(const std::vector<std::pair<int, int>>& diff) {
  std::set<int> out;
  for (const auto& d : diff) out.insert(d.first);
  return out;
}
bool allXor(const std::vector<std::pair<int, int>>& diff, int value) {
  for (const auto& d : diff)
    if (d.second != value) return false;
  return !diff.empty();
}

TEST_F(InterpretTest, CurvesAreDrawnAndRemovedByExclusiveOr) {
  const auto before = rs->dataSet.model.param;
  // F: the first curve; F: the same curve again, a key removes the previous; S: a new
  // storage coefficient (the curve becomes the previous one); F and a key; Q and a key.
  run("INTERPRET\nFFxS2e-5\nFxQ ");
  const auto menus = menuWaits();
  ASSERT_EQ(menus.size(), 5u);
  const Wait &empty = *menus[0], &first = *menus[1], &again = *menus[2], &edited = *menus[3],
             &last = *menus[4];

  const auto curve = plotAreaDifference(first.surface, empty.surface);
  EXPECT_TRUE(allXor(curve, kCurrent)) << "the current curve in pen colour 9";
  EXPECT_TRUE(samePlotArea(again.surface, first.surface))
      << "the recomputed curve stands where it stood, the previous one is gone";

  const auto undraw = waitsShowing("PRESS ANY KEY TO UNDRAW LAST CURVE");
  ASSERT_EQ(undraw.size(), 2u);
  EXPECT_EQ(undraw[0]->row(22, 10, 34), "PRESS ANY KEY TO UNDRAW LAST CURVE");
  const auto both = plotAreaDifference(undraw[0]->surface, empty.surface);
  EXPECT_EQ(positions(both), positions(curve));
  EXPECT_TRUE(allXor(both, kCurrent ^ kPrevious)) << "the same curve in both pens";

  // After the edit only the previous curve is left, with its values on row 24.
  const auto previous = plotAreaDifference(edited.surface, empty.surface);
  EXPECT_EQ(positions(previous), positions(curve));
  EXPECT_TRUE(allXor(previous, kPrevious));
  EXPECT_FALSE(edited.flags.modelComputed);
  EXPECT_EQ(edited.ds.model.param[0], 2e-5f);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(edited.ds.model.param[static_cast<std::size_t>(5 + k)],
              before[static_cast<std::size_t>(k)]);
  EXPECT_EQ(edited.row(23, 1, 8), "CURRENT:");
  EXPECT_EQ(edited.row(24, 0, 9), "PREVIOUS:");
  EXPECT_EQ(edited.row(23, 15, 11), FPNTXT(2e-5f, 11));
  EXPECT_EQ(edited.row(24, 15, 11), FPNTXT(before[0], 11));
  EXPECT_EQ(edited.row(24, 27, 11), FPNTXT(before[1], 11));
  EXPECT_EQ(edited.row(0, 30, 21), std::string(21, ' ')) << "no error without a curve";

  // The new curve alone, its error on row 0, no previous values.
  const auto next = plotAreaDifference(last.surface, empty.surface);
  EXPECT_TRUE(allXor(next, kCurrent));
  EXPECT_NE(positions(next), positions(curve));
  EXPECT_EQ(last.row(0, 10, 8), "DEFAULT ");
  EXPECT_EQ(last.row(0, 30, 8), "% ERROR:");
  EXPECT_EQ(last.row(0, 40, 10), FPNTXT(last.ds.fitErrorPercent, 10));
  EXPECT_EQ(last.row(24, 0, 9), std::string(9, ' '));
  EXPECT_GT(last.ds.fitErrorPercent, first.ds.fitErrorPercent);

  // Q: the exit prompt over the same picture, then the text screen.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(samePlotArea(frames[0], last.surface));
  const auto exitPrompt = waitsShowing("PRESS ANY KEY TO EXIT INTERACTVE GRAPHICS");
  ASSERT_EQ(exitPrompt.size(), 1u);
  EXPECT_EQ(exitPrompt[0]->row(22, 10, 41), "PRESS ANY KEY TO EXIT INTERACTVE GRAPHICS");
  EXPECT_FALSE(con->graphicsMode());
  EXPECT_FALSE(rs->flags.equivRequested);
  EXPECT_EQ(mem->beeps(), 0);
}

TEST_F(InterpretTest, InverseStepEqualsOneIterationOfInvert) {
  rs->dataSet.model.param[0] = 2e-5f;  // a start away from the fit
  // The same start fitted by INVERT with one iteration, with no screen.
  DataSet expected = rs->dataSet;
  {
    NumericsObserver unseen;
    RunFlags flags;
    ModelTable table;
    InvWork inv;
    ForwardContext fwd{expected, flags, rs->forward, table, unseen};
    FitContext fc{fwd, inv};
    INVERT(fc, 1, 1.03f, 1.0f);
  }
  run("INTERPRET\nIQ ");
  const auto menus = menuWaits();
  ASSERT_EQ(menus.size(), 2u);
  const Wait& after = *menus[1];
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(after.ds.model.param[static_cast<std::size_t>(k)],
              expected.model.param[static_cast<std::size_t>(k)])
        << k;
  EXPECT_EQ(after.ds.fitErrorPercent, expected.fitErrorPercent);
  EXPECT_TRUE(after.flags.modelComputed);
  EXPECT_TRUE(after.flags.resolutionValid);
  EXPECT_EQ(after.row(0, 40, 10), FPNTXT(expected.fitErrorPercent, 10));
  // Every trial curve is gone: only the fitted curve differs from the empty screen.
  EXPECT_TRUE(allXor(plotAreaDifference(after.surface, menus[0]->surface), kCurrent));
}

// Ctrl-K during a forward calculation or an inversion step: no current curve, the previous
// one removed, the screen as it was before any curve.
class StopTest : public InterpretTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StopTest, CtrlKLeavesNoCurveOnTheScreen) {
  mem->type(std::string("INTERPRET\n") + GetParam());
  mem->press(key::ctrl('K'));  // seen by the first poll of the calculation
  run("Q ");
  const auto menus = menuWaits();
  ASSERT_GE(menus.size(), 2u);
  const Wait& after = *menus.back();
  EXPECT_FALSE(after.flags.modelComputed);
  EXPECT_TRUE(samePlotArea(after.surface, menus[0]->surface));
  EXPECT_EQ(after.row(0, 30, 21), std::string(21, ' '));
  EXPECT_EQ(after.row(22).find("CALCULATING"), std::string::npos) << "no progress line left";
  EXPECT_EQ(after.row(22, 19, 8), "STORAGE:");
  EXPECT_TRUE(waitsShowing("UNDRAW").empty());
  EXPECT_NE(mem->transcript.find("CALCULATING -<ctrl-K> to ABORT"), std::string::npos)
      << "the progress line of the calculation on row 22";
}

// The last: a curve computed, its parameter edited, the screen redrawn (no curve on it), then
// a stopped calculation: the values held from before are not drawn.
INSTANTIATE_TEST_SUITE_P(Steps, StopTest, ::testing::Values("F", "FF", "FI", "I", "FS2e-5\nPF"));

// The menu of each model, and the keys it does not offer.
struct ModelCase {
  const char* code;
  int nParams;
  bool beta, yield, anisotropy;
  const char* notOffered;
};

class ModelMenuTest : public InterpretTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelMenuTest, OffersTheKeysOfItsParameters) {
  const ModelCase& m = GetParam();
  auto& model = rs->dataSet.model;
  model.modelCode.assign(m.code);
  model.nParams = static_cast<std::int16_t>(m.nParams);
  model.param = {};
  model.param[0] = 1e-4f;
  model.param[1] = 1000.0f;
  model.param[2] = 0.5f;
  model.param[3] = 1.0f;
  run(std::string("INTERPRET\n") + m.notOffered + "Q ");
  const auto menus = menuWaits();
  ASSERT_GE(menus.size(), 1u);
  const Wait& w = *menus[0];
  EXPECT_EQ(w.row(20, 2, 10), "P > REPLOT");
  EXPECT_EQ(w.row(20, 15, 17), "F > FORWARD CALC.");
  EXPECT_EQ(w.row(20, 52, 16), "I > INVERSE ITER");
  EXPECT_EQ(w.row(20, 70, 8), "Q > EXIT");
  EXPECT_EQ(w.row(21, 2, 16), "S > EDIT STORAGE");
  EXPECT_EQ(w.row(21, 21, 16), "T > EDIT TRANSM.");
  EXPECT_EQ(w.row(22, 19, 8), "STORAGE:");
  EXPECT_EQ(w.row(22, 31, 8), "TRANSM.:");
  EXPECT_EQ(w.row(22, 70, 8), "M > MASK");
  EXPECT_EQ(w.row(21, 41, 13) == "B > EDIT BETA", m.beta);
  EXPECT_EQ(w.row(22, 43, 8) == "   BETA:", m.beta);
  EXPECT_EQ(w.row(21, 41, 16) == "Y > EDIT SPC YLD", m.yield);
  EXPECT_EQ(w.row(22, 43, 8) == "SPC YLD:", m.yield);
  EXPECT_EQ(w.row(21, 63, 15) == "A > EDIT ANISOT", m.anisotropy);
  EXPECT_EQ(w.row(22, 55, 8) == " ANISOT:", m.anisotropy);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(w.row(23, 15 + 12 * k, 11), k < m.nParams
                                              ? FPNTXT(model.param[static_cast<std::size_t>(k)], 11)
                                              : std::string(11, ' '))
        << k;
  EXPECT_EQ(mem->beeps(), static_cast<int>(std::string(m.notOffered).size()));
}

INSTANTIATE_TEST_SUITE_P(Models, ModelMenuTest,
                         ::testing::Values(ModelCase{"TH35", 2, false, false, false, "BYA"},
                                           ModelCase{"HT60", 3, true, false, false, "YA"},
                                           ModelCase{"HT64", 4, true, false, true, "Y"},
                                           ModelCase{"NU75", 4, false, true, true, "B"}),
                         [](const auto& c) { return std::string(c.param.code); });

// The parameter prompt: what is accepted, what is refused with a beep, and where it goes.
struct PromptCase {
  const char* name;
  const char* model;
  char key;
  const char* typed;  // \x1b stands for Esc
  const char* label;
  int beeps;
  float value;  // 0: unchanged
  int slot;     // 0-based
};

class PromptTest : public InterpretTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptTest, AsksUntilTheValueIsPositive) {
  const PromptCase& c = GetParam();
  auto& model = rs->dataSet.model;
  model.modelCode.assign(c.model);
  model.nParams = std::string(c.model) == "HT60" ? 3 : 4;
  model.param[3] = 1.0f;
  const auto before = model.param;
  mem->type(std::string("INTERPRET\nF") + c.key);
  for (const char* p = c.typed; *p; ++p) {
    if (*p == '\x1b')
      mem->press(key::Esc);
    else
      mem->type(std::string(1, *p));
  }
  run("Q ");
  // The field starts on the blank after the colon (the blinking cursor stands there).
  const auto prompts = waitsShowing(std::string("ENTER ") + c.label + ":");
  ASSERT_FALSE(prompts.empty());
  EXPECT_EQ(prompts[0]->row(22, 22, 17), std::string("ENTER ") + c.label + ":");
  EXPECT_EQ(mem->beeps(), c.beeps);
  const auto menus = menuWaits();
  ASSERT_EQ(menus.size(), 3u);  // before F, after F, after the prompt
  const Wait& after = *menus[2];
  if (c.value == 0.0f) {
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(after.ds.model.param[static_cast<std::size_t>(k)],
                before[static_cast<std::size_t>(k)]);
    EXPECT_TRUE(after.flags.modelComputed) << "Esc keeps the curve";
    EXPECT_TRUE(samePlotArea(after.surface, menus[1]->surface));
    EXPECT_EQ(after.row(24, 0, 9), std::string(9, ' '));
  } else {
    EXPECT_EQ(after.ds.model.param[static_cast<std::size_t>(c.slot)], c.value);
    EXPECT_FALSE(after.flags.modelComputed);
    EXPECT_EQ(after.row(24, 0, 9), "PREVIOUS:");
    EXPECT_EQ(after.row(24, 15 + 12 * c.slot, 11),
              FPNTXT(before[static_cast<std::size_t>(c.slot)], 11));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, PromptTest,
    ::testing::Values(
        PromptCase{"Accepted", "HT60", 'S', "3e-5\n", "STORAGE CF", 0, 3e-5f, 0},
        PromptCase{"BlanksIgnored", "HT60", 'T', " 1 500\n", "TRANSMISS.", 0, 1500.0f, 1},
        PromptCase{"NotANumber", "HT60", 'S', "abc\n3e-5\n", "STORAGE CF", 1, 3e-5f, 0},
        PromptCase{"NotPositive", "HT60", 'B', "-1\n0\n0.25\n", "BETA VALUE", 2, 0.25f, 2},
        PromptCase{"Empty", "HT64", 'A', "\n2\n", "ANISOTROPY", 1, 2.0f, 3},
        PromptCase{"EscKeepsAll", "HT60", 'S', "12\x1b", "STORAGE CF", 0, 0.0f, 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(InterpretTest, SpecificYieldIsTypedIntoSlotFiveAndUsedAsTheThirdParameter) {
  auto& model = rs->dataSet.model;
  model.modelCode.assign("NU75");
  model.nParams = 4;
  model.param[2] = 0.1f;
  model.param[3] = 1.0f;
  run("INTERPRET\nY0.2\nQ ");
  ASSERT_FALSE(waitsShowing("ENTER SPC. YIELD:").empty());
  EXPECT_EQ(rs->dataSet.model.param[4], 0.2f);
  EXPECT_EQ(rs->dataSet.model.param[2], 0.2f);
}

TEST_F(InterpretTest, ReplotAndMaskKeysLeaveNoModelCurveBehind) {
  // F, then P: the whole screen again with the curve; M: the curve is removed and the
  // masking runs (Q at its blocking wait ends it); the menu comes back without a curve.
  run("INTERPRET\nFPMQQ ");
  const auto menus = menuWaits();
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_TRUE(samePlotArea(menus[2]->surface, menus[1]->surface)) << "P redraws the same screen";
  EXPECT_TRUE(samePlotArea(menus[3]->surface, menus[0]->surface)) << "M removed the curve";
  EXPECT_FALSE(menus[3]->flags.modelComputed);
  EXPECT_EQ(menus[3]->row(0, 30, 21), std::string(21, ' '));
  EXPECT_FALSE(waitsShowing("Use cursor pad to move crosshairs").empty());
}

// The user's axis settings (ASSIGN AXES) are those from before, whatever happened inside:
// redraws, curves, the masking, and for a variable-rate test its flow plot.
class AxesKeptTest : public InterpretTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AxesKeptTest, TheUserAxesAreBackAfterTheScreen) {
  DataSet& ds = rs->dataSet;
  ds.testCode.assign(GetParam());
  for (int i = 0; i < ds.nPoints; ++i) {
    ds.flowTime[static_cast<std::size_t>(i)] = ds.obsTime[static_cast<std::size_t>(i)];
    ds.flowRate[static_cast<std::size_t>(i)] = ds.testRate;
  }
  ds.nFlow = ds.nFlowTotal = ds.nPoints;
  AxisSettings user;
  user.xLog = false;
  user.yLog = false;
  user.manualScale = true;
  user.yDown = true;
  user.xDivSize = 1.0f;
  user.xDivCount = 8;
  user.xStart = 0.0f;
  user.xStep = 200.0f;
  user.yDivSize = 0.5f;
  user.yDivCount = 10;
  user.yStep = 0.5f;
  user.altYDivCount = 4;
  user.altYDivSize = 0.5f;
  user.altYStep = 10.0f;
  ds.axes = user;
  mem->type("INTERPRET\nPFPM");
  mem->press(key::Down);  // to the flow curve of a variable-rate test
  run("QPFS3e-5\nIxPQ ");
  EXPECT_FALSE(waitsShowing("Use cursor pad to move crosshairs").empty());
  EXPECT_FALSE(con->graphicsMode());
  EXPECT_TRUE(ds.axes == user);
  run("MASK\nQ ");
  EXPECT_TRUE(ds.axes == user);
}

INSTANTIATE_TEST_SUITE_P(TestTypes, AxesKeptTest, ::testing::Values("FCON", "VCON"));

TEST_F(InterpretTest, AnUnknownModelIsRefusedBeforeTheScreen) {
  rs->dataSet.model.modelCode.assign("XX99");
  run("INTERPRET\n ");
  EXPECT_NE(mem->transcript.find("INVALID MODEL TYPE"), std::string::npos);
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(waitsShowing("P > REPLOT").empty());
}

}  // namespace
}  // namespace veldo
