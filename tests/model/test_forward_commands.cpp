// FORWARD, FORWARD LIMITS, MODEL IS and TRANSFER, typed on the command line of an
// in-memory console.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "command/CommandLine.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/FileSystem.h"
#include "console/KeyNames.h"
#include "console/MemoryBackend.h"
#include "data/DataSetOps.h"
#include "text/FieldText.h"

namespace veldo {
namespace {

class ForwardCommands : public ::testing::Test {
 protected:
  ForwardCommands() {
    auto mem = std::make_unique<MemoryBackend>();
    keys = mem.get();
    console = std::make_unique<Console>(std::move(mem));
    rs = std::make_unique<RunState>(*console);
    rs->dataSet = makeDefaultDataSet();
    registerModelCommands(registry);
    // What FORWARD and TRANSFER hand on to: record the call.
    registry.add("SHOW", [this](RunState& r) {
      shownWith = r.cmdOperand.trimmed();
      ++shows;
      return LoopEntry::Top;
    });
    registry.add("RENAME", [this](RunState& r) {
      renameNameBlank = r.cmdName.blank();
      ++renames;
      return LoopEntry::Top;
    });
  }

  // Types the line (and then the keys the command will read), reads the line as the
  // command loop does and runs the command it names.
  LoopEntry run(const std::string& line, const std::string& answers = "") {
    keys->type(line + "\n" + answers);
    COMEIN(*rs);
    return runRead();
  }
  LoopEntry runRead() {
    const CommandHandler* h = registry.find(rs->cmdWord.trimmed());
    EXPECT_NE(h, nullptr) << rs->cmdWord.trimmed();
    return h ? (*h)(*rs) : LoopEntry::Top;
  }

