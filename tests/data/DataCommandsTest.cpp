// The data commands typed on the command line of a fresh run.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "../support/Deadline.h"
#include "FileFixture.h"
#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/DataCommands.h"
#include "command/RunState.h"
#include "data/DataSetOps.h"

namespace veldo::test {
namespace {

class DataCommandsTest : public ::testing::Test {
 protected:
  DataCommandsTest() {
    static int serial = 0;
    dir = std::filesystem::temp_directory_path() /
          ("veldo-datacmd-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "a");
    auto m = std::make_unique<MemoryBackend>();
    keys = m.get();
    con = std::make_unique<Console>(
        std::move(m), std::make_unique<FileSystem>(
                          FileSystem::mapEnvironment({{"VELDO_DRIVE_A", (dir / "a").string()},
                                                      {"VELDO_SHARE_DIR", (dir / "share").string()},
                                                      {"XDG_DATA_HOME", (dir / "home").string()},
                                                      {"HOME", (dir / "home").string()}})));
    rs = std::make_unique<RunState>(*con);
    UNQ10(std::span<FixedText<10>>(rs->commandWords.data(), kCommandWordCount));
    rs->flags.menuMode = false;
    rs->dataSet = makeDefaultDataSet();
    rs->file.defaultDrive = 'A';
    registerAllCommands(registry);
  }
  ~DataCommandsTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Types the lines (and any answers in them) and runs the loop until the keys run out.
  void run(const std::string& typed) {
    keys->type(typed);
    try {
      commandLoop(*rs, registry, LoopEntry::Top);
    } catch (const ProgramStop&) {
    }
  }
  bool said(std::string_view text) const {
    std::string t;
    for (char c : keys->transcript)
      if (c != '\a') t += c;
    return t.find(text) != std::string::npos;
  }
  // A file A:SETS.VLD with the data sets S1..Sn.
  void fileWith(int n) {
    std::string cmds = "OPEN SETS\nY";
    for (int i = 1; i <= n; ++i) cmds += "RENAME S" + std::to_string(i) + "\nSAVE\n";
    run(cmds);
    ASSERT_EQ(rs->file.dirCount, n);
  }

  std::filesystem::path dir;
  MemoryBackend* keys = nullptr;
  std::unique_ptr<Console> con;
  std::unique_ptr<RunState> rs;
  CommandRegistry registry;
};

TEST_F(DataCommandsTest, GetShowsTheDataSet) {
  fileWith(2);
  rs->dataSet.testRate = 1;
  run("GET S1\n");
  EXPECT_EQ(rs->dataSet.dataSetName, "S1");
  EXPECT_EQ(rs->dataSet.testRate, 750.0f);
  EXPECT_TRUE(said("DATA SET: S1"));
  EXPECT_TRUE(said("CLIENT: Pixley, California"));
  // Without a name: the directory, then the question.
  run("GET\nS2\n");
  EXPECT_EQ(rs->dataSet.dataSetName, "S2");
  EXPECT_TRUE(said(" ENTER 8-CHARACTER DATA SET NAME:"));
}

TEST_F(DataCommandsTest, NextWalksTheFile) {
  fileWith(3);
  // Each listing fills a screen page and waits for a key (x) at its end.
  run("NEXT\nxNEXT\nx");
  EXPECT_EQ(rs->nextSetIndex, 2);
  EXPECT_EQ(rs->dataSet.dataSetName, "S2");
  run("NEXT IS 100\nx");
  EXPECT_EQ(rs->dataSet.dataSetName, "S3");
  EXPECT_EQ(rs->nextSetIndex, 3);
  std::string window;
  keys->onWait = [&](const TextGrid&) {
    for (int r = 0; r < kRows; ++r)
      if (con->readText(r, 0, kCols).find("NOT AVAILABLE") != std::string::npos) window = "seen";
  };
  run("NEXT\n\n");  // past the last: the window, closed by Enter
  EXPECT_EQ(window, "seen");
  EXPECT_EQ(rs->nextSetIndex, 4);
  EXPECT_EQ(rs->dataSet.dataSetName, "S3");
}

TEST_F(DataCommandsTest, NextFileFollowsTheChain) {
  fileWith(1);
  run("NEXT FILE IS TWO\nY");  // chain SETS to TWO (a new file), then open it
  ASSERT_TRUE(rs->file.fileOpen);
  EXPECT_EQ(rs->file.fileName, "A:TWO.VLD");
  EXPECT_EQ(rs->nextSetIndex, 0);
  run("RENAME T1\nSAVE\nOPEN SETS\n");
  EXPECT_EQ(rs->file.chainName, "A:TWO.VLD");
  run("NEXT FILE\n");
  ASSERT_TRUE(rs->file.fileOpen);
  EXPECT_EQ(rs->file.fileName, "A:TWO.VLD");
  EXPECT_EQ(rs->file.dirName[0], "T1");
}

// A file name of the statement is completed once: ABCDEFGHIJ becomes ABCDEFGHIJ.VLD, which
// is not refused for its 14 characters.
TEST_F(DataCommandsTest, ChainNameOfTheStatementIsCompletedOnce) {
  fileWith(1);
  rs->file.defaultDrive = ' ';
  run("NEXT FILE IS ABCDEFGHIJ\nN");  // chained, then not created
  EXPECT_FALSE(said("ILLEGAL FILE NAME"));
  EXPECT_EQ(rs->file.fileName, "ABCDEFGHIJ.VLD");
  auto head = fileBytes(dir / "a" / "SETS.VLD");
  ASSERT_GE(head.size(), 20u);
  EXPECT_EQ(std::string(head.begin() + 4, head.begin() + 20), "ABCDEFGHIJ.VLD  ");
  EXPECT_FALSE(rs->file.fileOpen);
}

TEST_F(DataCommandsTest, LongNamesAreRefusedNotCut) {
  fileWith(1);
  run("RENAME ABCDEFGHIJ\n");
  EXPECT_EQ(rs->dataSet.dataSetName, "S1");
  EXPECT_TRUE(said(" ILLEGAL DATA SET NAME: ABCDEFGHIJ"));
  run("OPEN ABCDEFGHIJK\n");
  EXPECT_TRUE(said(" ILLEGAL FILE NAME: ABCDEFGHIJ"));
  EXPECT_TRUE(rs->file.fileOpen);
  EXPECT_EQ(rs->file.fileName, "A:SETS.VLD");
  EXPECT_FALSE(std::filesystem::exists(dir / "a" / "ABCDEFGH.VLD"));
}

TEST_F(DataCommandsTest, CloseAndPurge) {
  fileWith(3);
  run("PURGE\n1\nY\n");
  EXPECT_EQ(rs->file.dirCount, 2);
  EXPECT_EQ(rs->file.dirName[0], "S3");
  run("CLOSE\n");
  EXPECT_FALSE(rs->file.fileOpen);
  EXPECT_EQ(rs->nextSetIndex, 0);
}

TEST_F(DataCommandsTest, SubmitEquivalenceIsStoredWithTheDataSet) {
  fileWith(1);
  run("SUBMIT EQUIVALENCE\n");
  EXPECT_TRUE(rs->file.dirSubmitted[0]);
  rs->flags.equivRequested = false;
  FileContext ctx = fileContext(*rs);
  FixedText<8> n("S1");
  FILEIO(ctx, n, FixedText<10>("GET"));
  EXPECT_TRUE(rs->flags.submitted);
  EXPECT_TRUE(rs->flags.equivRequested);
}

TEST_F(DataCommandsTest, WriteThenReadGivesTheDataSetBack) {
  rs->dataSet.obsDrawdown[5] = 0.123456789f;
  DataSet before = rs->dataSet;
  run("WRITE A:PIX.TXT\n");
  ASSERT_TRUE(std::filesystem::exists(dir / "a" / "PIX.TXT"));
  rs->dataSet = DataSet{};
  run("READ A:PIX.TXT\n");
  EXPECT_EQ(rs->dataSet.dataSetName, "DEFAULT");
  EXPECT_EQ(rs->dataSet.obsDrawdown[5], 0.123456789f);
  EXPECT_EQ(rs->dataSet.client, before.client);
  EXPECT_EQ(rs->dataSet.nPoints, 58);
  // Writing over it asks first; no keeps the file.
  auto text = fileBytes(dir / "a" / "PIX.TXT");
  rs->dataSet.testRate = 1;
  run("WRITE A:PIX.TXT\nN\n");
  EXPECT_TRUE(said(" FILE EXISTS. DO YOU WANT TO WRITE OVER IT?"));
  EXPECT_EQ(fileBytes(dir / "a" / "PIX.TXT"), text);
}

// WRITE puts the text beside the target under a name of its own making: a link or a file of
// the user's that happens to have the name NAME.tmp (or any fixed name) is left alone.
TEST_F(DataCommandsTest, WriteLeavesLinksAndTheUsersFilesAlone) {
  const std::filesystem::path target = dir / "outside.txt";
  std::ofstream(target) << "not yours\n";
  std::filesystem::create_symlink(target, dir / "a" / "PIX.TXT.tmp");
  std::filesystem::create_symlink(target, dir / "a" / "PIX.tmp");
  std::ofstream(dir / "a" / "PIX.TMP") << "the user's own\n";
  run("WRITE A:PIX.TXT\n");
  ASSERT_TRUE(std::filesystem::exists(dir / "a" / "PIX.TXT"));
  std::ifstream t(target);
  std::string line;
  std::getline(t, line);
  EXPECT_EQ(line, "not yours");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "a" / "PIX.TXT.tmp"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "a" / "PIX.tmp"));
  std::ifstream own(dir / "a" / "PIX.TMP");
  std::getline(own, line);
  EXPECT_EQ(line, "the user's own");
  int files = 0;  // and no temporary file is left behind
  for (const auto& e : std::filesystem::directory_iterator(dir / "a")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 4);
}

// READ, READ PLATE and OPEN of something that is not a plain file (a FIFO, a directory)
// are refused at once instead of waiting for a writer that never comes.
TEST_F(DataCommandsTest, SpecialFilesAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir / "a" / "PIPE.TXT").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "a" / "PIPE.WND").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "a" / "PIPE.VLD").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "a" / "DIR.TXT");
  std::filesystem::create_symlink("/dev/null", dir / "a" / "NULL.TXT");
  std::filesystem::create_symlink("/dev/null", dir / "a" / "NULL.VLD");
  std::filesystem::create_symlink(dir / "a" / "PIPE.TXT", dir / "a" / "LINK.TXT");
  struct Case {
    const char* typed;
    const char* refusal;
  } cases[] = {
      {"READ A:PIPE.TXT\n", "CANNOT OPEN FILE \"A:PIPE.TXT\""},
      {"READ A:DIR.TXT\n", "CANNOT OPEN FILE \"A:DIR.TXT\""},
      {"READ PLATE\nA:PIPE.WND\n ", "CANNOT OPEN FILE."},
      {"OPEN A:PIPE.VLD\n", "CANNOT OPEN FILE \"A:PIPE.VLD"},
      {"READ A:NULL.TXT\n", "CANNOT OPEN FILE \"A:NULL.TXT\""},
      {"READ A:LINK.TXT\n", "CANNOT OPEN FILE \"A:LINK.TXT\""},
      {"OPEN A:NULL.VLD\n", "CANNOT OPEN FILE \"A:NULL.VLD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::runWithin(1.0,
                              [&] {
                                run(c.typed);
                                return said(c.refusal);
                              }),
              test::Outcome::Passed)
        << c.typed;
  }
}

