// Random keys into the worksheet and every form: no crash, no hang, and the data set stays
// one that SAVE stores and GET gives back.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "EditFixture.h"

namespace veldo::test {
namespace {

// Forty seeded rounds each start an edit command, queue 400 random pieces of text or keys behind
// it and run the command loop until the keys give out. The data set left behind is checked against
// its ranges, then renamed, saved, overwritten with the built-in one and fetched back for
// comparison. Data set and open file carry over, so a round begins with what the previous one read
// back.
class EditFuzzTest : public EditTest {
 protected:
  // What the data set file and the calculation rely on.
  static void expectUsable(const DataSet& ds, const std::string& where) {
    EXPECT_GE(ds.nPoints, 0) << where;
    EXPECT_LE(ds.nPoints, ds.nPointsTotal) << where;
    EXPECT_LE(ds.nPointsTotal, kMaxPoints) << where;
    EXPECT_GE(ds.nFlow, 0) << where;
    EXPECT_LE(ds.nFlow, ds.nFlowTotal) << where;
    EXPECT_LE(ds.nFlowTotal, kMaxFlow) << where;
    EXPECT_GE(ds.model.nParams, 2) << where;
    EXPECT_LE(ds.model.nParams, 4) << where;
    // Each position of the test code has its own row of allowed letters, so a letter valid in one
    // position can still fail in another.
    for (std::size_t p = 0; p < 4; ++p)
      EXPECT_NE(kTestCodeRows[p].find(ds.testCode[p]), std::string_view::npos) << where;
    for (int i = 0; i < ds.nPointsTotal; ++i) {
      EXPECT_TRUE(std::isfinite(ds.obsTime[static_cast<std::size_t>(i)])) << where;
      EXPECT_TRUE(std::isfinite(ds.obsDrawdown[static_cast<std::size_t>(i)])) << where;
    }
  }
};

TEST_F(EditFuzzTest, RandomKeysInTheWorksheetAndTheForms) {
  static const char* commands[] = {"EDIT DATA VALUES\n",
                                   "EDIT DATA\n",
                                   "EDIT DATA TYPE\n",
                                   "EDIT DATA PARAMETERS\n",
                                   "EDIT MODEL\n",
                                   "FIX\n",
                                   "EDIT\n"};
  static const char* fragments[] = {"1",  "2.5",  "-3",    "0",   "1e30",   "*2", "/4",
                                    "+1", "3/",   "*1E38", ">20", "<5",     "x",  "y",
                                    "n",  "NONE", "DATA",  " ",   "9999999"};
  static const key::Code specialKeys[] = {
      key::Enter, key::Enter,     key::Up,       key::Down,   key::Left, key::Right, key::Home,
      key::End,   key::Esc,       key::PgUp,     key::PgDn,   key::Ins,  key::Del,   key::F1,
      key::F2,    key::Backspace, key::alt('W'), key::Centre, key::Tab};
  DataSet& ds = rs->dataSet;
  run("OPEN FUZZ\nY");
  ASSERT_TRUE(rs->file.fileOpen);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // The seed alone does not reproduce a failure in a late round, because the starting data set
    // also depends on the rounds before it.
    std::mt19937 rng(seed);
    const std::string command = commands[seed % std::size(commands)];
    const std::string where =
        command.substr(0, command.size() - 1) + " seed " + std::to_string(seed);
    if (seed % 5 == 0) ds.testCode.assign("VCON");
    // Multiples of 7 pick EDIT DATA VALUES above, so this model can meet EDIT MODEL and FIX only
    // in later rounds, through the carried-over data set: NU75 from seed 7, HT64 from seed 14.
    if (seed % 7 == 0) ds.model.modelCode.assign(seed % 2 ? "NU75" : "HT64");
    keys(command);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int typed = 0; typed < 400; ++typed) {
      // Three draws in ten type a fragment, the rest press a special key; Enter is listed twice
      // there, which doubles its share.
      if (kind(rng) < 3)
        mem->type(fragments[std::uniform_int_distribution<std::size_t>(
            0, std::size(fragments) - 1)(rng)]);
      else
        mem->press(specialKeys[std::uniform_int_distribution<std::size_t>(
            0, std::size(specialKeys) - 1)(rng)]);
    }
    try {
      commandLoop(*rs, registry, LoopEntry::Top);
    } catch (const ProgramStop& s) {
      EXPECT_EQ(s.status, 3) << where << ": " << s.stopText;
    }
    expectUsable(ds, where);
    // Whatever the keys did, the data set is stored and read back as it is.
    mem->clearKeys();
    // A half-typed line left by the random keys would otherwise run into the RENAME below.
    rs->keyboard.line = CommandLine{};
    const std::string name = "FUZZ" + std::to_string(seed);
    // This has to be a copy, since ds refers to the live data set that is overwritten next.
    const DataSet before = ds;
    run("RENAME " + name + "\nSAVE\n");
    // With the built-in values in place, a GET that loads nothing cannot pass on leftovers.
    ds = makeDefaultDataSet();
    run("GET " + name + "\n");
    EXPECT_EQ(ds.dataSetName.trimmed(), name) << where;
    EXPECT_EQ(ds.nPoints, before.nPoints) << where;
    EXPECT_EQ(ds.nPointsTotal, before.nPointsTotal) << where;
    EXPECT_EQ(ds.testCode, before.testCode) << where;
    EXPECT_EQ(ds.model.paramFixed, before.model.paramFixed) << where;
    for (int i = 0; i < before.nPointsTotal; ++i)
      EXPECT_EQ(ds.obsTime[static_cast<std::size_t>(i)],
                before.obsTime[static_cast<std::size_t>(i)])
          << where;
    mem->clearKeys();
    rs->keyboard.line = CommandLine{};
    // Twenty data sets fill a file: a new one for the next twenty.
    if (seed % 20 == 0) run("OPEN FUZZ" + std::to_string(seed) + "\nY");
  }
}

}  // namespace
}  // namespace veldo::test
