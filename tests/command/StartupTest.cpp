/*
 * Drives the start-up sequence over an in-memory console and checks the prompts, the order of the
 * hooks, the defaults file and the mode the program ends up in. A test queues its keys first, then
 * run() starts the program, which goes on until it stops itself or the keys run out. The
 * transcript, the run state and the defaults file outlive a run, so a second run in the same test
 * finds the file the first one wrote. The 25-byte record is also tested alone, without a console.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "CommandFixture.h"
#include "command/Menu.h"
#include "forms/DefaultsFile.h"

namespace veldo {
namespace {

// Replaces the start-up hooks with recorders, so that a test sees which hooks ran and in what
// order without their real work being done.
class StartupTest : public test::CommandTest {
 protected:
  StartupTest() {
    rs->commandWords = makeCommandWords();  // start-up derives the patterns itself
    auto& h = registry.startup;
    h.builtInDataSet = [this](RunState&) { steps.push_back("data set"); };
    h.checkModelType = [this](RunState& r) {
      steps.push_back("model check");
      // The answer comes from the test's own modelValid, so a test can steer start-up into the
      // branch that replaces the built-in model.
      r.flags.modelValid = modelValid;
    };
    h.askDataDrive = [this](RunState&) { steps.push_back("drive"); };
    h.openSampleFile = [this](RunState& r) { steps.push_back("open " + r.cmdFile.trimmed()); };
    h.showDirectory = [this](RunState&) { steps.push_back("directory"); };
  }

  std::filesystem::path defaultsPath() const { return configHome / "veldo" / "QUENWOLD.DFL"; }
  std::vector<unsigned char> defaultsBytes() const {
    std::ifstream in(defaultsPath(), std::ios::binary);
    // A file that is missing gives an empty vector, which is why the tests assert the size before
    // they index a byte.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void writeDefaults(const Defaults& d) {
    std::filesystem::create_directories(defaultsPath().parent_path());
    const auto b = encodeDefaults(d);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // program reads the file.
    std::ofstream(defaultsPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  // Turns the stop exception into a value, so a test can look at its text and status. If VELDO
  // returns normally the result is a default ProgramStop.
  ProgramStop run() {
    try {
      VELDO(*rs, registry);
    } catch (const ProgramStop& s) {
      return s;
    }
    return {};
  }
  bool said(const std::string& text) const {
    return mem->transcript.find(text) != std::string::npos;
  }
  // The same, over lines that may have wrapped at the screen edge.
  bool saidWrapped(const std::string& text) const {
    // Line breaks are dropped from the transcript only, so the text looked for must not contain
    // one. This suits messages with the temporary directory's path, whose length varies.
    std::string flat;
    for (char c : mem->transcript)
      if (c != '\n') flat.push_back(c);
    return flat.find(text) != std::string::npos;
  }

  std::vector<std::string> steps;
  bool modelValid = true;
};

TEST_F(StartupTest, WithoutDefaultsAsksForTheMonitorAndWritesTheFile) {
  mem->type("m");   // monochrome
  mem->type("xx");  // the two hold prompts
  // E alone is refused because the pattern EXit needs at least its two capitals; EXI satisfies it,
  // and Y answers the question that follows.
  mem->type("E\nEXI\nY");
  const ProgramStop s = run();
  EXPECT_EQ(s.stopText, "EXIT");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(mem->pendingKeys(), 0u);

  EXPECT_TRUE(said(" PRESS \"C\" FOR COLOR MONITOR, ANY OTHER KEY FOR MONOCHROME:"));
  EXPECT_TRUE(said(" This program is designed to interpret well discharge test data  "));
  EXPECT_TRUE(said("   * Neuman (1975) part pen. unconfined anisotropic"));
  EXPECT_TRUE(
      said(" IF YOU WANT DATA FILES TO DEFAULT TO ANOTHER DRIVE,\n"
           " ENTER DRIVE LETTER (A-D), OTHERWISE, JUST PRESS <RETURN>"));
  EXPECT_TRUE(said(" For your convenience, we will now OPEN file KELDAR.VLD ..."));
  EXPECT_TRUE(said(" PRESS ANY KEY TO CONTINUE..."));
  EXPECT_TRUE(said(" COMMAND?E\n \"\aE         \" IS INVALID"));
  EXPECT_EQ(steps, (std::vector<std::string>{"data set", "model check", "drive", "open KELDAR.VLD",
                                             "directory"}));

  const auto bytes = defaultsBytes();
  ASSERT_EQ(bytes.size(), 25u);
  EXPECT_EQ(bytes[24], 0);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(con->screenColors, (std::array<Attr, 7>{0x07, 0x70, 0x07, 0x07, 0x07, 0x70, 0x70}));
  EXPECT_EQ(con->clearAttribute(), 0x07);
  // The patterns were derived, and the program works in command mode (there is no menu).
  EXPECT_EQ(rs->commandWords[19], FixedText<10>("EXit"));
  EXPECT_FALSE(rs->flags.menuMode);
}

TEST_F(StartupTest, AnInvalidBuiltInModelBecomesTheis) {
  modelValid = false;
  rs->dataSet.model.modelCode.assign("XX99");
  rs->dataSet.model.nParams = 4;
  // With no further keys the run ends at a later prompt, by which time the model has been checked
  // and the colours set.
  mem->type("c");
  run();
  EXPECT_EQ(rs->dataSet.model.modelCode, FixedText<4>("TH35"));
  EXPECT_EQ(rs->dataSet.model.nParams, 2);
  EXPECT_EQ(con->screenColors[0], 0x30);  // colour

  modelValid = true;
  rs->dataSet.model.modelCode.assign("NU75");
  mem->type("x");  // the defaults are there now
  run();
  EXPECT_EQ(rs->dataSet.model.modelCode, FixedText<4>("NU75"));
}

TEST_F(StartupTest, FoundDefaultsAreShownAndKept) {
  Defaults d;
  d.colorMonitor = true;
  d.screenType = 3;
  d.plotterType = 12;
  writeDefaults(d);
  mem->type("k");
  run();
  EXPECT_TRUE(
      saidWrapped(" Defaults found on main hard disk in " + defaultsPath().string() + " :"));
  EXPECT_TRUE(
      said(" :\n COLOR: Y SCREEN: 3 PLOTTER:12\n"
           " PRESS \"?\" TO IGNORE DEFAULTS, ANY OTHER KEY TO KEEP:"));
  EXPECT_FALSE(said("FOR COLOR MONITOR"));
  EXPECT_TRUE(rs->defaults.defaultsLoaded);
  EXPECT_EQ(rs->defaults.plotterType, 12);
  EXPECT_EQ(con->screenColors[0], 0x30);
}

TEST_F(StartupTest, QuestionMarkIgnoresTheDefaultsAndRewritesThem) {
  Defaults d;
  d.colorMonitor = true;
  d.screenType = 3;
  writeDefaults(d);
  // The question mark discards the defaults found, so the monitor question follows and takes the
  // m.
  mem->type("?m");
  run();
  EXPECT_TRUE(said("FOR COLOR MONITOR"));
  const auto bytes = defaultsBytes();
  ASSERT_EQ(bytes.size(), 25u);
  EXPECT_EQ(bytes[24], 0);  // monochrome now
  EXPECT_EQ(bytes[0], 3);   // the rest as it was read
  EXPECT_EQ(con->screenColors[0], 0x07);
}

TEST_F(StartupTest, ADamagedDefaultsFileIsAskedAgainAndReplaced) {
  std::filesystem::create_directories(defaultsPath().parent_path());
  // Three bytes cannot be a record, which has 25.
  std::ofstream(defaultsPath()) << "abc";
  mem->type("c");
  run();
  EXPECT_TRUE(said("FOR COLOR MONITOR"));
  const auto bytes = defaultsBytes();
  ASSERT_EQ(bytes.size(), 25u);
  EXPECT_EQ(bytes[24], 0xFF);
}

TEST_F(StartupTest, ADefaultsFileThatCannotBeWrittenIsReported) {
  // A plain file takes the name of the directory the defaults belong in, so the directory cannot
  // be created.
  std::ofstream(configHome / "veldo") << "not a directory";
  mem->type("c");
  run();
  EXPECT_TRUE(saidWrapped(" DEFAULTS FILE COULD NOT BE WRITTEN: " + defaultsPath().string()));
  EXPECT_TRUE(said(" For your convenience"));  // and the run goes on
}

// At the user's own keyboard the break key only sets the latch from INIT on: it neither
// ends the run nor asks anything.
TEST_F(StartupTest, InitLatchesTheBreakKeyAtTheUsersKeyboard) {
  struct AtTheKeyboard : MemoryBackend {
    bool interactive() const override { return true; }
  };
  auto b = std::make_unique<AtTheKeyboard>();
  // Taken before the pointer is moved: the console then owns the object, and this reference
  // remains the way to queue keys.
  AtTheKeyboard& keys = *b;
  Console console(std::move(b), std::make_unique<FileSystem>(FileSystem::mapEnvironment(
                                    {{"XDG_CONFIG_HOME", configHome.string()}})));
  RunState state(console);
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  keys.type("m");
  INIT(state);
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  const bool latches = now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
  // Raised only when a handler is installed, since the default action of SIGINT would end the
  // whole test process.
  if (latches) std::raise(SIGINT);
  const bool latched = Console::breakLatched();
  // The old handler is put back before the assertions, because a failing ASSERT returns at once
  // and would leave the latch installed for later tests.
  sigaction(SIGINT, &before, nullptr);
  ASSERT_TRUE(latches);
  EXPECT_TRUE(latched);
}

TEST(DefaultsRecord, LittleEndianTwentyFiveBytes) {
  Defaults d;
  d.screenType = 0x0102;
  d.plotterType = -2;
  d.screenParams = {1, 2, 3, 4, 5};
  // These five values start at byte 14, after two 2-byte types and five 2-byte screen parameters.
  // The third, 300 = 0x012C, is therefore at bytes 18 and 19 as 0x2C, 0x01.
  d.rasterParams = {-1, 0, 300, 0, 7};
  d.colorMonitor = true;
  const auto b = encodeDefaults(d);
  EXPECT_EQ(b[0], 0x02);
  EXPECT_EQ(b[1], 0x01);
  EXPECT_EQ(b[2], 0xFE);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(b[4], 1);
  EXPECT_EQ(b[14], 0xFF);
  EXPECT_EQ(b[18], 300 & 0xFF);
  EXPECT_EQ(b[19], 300 >> 8);
  EXPECT_EQ(b[24], 0xFF);
  Defaults back;
  ASSERT_TRUE(decodeDefaults(b.data(), b.size(), back));
  EXPECT_EQ(back.screenType, d.screenType);
  EXPECT_EQ(back.plotterType, -2);
  EXPECT_EQ(back.screenParams, d.screenParams);
  EXPECT_EQ(back.rasterParams, d.rasterParams);
  EXPECT_TRUE(back.colorMonitor);
  // One byte short of the record is refused.
  EXPECT_FALSE(decodeDefaults(b.data(), 24, back));
}

TEST_F(StartupTest, StartsInTheMenuUnlessToldToStartInCommandMode) {
  registerMenu(registry);
  TextGrid first;
  int waits = 0;
  mem->onWait = [&](const TextGrid& g) {
    if (++waits == 4) first = g;  // after the monitor key and the two hold prompts
  };
  mem->type("mxx");
  // Both moves rely on wrapping round: Left from the first title reaches the last, and Up from the
  // top line reaches the bottom one.
  mem->press(key::Left);  // EXIT
  mem->press(key::Up);    // its last line, EXIT (return to system)
  mem->type("\nY");
  const ProgramStop s = run();
  EXPECT_EQ(s.stopText, "EXIT");
  EXPECT_TRUE(rs->flags.menuMode);
  std::string bar;
  for (int c = 0; c < 12; ++c) bar.push_back(static_cast<char>(first.cells[0][c].ch));
  EXPECT_EQ(bar, " EDIT  INPUT");
  EXPECT_FALSE(said("COMMAND?\n"));  // no line was asked for

  // --command: the COMMAND? line at once, the menu there all the same (MENU).
  steps.clear();
  rs->startInCommandMode = true;
  // The first run has left a defaults file, so here m is just a key that keeps those defaults, not
  // the answer to the monitor question.
  mem->type("mxxEXIT\nY");
  EXPECT_EQ(run().stopText, "EXIT");
  EXPECT_FALSE(rs->flags.menuMode);
  EXPECT_TRUE(said(" COMMAND?EXIT"));
}

}  // namespace
}  // namespace veldo