TEST_F(DataCommandsTest, ReadKeepsTheResultsTheFileMarksCurrentAndAPlainTableDropsThem) {
  rs->flags.modelComputed = rs->flags.resolutionValid = rs->flags.equivalenceValid = true;
  run("WRITE A:FIT.TXT\n");
  rs->flags.modelComputed = rs->flags.resolutionValid = rs->flags.equivalenceValid = false;
  run("READ A:FIT.TXT\n");
  EXPECT_TRUE(rs->flags.modelComputed);
  EXPECT_TRUE(rs->flags.resolutionValid);
  EXPECT_TRUE(rs->flags.equivalenceValid);
  {
    std::ofstream out(dir / "a" / "TABLE.TXT");
    out << "time,drawdown\n1,0.5\n2,0.7\n";
  }
  keys->type("READ A:TABLE.TXT\n");
  keys->press(key::End);  // leaves the description form that follows a plain table
  run("");
  EXPECT_FALSE(rs->flags.modelComputed);
  EXPECT_FALSE(rs->flags.resolutionValid);
  EXPECT_FALSE(rs->flags.equivalenceValid);
}

TEST_F(DataCommandsTest, ReadOfABadFileChangesNothing) {
  {
    std::ofstream out(dir / "a" / "BAD.TXT");
    out << "time drawdown\n1 0.5\n2 oops\n";
  }
  DataSet before = rs->dataSet;
  run("READ A:BAD.TXT\n");
  EXPECT_TRUE(said(" A:BAD.TXT LINE 3: \"OOPS\" IS NOT A NUMBER"));
  EXPECT_EQ(rs->dataSet.dataSetName, before.dataSetName);
  EXPECT_EQ(rs->dataSet.nPoints, before.nPoints);
  run("READ A:NONE.TXT\n");
  EXPECT_TRUE(said(" CANNOT OPEN FILE \"A:NONE.TXT\"."));
}