  MemoryBackend* keys = nullptr;
  std::unique_ptr<Console> console;
  std::unique_ptr<RunState> rs;
  CommandRegistry registry;
  std::string shownWith;
  int shows = 0, renames = 0;
  bool renameNameBlank = false;
};

TEST_F(ForwardCommands, ForwardComputesThenShowsWithTheSecondWord) {
  EXPECT_EQ(run("FORWARD"), LoopEntry::Top);
  EXPECT_TRUE(rs->flags.modelComputed);
  EXPECT_TRUE(rs->flags.modelValid);
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(shownWith, "");
  const DataSet& ds = rs->dataSet;
  for (int i = 0; i < ds.nPointsTotal; ++i) EXPECT_GT(ds.calcDrawdown[i], 1.0e-10f) << i;
  EXPECT_TRUE(std::isfinite(ds.fitError));

  rs->flags.modelComputed = false;
  run("FORWARD DATA");
  EXPECT_EQ(shownWith, "DATA");
  // The stop request is disarmed again afterwards.
  keys->pressAhead(keyForChar(11));
  EXPECT_FALSE(console->LKILL(0));
}

TEST_F(ForwardCommands, CtrlKDuringForwardLeavesTheModelNotComputed) {
  rs->cmdWord.assign("FORWARD");
  keys->pressAhead(keyForChar(11));
  runRead();
  EXPECT_FALSE(rs->flags.modelComputed);
  EXPECT_EQ(shows, 1);
}

TEST_F(ForwardCommands, ForwardRefusesAnInvalidModelCode) {
  rs->dataSet.model.modelCode.assign("XX99");
  run("FORWARD", " ");  // a key for the message window
  EXPECT_FALSE(rs->flags.modelValid);
  EXPECT_FALSE(rs->flags.modelComputed);
  EXPECT_EQ(shows, 0);
}

TEST_F(ForwardCommands, ForwardLimitsEditsTheSettings) {
  EXPECT_EQ(run("FORWARD LIMITS", "0.25\nNO\n8\n"), LoopEntry::ResultsInvalid);
  EXPECT_EQ(console->readText(5, 20, 31), "FORWARD CALCULATION PARAMETERS:");
  EXPECT_EQ(console->readText(7, 10, 47), "FOR HANTUSH (1960) AND COOPER ET AL (1967) ONLY");
  EXPECT_EQ(console->readText(8, 10, 16), "DIVISION FACTOR:");
  EXPECT_EQ(console->readText(10, 10, 27), "SPLINED FIT FOR ALL MODELS:");
  EXPECT_EQ(console->readText(12, 10, 36), "NUMBER OF SPLINED POINTS PER DECADE:");
  EXPECT_EQ(console->readText(10, 38, 3), "NO ");
  // The values in their fields: the factor in 10 columns from column 27, the count in 5
  // from column 47.
  EXPECT_EQ(console->readText(8, 27, 10), FPNTXT(0.25f, 10));
  EXPECT_EQ(console->readText(8, 26, 1), " ");
  EXPECT_EQ(console->readText(12, 47, 5), "    8");
  EXPECT_FLOAT_EQ(rs->forward.divisionFactor, 0.25f);
  EXPECT_FALSE(rs->forward.splineAll);
  EXPECT_EQ(rs->forward.splinePerDecade, 8);
  EXPECT_FALSE(rs->flags.modelComputed);
  EXPECT_EQ(shows, 0);
}

TEST_F(ForwardCommands, ForwardLimitsKeepsValuesOnEmptyAnswersAndNone) {
  run("FORWARD LIMITS", "NONE\n\nNONE\n");
  EXPECT_FLOAT_EQ(rs->forward.divisionFactor, 0.5f);
  EXPECT_TRUE(rs->forward.splineAll);
  EXPECT_EQ(rs->forward.splinePerDecade, 5);
}

TEST_F(ForwardCommands, EscLeavesTheSettingsScreen) {
  // Esc in the second field: the first keeps its new value, the third is not edited (no
  // key is left for it).
  EXPECT_EQ(run("FORWARD LIMITS", "2\n\x1b"), LoopEntry::ResultsInvalid);
  EXPECT_FLOAT_EQ(rs->forward.divisionFactor, 2.0f);
  EXPECT_TRUE(rs->forward.splineAll);
  EXPECT_EQ(rs->forward.splinePerDecade, 5);
}

TEST_F(ForwardCommands, ForwardLimitsNeedsTheFullWord) {
  run("FORWARD LIMIT");
  EXPECT_EQ(shows, 1);  // taken as a calculation, listed with SHOW LIMIT
}

TEST_F(ForwardCommands, ModelIsSetsTheSlotsUpToTheFirstNonNumber) {
  auto& p = rs->dataSet.model.param;
  const float fourth = p[3];
  rs->flags.modelComputed = true;
  EXPECT_EQ(run("MODEL IS 1E-4 2000 0.5 X 9"), LoopEntry::ResultsInvalid);
  EXPECT_FLOAT_EQ(p[0], 1.0e-4f);
  EXPECT_FLOAT_EQ(p[1], 2000.0f);
  EXPECT_FLOAT_EQ(p[2], 0.5f);
  EXPECT_EQ(p[3], fourth);

  run("MODEL IS 1 2 3 4 5 6");
  EXPECT_EQ(p[4], 5.0f);
  EXPECT_NE(p[5], 6.0f);
}

TEST_F(ForwardCommands, ModelWithoutIsIsInvalid) {
  const float first = rs->dataSet.model.param[0];
  EXPECT_EQ(run("MODEL ABC 1"), LoopEntry::Top);
  EXPECT_EQ(rs->dataSet.model.param[0], first);
  EXPECT_NE(keys->transcript.find("\"\aABC       \" IS INVALID"), std::string::npos);
}

TEST_F(ForwardCommands, TransferMakesTheModelCurveTheData) {
  run("FORWARD");
  DataSet& ds = rs->dataSet;
  const DataSet before = ds;
  rs->flags.resolutionValid = rs->flags.equivalenceValid = true;
  run("TRANSFER");
  for (int i = 0; i < ds.nPointsTotal; ++i)
    EXPECT_EQ(ds.obsDrawdown[i], before.calcDrawdown[i]) << i;
  EXPECT_FALSE(rs->flags.modelComputed);
  EXPECT_FALSE(rs->flags.resolutionValid);
  EXPECT_FALSE(rs->flags.equivalenceValid);
  EXPECT_EQ(renames, 1);
  EXPECT_TRUE(renameNameBlank);
  // The transferred data fit the model exactly.
  run("FORWARD");
  EXPECT_NEAR(ds.fitError, 0.0f, 1e-6);
}

TEST_F(ForwardCommands, TransferWithoutACurrentCurveComputesItFirst) {
  DataSet& ds = rs->dataSet;
  run("FORWARD");
  const DataSet fitted = ds;
  // New parameters: the curve still held is that of the old ones.
  ASSERT_EQ(run("MODEL IS 1.0E-4 500"), LoopEntry::ResultsInvalid);
  rs->flags.modelComputed = false;  // as the loop's results-invalid entry does
  run("TRANSFER");
  EXPECT_EQ(renames, 1);
  int changed = 0;
  for (int i = 0; i < ds.nPointsTotal; ++i) {
    EXPECT_GT(ds.obsDrawdown[i], 0.0f) << i;
    if (ds.obsDrawdown[i] != fitted.calcDrawdown[i]) ++changed;
  }
  EXPECT_GT(changed, 0);
  run("FORWARD");
  EXPECT_NEAR(ds.fitError, 0.0f, 1e-6);
}

TEST_F(ForwardCommands, TransferStoppedByCtrlKKeepsTheObservations) {
  DataSet& ds = rs->dataSet;
  const DataSet before = ds;
  ASSERT_FALSE(rs->flags.modelComputed);
  keys->type("TRANSFER\n");
  keys->press(key::ctrl('K'));
  COMEIN(*rs);
  runRead();
  EXPECT_EQ(renames, 0);
  for (int i = 0; i < ds.nPointsTotal; ++i)
    EXPECT_EQ(ds.obsDrawdown[i], before.obsDrawdown[i]) << i;
}

TEST_F(ForwardCommands, TransferWithAnInvalidModelKeepsTheObservations) {
  DataSet& ds = rs->dataSet;
  const DataSet before = ds;
  ds.model.modelCode.assign("XX99");
  run("TRANSFER", " ");  // the key closes the message window
  EXPECT_EQ(renames, 0);
  EXPECT_NE(keys->transcript.find("INVALID MODEL TYPE"), std::string::npos);
  for (int i = 0; i < ds.nPointsTotal; ++i)
    EXPECT_EQ(ds.obsDrawdown[i], before.obsDrawdown[i]) << i;
}

}  // namespace
}  // namespace veldo
