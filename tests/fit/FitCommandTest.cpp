// The commands INVERT, ANALYZE and BATCH on a run state over the in-memory console, with
// drive A: mapped to a temporary directory for the data set files.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../support/Deadline.h"
#include "FitFixture.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/FileSystem.h"
#include "data/DataSetFileIO.h"
#include "data/DataSetRecords.h"
#include "fit/Batch.h"

namespace veldo::test {
namespace {

// Runs the fit commands as a user would, by filling the command fields of a run state and calling
// the registered handler, then judges them by the transcript, the flags, the data set and the
// bytes on disk. A test usually loads a data set far from its fit, stores it through the same file
// routines the program uses, and runs a command on it. The console, run state and temporary
// directory are shared by all helpers of one test and made anew for the next. Keys must be queued
// before the command that reads them, and a file must be closed before its bytes are patched.
class FitCommands : public ::testing::Test {
 protected:
  FitCommands() {
    static int serial = 0;
    // The process number keeps test programs running side by side apart, and the serial keeps the
    // tests of one process apart. A directory left by an earlier process with the same number is
    // removed first.
    dir = std::filesystem::temp_directory_path() /
          ("veldo-fit-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "a");
    auto m = std::make_unique<MemoryBackend>();
    keys = m.get();
    con = std::make_unique<Console>(
        std::move(m), std::make_unique<FileSystem>(
                          FileSystem::mapEnvironment({{"VELDO_DRIVE_A", (dir / "a").string()},
                                                      {"HOME", dir.string()},
                                                      {"XDG_CONFIG_HOME", dir.string()},
                                                      {"XDG_DATA_HOME", dir.string()}})));
    rs = std::make_unique<RunState>(*con);
    rs->file.defaultDrive = 'A';
    registerFitCommands(registry);
    // Stands in for the real list command and only counts its calls, so a test can tell whether
    // INVERT went on to show its results or gave up before that.
    registry.add("SHOW", [this](RunState&) {
      ++shows;
      return LoopEntry::Top;
    });
  }
  ~FitCommands() override {
    // With an error code the removal reports failure without throwing, which would end the program
    // if it happened in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The operand goes into both cmdOperand and cmdName, so a handler finds it in either. cmdFile is
  // left alone: a test of BATCH sets it beforehand. The word must be a registered one, because the
  // result of the lookup is used at once.
  LoopEntry run(const std::string& word, const std::string& operand = "") {
    rs->cmdWord.assign(word);
    rs->cmdOperand.assign(operand);
    rs->cmdName.assign(operand);
    return (*registry.find(word))(*rs);
  }
  // Gives only what stands on the screen now, one line per row. Messages that may since have been
  // overwritten are looked for in the transcript, which gathers output until a test clears it.
  std::string screen() const {
    std::string all;
    for (int r = 0; r < kRows; ++r) all += con->readText(r, 0, kCols) + "\n";
    return all;
  }
  std::string transcript() const { return keys->transcript; }

  // A noisy Theis test far from its fit, so that every step gains.
  void farTheis(const char* name) {
    FitWorld w;
    makeSynthetic(w, SynthCase{"TH35", "FCON", {1e-4f, 1e-2f}});
    // The noise is at most 4 percent and differs from point to point: none at i = 0, a factor of
    // about 1.017 at i = 1. No parameter pair fits it exactly, so tests allow the fitted T some
    // distance from 1e-2.
    for (int i = 0; i < w.ds.nPoints; ++i) w.ds.obsDrawdown[i] *= 1.0f + 0.04f * std::sin(2.7f * i);
    rs->dataSet = w.ds;
    rs->dataSet.dataSetName.assign(name);
    rs->dataSet.model.param[0] = 100.0f;  // nine steps from the fit
    rs->dataSet.model.param[1] = 100.0f;
    // The data set came from a separate FitWorld whose flags are not taken over, so results marked
    // valid for the previous data set must be dropped here.
    rs->flags.invalidateResults();
  }

  // Made anew at each use over the same run state, so what OPNRFL and FILEIO change is what the
  // next command sees.
  FileContext files() {
    return FileContext{rs->dataSet, rs->flags, rs->file, *con, rs->filePrompt};
  }
  // The "Y" is there in case the open asks a question; clearing the keys afterwards keeps an
  // unused answer from being read by the next command. With chain set, the file open until now is
  // linked to the one named.
  void open(const std::string& name, bool chain = false) {
    keys->type("Y");
    FixedText<16> n(name);
    FileContext f = files();
    OPNRFL(f, n, chain);
    keys->clearKeys();
  }
  // Stores the current data set under its own name, so farTheis has to come first. The operation
  // word decides whether BATCH will fit it: SUBMIT marks it for fitting, SAVE does not.
  void store(const std::string& op) {
    FixedText<8> n = rs->dataSet.dataSetName;
    FileContext f = files();
    FILEIO(f, n, FixedText<10>(op));
  }

  // Overwrites bytes of the file A:<name> from the byte at offset of record n (1-based).
  void patch(const std::string& name, long record, long offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the rest of the file; writing alone would empty
    // it. The file must already exist.
    std::fstream f(dir / "a" / name, std::ios::in | std::ios::out | std::ios::binary);
    // Records count from 1 and bytes from 0: record 1 with offset 4 is byte 4 of the file, record
    // 3 with offset 80 is byte 2 * kRecordSize + 80.
    f.seekp((record - 1) * kRecordSize + offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string bytesOf(const std::string& name) const {
    std::ifstream in(dir / "a" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool said(std::string_view text) const { return transcript().find(text) != std::string::npos; }

  std::filesystem::path dir;
  MemoryBackend* keys = nullptr;
  // Declared before rs, which is built on it, so that rs is destroyed first. The keys pointer
  // refers to the backend this console owns.
  std::unique_ptr<Console> con;
  std::unique_ptr<RunState> rs;
  CommandRegistry registry;
  int shows = 0;
};

TEST_F(FitCommands, InvertCountOperand) {
  struct Case {
    const char* operand;
    const char* expect;
  };
  const Case cases[] = {{"", "   5 ITERATIONS EXHAUSTED"},
                        {"0", "   5 ITERATIONS EXHAUSTED"},
                        {"-3", "   5 ITERATIONS EXHAUSTED"},
                        {"2", "   2 ITERATIONS EXHAUSTED"}};
  // Every pass reloads the data set, since the run before has moved its parameters, and clears the
  // transcript, since three of the cases expect the same text and an old message would satisfy
  // them.
  for (const Case& c : cases) {
    farTheis("FAR");
    con->clearScreen();
    keys->transcript.clear();
    // Set by hand so that finding it false afterwards shows that INVERT cleared it.
    rs->flags.equivalenceValid = true;
    shows = 0;
    run("INVERT", c.operand);
    EXPECT_NE(transcript().find(c.expect), std::string::npos) << c.operand << transcript();
    EXPECT_FALSE(rs->flags.equivalenceValid);
    EXPECT_TRUE(rs->flags.modelComputed);
    EXPECT_EQ(shows, 1);
  }
}

// A test whose values leave the model undefined is not fitted: the values are named, no
// screen-check windows, no iteration, nothing changed.
TEST_F(FitCommands, InvertRefusesATestWhoseModelIsUndefined) {
  struct Case {
    const char* what;
    std::function<void(DataSet&)> spoil;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"no rate", [](DataSet& d) { d.testRate = 0; }, {"    FLOW RATE 0"}},
      {"negative radius, rate NONE",
       [](DataSet& d) {
         // Two values are wrong at once and both are expected in the message, so the check may not
         // stop at the first it finds.
         d.obsRadius = -30;
         d.testRate = kNone;
       },
       {"    FLOW RATE NONE", "    RADIUS -30"}},
      {"constant drawdown not a number",
       [](DataSet& d) {
         d.testCode.assign("DCFN");
         d.testRate = std::numeric_limits<float>::quiet_NaN();
       },
       {"    DRAWDOWN OF THE WELL NOT A NUMBER"}},
      {"thickness of a partially penetrating model NONE",
       [](DataSet& d) {
         d.model.modelCode.assign("HT64");
         // The two extra parameters get usable values, leaving the thickness as the one value that
         // makes the model undefined.
         d.model.nParams = 4;
         d.model.param[2] = 0.1f;
         d.model.param[3] = 1.0f;
         d.aquiferThickness = kNone;
       },
       {"    AQUIFER THICKNESS NONE"}},
  };
  for (const Case& c : cases) {
    farTheis("UNDEF");
    c.spoil(rs->dataSet);
    // Copied after the spoiling, so the comparison shows what INVERT did. Only the parameters are
    // compared: a rate that is not a number would be unequal even to itself.
    const DataSet before = rs->dataSet;
    keys->transcript.clear();
    shows = 0;
    run("INVERT");
    const std::string t = transcript();
    EXPECT_NE(t.find(" NOT INVERTED: THE MODEL IS NOT DEFINED FOR"), std::string::npos)
        << c.what << t;
    for (const std::string& l : c.lines)
      EXPECT_NE(t.find(l), std::string::npos) << c.what << ": " << l;
    EXPECT_NE(t.find(" PLEASE EDIT DATA PARAMETERS AND CORRECT."), std::string::npos) << c.what;
    EXPECT_EQ(t.find("CONVERGENCE"), std::string::npos) << c.what;
    EXPECT_EQ(t.find("INCONSISTENT"), std::string::npos) << c.what;
    EXPECT_EQ(rs->dataSet.model.param, before.model.param) << c.what;
    EXPECT_FALSE(rs->flags.modelComputed) << c.what;
    EXPECT_EQ(shows, 0) << c.what;
  }
}

TEST_F(FitCommands, InvertRejectsAWordThatIsNoNumber) {
  farTheis("FAR");
  const auto before = rs->dataSet.model.param;
  run("INVERT", "ABC");
  // The operand is shown padded to ten characters, "ABC" and seven blanks, with the bell character
  // right after the opening quote.
  EXPECT_NE(transcript().find(" \"\aABC       \" IS INVALID"), std::string::npos) << transcript();
  EXPECT_EQ(rs->dataSet.model.param, before);
  EXPECT_EQ(shows, 0);
}

TEST_F(FitCommands, InvertConvergesAndReportsTheCount) {
  farTheis("FAR");
  run("INVERT", "30");
  EXPECT_NE(transcript().find(" CONVERGENCE IN "), std::string::npos) << transcript();
  // T must end between 0.009 and 0.011, having started at 100.
  EXPECT_NEAR(rs->dataSet.model.param[1] / 1e-2f, 1.0f, 0.1f);
  EXPECT_NE(transcript().find("FAR:"), std::string::npos);
}

TEST_F(FitCommands, AnalyzeNeedsACurrentInversion) {
  farTheis("FAR");
  // The refusal waits for a key; without one queued the command would have nothing to read.
  keys->type(" ");
  run("ANALYZE", "EQUIVALENCE");
  EXPECT_NE(transcript().find("PLEASE PERFORM INVERSION FIRST"), std::string::npos);
  EXPECT_EQ(keys->beeps(), 1);
  EXPECT_FALSE(rs->flags.equivalenceValid);

  run("INVERT", "20");
  keys->type("\n");  // keep the acceptable level
  keys->type(" ");   // the key at the end of the table
  run("ANALYZE", "EQUIVALENCE");
  EXPECT_TRUE(rs->flags.equivalenceValid);
  // Both keys are used up, which shows that the analysis stopped once for the level and once after
  // the table.
  EXPECT_EQ(keys->pendingKeys(), 0u);
  EXPECT_NE(screen().find("NUMBER    MINIMUM   BEST FIT     MAXIMUM"), std::string::npos);

  // A change of the data or model (the results-invalid entry) asks for an inversion again.
  rs->flags.invalidateResults();
  // Without this the refusal from the start of the test would still be found.
  keys->transcript.clear();
  keys->type(" ");
  run("ANALYZE", "");
  EXPECT_NE(transcript().find("PLEASE PERFORM INVERSION FIRST"), std::string::npos);
}

TEST_F(FitCommands, BatchFitsSubmittedSetsAlongTheChainAndStopsAtALoop) {
  open("A:ONE");
  farTheis("FIRST");
  rs->flags.equivRequested = true;  // SUBMIT EQUIVALENCE
  store("SUBMIT");
  farTheis("PLAIN");
  rs->flags.equivRequested = false;
  store("SAVE");
  open("A:TWO", true);  // ONE is chained to TWO
  farTheis("SECOND");
  store("SUBMIT");
  open("A:ONE", true);  // and TWO back to ONE
  rs->file.fileOpen = false;
  con->clearScreen();
  keys->transcript.clear();

  rs->cmdFile.assign("A:ONE");
  run("BATCH", "");
  const std::string t = transcript();
  // A fitted set is listed with its name padded to eight characters and its parameters, an
  // unsubmitted one as the bare name and a colon. The two forms tell apart which sets were really
  // fitted.
  const auto first = t.find(" FIRST   :  S:");
  const auto plain = t.find("PLAIN:");
  const auto second = t.find(" SECOND  :  S:");
  EXPECT_NE(first, std::string::npos) << t;
  EXPECT_NE(plain, std::string::npos) << t;
  EXPECT_NE(second, std::string::npos) << t;
  EXPECT_LT(first, second);
  EXPECT_NE(t.find(" CHAIN LEADS BACK TO"), std::string::npos) << t;
  EXPECT_EQ(t.find(" FIRST   :  S:", first + 1), std::string::npos);  // not a second time

  // The results were stored: fetch them back.
  open("A:ONE");
  FixedText<8> n("FIRST");
  FileContext f = files();
  FILEIO(f, n, FixedText<10>("GET"));
  EXPECT_NEAR(rs->dataSet.model.param[1] / 1e-2f, 1.0f, 0.1f);
  EXPECT_TRUE(rs->flags.equivalenceValid);
  EXPECT_LE(rs->dataSet.paramLow[1], rs->dataSet.model.param[1]);
  EXPECT_GE(rs->dataSet.paramHigh[1], rs->dataSet.model.param[1]);
}

// A chain name is what a file's header says, which may be anything: a name the program
// refuses, a file that is not there, a path outside the data directory. Each ends the
// batch with a message, at once, and no file is made.
TEST_F(FitCommands, BatchEndsAtAChainItCannotFollow) {
  struct Case {
    const char* what;
    std::string chain;  // the 16 bytes of the header's chain name
    const char* message;
  };
  const Case cases[] = {
      {"refused name", "ABCDEFGHIJKLM   ", "CANNOT FOLLOW THE CHAIN"},
      {"zeroed header", std::string(16, '\0'), "CANNOT FOLLOW THE CHAIN"},
      {"missing file", "A:NOFILE.VLD    ", "CANNOT FOLLOW THE CHAIN"},
      {"absolute path", "/etc/PASSWD     ", "CANNOT FOLLOW THE CHAIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "a" / "ONE.VLD");
    open("A:ONE");
    farTheis("FIRST");
    store("SAVE");  // not submitted: only its error line is written
    rs->file.unit.close();
    // With the unit closed and the flag down, the patch reaches a file nobody holds open, and
    // BATCH has to open it and read the changed header.
    rs->file.fileOpen = false;
    patch("ONE.VLD", 1, 4, c.chain);
    const auto before = std::filesystem::directory_iterator(dir / "a");
    const Outcome o = runWithin(1.0, [&] {
      keys->transcript.clear();
      rs->cmdFile.assign("A:ONE");
      run("BATCH", "");
      const std::string t = transcript();
      const auto pos = t.find("FIRST:");
      // The name must appear exactly once: a missing line means the file was never worked through,
      // a second one that the batch went round again.
      const bool ok = pos != std::string::npos && t.find("FIRST:", pos + 1) == std::string::npos &&
                      said(c.message) && said("BATCH ENDED");
      // The outcome alone does not say which condition failed, so the transcript is printed.
      if (!ok) std::fprintf(stderr, "%s\n", t.c_str());
      return ok;
    });
    EXPECT_EQ(o, Outcome::Passed);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "a")) {
      (void)e;
      ++files;
    }
    EXPECT_EQ(files, 1);  // nothing was created
    // Checked by its full path, since a file made there would not show in the count of the data
    // directory.
    EXPECT_FALSE(std::filesystem::exists("/etc/PASSWD.VLD"));
  }
}

// A data set of a chained file that cannot be read is reported and skipped: the data set
// fitted before it is not stored into that file in its place.
TEST_F(FitCommands, BatchSkipsADataSetItCannotRead) {
  open("A:ONE");
  farTheis("FIRST");
  store("SUBMIT");
  open("A:TWO", true);  // ONE is chained to TWO
  farTheis("BROKEN");
  store("SUBMIT");
  farTheis("LAST");
  store("SAVE");
  rs->file.unit.close();
  rs->file.fileOpen = false;
  // The low byte comes first, so 0x63 0x00 reads as 99. The explicit length of 2 is needed because
  // the second byte is zero and would otherwise end the string.
  patch("TWO.VLD", part2Record(1), 80, std::string("\x63\x00", 2));  // nParams 99
  // Taken after the patch, so any difference at the end was written by BATCH. LAST is merely
  // saved, so it gives no reason to write to this file either.
  const std::string two = bytesOf("TWO.VLD");
  keys->transcript.clear();
  rs->cmdFile.assign("A:ONE");
  run("BATCH", "");
  const std::string t = transcript();
  EXPECT_NE(t.find("READ ERROR IN VLD FILE."), std::string::npos) << t;
  EXPECT_NE(t.find(" BROKEN   NOT READ -- SKIPPED"), std::string::npos) << t;
  EXPECT_NE(t.find("LAST:"), std::string::npos) << t;                   // the batch goes on
  EXPECT_EQ(t.find(" FIRST   :  S:"), t.rfind(" FIRST   :  S:")) << t;  // fitted once
  EXPECT_TRUE(bytesOf("TWO.VLD") == two) << "TWO.VLD was changed";
}

TEST_F(FitCommands, CtrlKEndsTheBatch) {
  open("A:ONE");
  farTheis("FIRST");
  store("SUBMIT");
  farTheis("LATER");
  store("SUBMIT");
  rs->file.fileOpen = false;
  keys->transcript.clear();
  // The key is waiting before the batch begins, yet the first set still gets its result line; the
  // stop takes effect before the next set is fitted.
  keys->pressAhead(key::ctrl('K'));
  rs->cmdFile.assign("A:ONE");
  run("BATCH", "");
  const std::string t = transcript();
  EXPECT_NE(t.find(" FIRST   :  S:"), std::string::npos) << t;
  EXPECT_NE(t.find(" BATCH STOPPED"), std::string::npos) << t;
  EXPECT_EQ(t.find(" LATER   :  S:"), std::string::npos) << t;
}

TEST_F(FitCommands, CtrlKStopsTheInversionCommandAtItsFirstPoll) {
  farTheis("FAR");
  const auto before = rs->dataSet.model.param;
  keys->pressAhead(key::ctrl('K'));
  run("INVERT", "10");
  // A stopped run reports through the usual convergence line with a count of 1, so that line alone
  // does not prove a fit; the unchanged parameters and the invalid resolution do tell.
  EXPECT_NE(transcript().find(" CONVERGENCE IN   1 ITERATIONS"), std::string::npos) << transcript();
  EXPECT_EQ(rs->dataSet.model.param, before);
  EXPECT_FALSE(rs->flags.resolutionValid);
  EXPECT_TRUE(rs->flags.modelComputed);  // the curve of the parameters kept, for the list
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(con->LKILL(0));  // disarmed again
}

// Values a damaged or hand-made file can hold, stored and fitted in batch.
TEST_F(FitCommands, BatchSurvivesNonFiniteAndZeroValuesReadFromTheFile) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Spoil {
    const char* name;
    // A plain function pointer accepts only lambdas without captures, which is why the two special
    // values are passed in as arguments.
    void (*apply)(DataSet&, float, float);
  };
  const Spoil spoils[] = {
      {"NANOBS", [](DataSet& ds, float n, float) { ds.obsDrawdown[2] = n; }},
      {"INFOBS", [](DataSet& ds, float, float i) { ds.obsDrawdown[4] = i; }},
      {"ZEROOBS", [](DataSet& ds, float, float) { ds.obsDrawdown.fill(0.0f); }},
      {"NANPAR", [](DataSet& ds, float n, float) { ds.model.param[0] = n; }},
      {"INFTIME", [](DataSet& ds, float, float i) { ds.obsTime[1] = i; }},
      {"NOPOINTS", [](DataSet& ds, float, float) { ds.nPoints = ds.nPointsTotal = 0; }},
  };
  open("A:BAD");
  for (const Spoil& sp : spoils) {
    farTheis(sp.name);
    sp.apply(rs->dataSet, nan, inf);
    // Asks for the equivalence analysis as well, so the spoiled values pass through the searches
    // and not just the fit.
    rs->flags.equivRequested = true;
    store("SUBMIT");
  }
  rs->file.fileOpen = false;
  keys->transcript.clear();
  rs->cmdFile.assign("A:BAD");
  run("BATCH", "");
  open("A:BAD");
  for (const Spoil& sp : spoils) {
    // The name is padded to eight characters to match the result line, "INFOBS" with two blanks
    // before the colon.
    EXPECT_NE(transcript().find(" " + FixedText<8>(sp.name).str() + ":  S:"), std::string::npos)
        << sp.name << transcript();
    FixedText<8> n(sp.name);
    FileContext f = files();
    FILEIO(f, n, FixedText<10>("GET"));
    for (int i = 0; i < 2; ++i) {
      // A parameter the file held as NaN cannot be fitted, but the fit adds no new one.
      if (std::string(sp.name) == "NANPAR" && i == 0) continue;
      EXPECT_TRUE(std::isfinite(rs->dataSet.model.param[i])) << sp.name << " " << i;
    }
  }
}

TEST_F(FitCommands, BatchRefusesAnOperand) {
  run("BATCH", "NOW");
  EXPECT_NE(transcript().find("NOW"), std::string::npos);
  EXPECT_NE(transcript().find(" IS INVALID"), std::string::npos);
}

TEST(BatchLine, ShowsTheModelsParameters) {
  DataSet ds;
  ds.dataSetName.assign("PUMP");
  ds.model.nParams = 2;
  // All four values are set while nParams is 2, so the first expected line, ending at "B:", shows
  // that the count decides what is printed.
  ds.model.param = {1.234e-4f, 123.456f, 0.5f, 0.7f};
  EXPECT_EQ(batchResultLine(ds), " PUMP    :  S:  1.234E-04 T:    123.46 B:");
  ds.model.nParams = 4;
  EXPECT_EQ(batchResultLine(ds), " PUMP    :  S:  1.234E-04 T:    123.46 B:   0.500 A:0.700000");
  ds.model.param[1] = kNone;
  // The first 25 characters hold the name and S, so the 13 taken here are the T label and its
  // ten-character field: a blank and nine asterisks in place of a number.
  EXPECT_EQ(batchResultLine(ds).substr(25, 13), " T: *********");
}

}  // namespace
}  // namespace veldo::test