TEST_F(DataCommandsTest, ReadOfAPlainTableNamesTheDataSetAfterTheFile) {
  {
    std::ofstream out(dir / "a" / "LOGGER.CSV");
    out << "Time,Drawdown\n1,0.10\n2,0.20\n4,0.32\n";
  }
  run("READ A:LOGGER.CSV\n");
  EXPECT_EQ(rs->dataSet.dataSetName, "LOGGER");
  EXPECT_EQ(rs->dataSet.nPoints, 3);
  // A new data set, never the units and model of the one it replaced; what was assumed is
  // said on lines of its own.
  EXPECT_EQ(rs->dataSet.unitTime, 1);
  EXPECT_EQ(rs->dataSet.model.modelCode, "TH35");
  EXPECT_TRUE(said(" DATA SET LOGGER READ FROM A:LOGGER.CSV (3 POINTS)"));
  EXPECT_TRUE(said(" UNITS NOT GIVEN: TIME sec, DRAWDOWN m, FLOW cu m/sec, DISTANCE m, RADIUS m,"));
  EXPECT_TRUE(said(" PUMPING RATE NOT GIVEN"));
  EXPECT_TRUE(said(" RADIUS NOT GIVEN"));
  EXPECT_TRUE(said(" MODEL NOT GIVEN: TH35"));
}

// A note longer than its screen line shows its first 75 characters and "...", within the
// 79 columns after the console's blank (the note itself stays whole for other programs).
TEST_F(DataCommandsTest, ReadCutsANoteLongerThanItsScreenLine) {
  {
    std::ofstream out(dir / "a" / "LONG.CSV");
    out << "elapsed time since the pump was started,level below the top of the casing\n"
           "1,0.1\n2,0.2\n5,0.35\n";
  }
  run("READ A:LONG.CSV\n");
  const std::string line =
      " TITLES NOT KNOWN: \"elapsed time since the pump was started\" TAKEN AS TIME, ...";
  EXPECT_EQ(line.size(), 79u);
  EXPECT_TRUE(said(line + "\n"));
  EXPECT_FALSE(said("level below the top"));
}

TEST_F(DataCommandsTest, ConvertChangesTheNumbersEditUnitsOnlyTheNames) {
  const float t0 = rs->dataSet.obsTime[0];  // minutes
  keys->type("CONVERT\n");
  keys->press(key::Left);  // time: min -> sec
  keys->press(key::End);
  run("");
  EXPECT_EQ(rs->dataSet.unitTime, 1);
  EXPECT_FLOAT_EQ(rs->dataSet.obsTime[0], t0 * 60);
  keys->type("EDIT UNITS\n");
  keys->press(key::Right);  // sec -> min, numbers kept
  keys->press(key::End);
  run("");
  EXPECT_EQ(rs->dataSet.unitTime, 2);
  EXPECT_FLOAT_EQ(rs->dataSet.obsTime[0], t0 * 60);
}

TEST_F(DataCommandsTest, StartupOpensTheSampleAndShowsItsDirectory) {
  // The user's own copy of an installed sample.
  std::filesystem::create_directories(dir / "share");
  {
    FileContext ctx = fileContext(*rs);
    keys->type("Y");
    FixedText<16> n("A:MADE");
    OPNRFL(ctx, n, false);
    FixedText<8> name;
    FILEIO(ctx, name, FixedText<10>("SAVE"));
    rs->file.unit.close();
    rs->file.fileOpen = false;
  }
  std::filesystem::copy_file(dir / "a" / "MADE.VLD", dir / "share" / "KELDAR.VLD");
  registry.startup.openSampleFile(*rs);
  registry.startup.showDirectory(*rs);
  EXPECT_TRUE(rs->file.fileOpen);
  EXPECT_EQ(con->readText(2, 5, 53), "FILE \"A:KELDAR.VLD\" CONTAINS THE FOLLOWING DATA SETS:");
  EXPECT_EQ(con->readText(5, 1, 12), " 1  DEFAULT ");
}

}  // namespace
}  // namespace veldo::test

namespace veldo::test {
namespace {

// What each data command does to the result flags. Data set S1 is stored with all three
// results current, S2 with none.
struct FlagCase {
  const char* typed;
  key::Code thenKey;         // a key after the line (0: none)
  bool resultsAfter;         // modelComputed, resolutionValid and equivalenceValid
  int storedEquivRequested;  // byte 478 of part 2 of S1 afterwards (-1: not looked at)
};

class CommandFlagsTest : public DataCommandsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(CommandFlagsTest, ResultFlags) {
  const FlagCase& c = GetParam();
  fileWith(2);
  rs->flags.modelComputed = rs->flags.resolutionValid = rs->flags.equivalenceValid = true;
  run("RENAME S1\nREPLACE\n");
  rs->flags.modelComputed = rs->flags.resolutionValid = rs->flags.equivalenceValid = true;
  rs->flags.equivRequested = true;
  keys->type(c.typed);
  if (c.thenKey) keys->press(c.thenKey);
  run("");
  EXPECT_EQ(rs->flags.modelComputed, c.resultsAfter) << c.typed;
  EXPECT_EQ(rs->flags.resolutionValid, c.resultsAfter) << c.typed;
  EXPECT_EQ(rs->flags.equivalenceValid, c.resultsAfter) << c.typed;
  if (c.storedEquivRequested >= 0) {
    auto bytes = fileBytes(dir / "a" / "SETS.VLD");
    ASSERT_GE(bytes.size(), 3u * 512u);
    EXPECT_EQ(bytes[2 * 512 + 478], c.storedEquivRequested ? 255 : 0) << c.typed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandFlagsTest,
    ::testing::Values(FlagCase{"GET S1\n", 0, true, -1}, FlagCase{"GET S2\n", 0, false, -1},
                      FlagCase{"GET NOSUCH\n", 0, false, -1}, FlagCase{"NEXT IS 1\n", 0, true, -1},
                      FlagCase{"NEXT IS 2\n", 0, false, -1},
                      FlagCase{"NEXT IS 9\n\n", 0, true, -1},  // "NOT AVAILABLE": nothing fetched
                      FlagCase{"SAVE\n", 0, true, -1}, FlagCase{"REPLACE\n", 0, true, -1},
                      FlagCase{"SUBMIT\n", 0, true, 0},
                      FlagCase{"SUBMIT EQUIVALENCE\n", 0, true, 1},
                      FlagCase{"RENAME OTHER\n", 0, true, -1}, FlagCase{"CLOSE\n", 0, true, -1},
                      FlagCase{"PURGE\n2\nY\n", 0, true, -1},
                      FlagCase{"CONVERT\n", key::End, true, -1},
                      FlagCase{"EDIT UNITS\n", key::End, false, -1}));

}  // namespace
}  // namespace veldo::test

namespace veldo::test {
namespace {

// The prompts of the data commands, blank for blank.
TEST_F(DataCommandsTest, PromptTexts) {
  fileWith(2);
  keys->transcript.clear();
  run("PURGE\n2\nN\n");
  EXPECT_TRUE(said(" ENTER NUMBER OF CURVE TO PURGE: 2"));
  EXPECT_TRUE(said(" PURGE S2       ARE YOU SURE? N"));
  EXPECT_EQ(rs->file.dirCount, 2);
  run("NEXT IS\n1\nx");
  EXPECT_TRUE(said(" ENTER NUMBER OF NEXT DATA SET (I):"));
  EXPECT_EQ(rs->dataSet.dataSetName, "S1");
  run("RENAME\nnew\n");
  EXPECT_TRUE(said(" ENTER 8-CHARACTER DATA SET NAME:"));
  EXPECT_EQ(rs->dataSet.dataSetName, "NEW");
  run("RENAME\n\n");  // an empty answer keeps the name
  EXPECT_EQ(rs->dataSet.dataSetName, "NEW");
}

}  // namespace
}  // namespace veldo::test

namespace veldo::test {
namespace {

// Text files take any name the system takes: a directory, a long name, an absolute path.
TEST_F(DataCommandsTest, ReadAndWriteTakeLongNamesAndPaths) {
  std::filesystem::create_directories(dir / "a" / "logs");
  {
    std::ofstream out(dir / "a" / "logs" / "pumping-test-7.csv");
    out << "time,drawdown\n1,0.10\n2,0.20\n4,0.32\n";
  }
  run("READ A:LOGS/PUMPING-TEST-7.CSV\n{End}");
  EXPECT_TRUE(said(" DATA SET PUMPING- READ FROM A:LOGS/PUMPING-TEST-7.CSV (3 POINTS)"));
  EXPECT_EQ(rs->dataSet.nPoints, 3);

  // Relative to the default drive, and written back under a long name with .TXT added.
  run("WRITE LOGS/PUMPING-TEST-7-COPY\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "a" / "logs" / "PUMPING-TEST-7-COPY.TXT"));

  // An absolute path (the case of an existing file's name does not matter).
  rs->dataSet = makeDefaultDataSet();
  const std::string absolute = (dir / "a" / "logs" / "pumping-test-7.csv").string();
  run("READ " + absolute + "\n{End}");
  EXPECT_EQ(rs->dataSet.nPoints, 3);
  EXPECT_EQ(rs->dataSet.dataSetName, "PUMPING-");  // the first 8 characters of the file name

  // Asked for, the name may be a path too.
  rs->dataSet = makeDefaultDataSet();
  run("READ\nA:LOGS/PUMPING-TEST-7.CSV\n{End}");
  EXPECT_EQ(rs->dataSet.nPoints, 3);
}

}  // namespace
}  // namespace veldo::test
