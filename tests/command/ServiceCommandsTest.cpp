#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "CommandFixture.h"
#include "command/ServiceCommands.h"
#include "console/Keys.h"

namespace veldo {
namespace {

namespace fs = std::filesystem;

// The service commands over an in-memory console whose file system sees only what the
// test gives it: a drive A in a temporary directory, the help file where the test puts it.
class ServiceTest : public test::CommandTest {
 protected:
  ServiceTest() {
    fs::create_directories(configHome / "a" / "DATA");
    fs::create_directories(configHome / "share");
    useEnvironment({});
  }

  // A fresh console and run state with these settings added to the test's own.
  void useEnvironment(std::map<std::string, std::string> extra) {
    std::map<std::string, std::string> env{{"XDG_CONFIG_HOME", configHome.string()},
                                           {"HOME", configHome.string()},
                                           {"VELDO_DRIVE_A", (configHome / "a").string()},
                                           {"VELDO_SHARE_DIR", (configHome / "share").string()},
                                           {"SHELL", "/bin/sh"},
                                           {"PATH", "/usr/bin:/bin"}};
    for (auto& [k, v] : extra) env[k] = v;
    rs.reset();
    auto m = std::make_unique<MemoryBackend>();
    mem = m.get();
    con = std::make_unique<Console>(std::move(m),
                                    std::make_unique<FileSystem>(FileSystem::mapEnvironment(env)));
    rs = std::make_unique<RunState>(*con);
    UNQ10(std::span<FixedText<10>>(rs->commandWords.data(), kCommandWordCount));
    rs->flags.menuMode = false;
  }
  void writeHelpFile(const std::string& text) {
    std::ofstream(configHome / "share" / "VELDO.HLP") << text;
  }
  void useTheProgramsHelpFile() {
    fs::copy_file(fs::path(VELDO_SOURCE_DIR) / "app" / "VELDO.HLP",
                  configHome / "share" / "VELDO.HLP", fs::copy_options::overwrite_existing);
  }
  // Runs code until it returns or the keys run out.
  template <class F>
  void run(F code) {
    try {
      code();
    } catch (const ProgramStop&) {
    }
  }
  void help(const std::string& topic) {
    run([&] { HELP(*rs, FixedText<10>(topic), rs->helpFileName); });
  }
  // Keeps every screen at a wait for a key that shows text.
  std::string screenWith(const std::string& text) {
    std::string found;
    for (const std::string& s : waits)
      if (s.find(text) != std::string::npos) found = s;
    return found;
  }
  void recordWaits() {
    mem->onWait = [this](const TextGrid& g) {
      std::string s;
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) s.push_back(static_cast<char>(g.cells[r][c].ch));
        s.push_back('\n');
      }
      waits.push_back(s);
    };
  }
  std::vector<std::string> waits;
};

// --- HELP ------------------------------------------------------------------------------

TEST_F(ServiceTest, HelpAloneListsTheVocabularyAndAsks) {
  writeHelpFile("EDIT------ edit\n    body\n");
  mem->type("\n");  // no topic
  help("");
  EXPECT_EQ(row(0, 0, 19), " VALID COMMANDS ARE");
  // Each slot is a blank and its 10 characters, with the abbreviation in capitals.
  EXPECT_EQ(row(1, 0, 55), " EDit       FOrward    INVert     SHOw       Open      ");
  EXPECT_EQ(row(10, 0, 12), " DIrectory  ");
  EXPECT_EQ(row(10, 12, 44), std::string(44, ' '));  // the four empty slots
  EXPECT_EQ(row(14, 0, 32), " ENTER COMMAND YOU NEED HELP ON:");
  EXPECT_EQ(findRow("NO HELP"), -1);
  EXPECT_EQ(findRow("LOOKING"), -1);
}

TEST_F(ServiceTest, HelpAloneTakesTheTopicTypedAsAnAbbreviation) {
  writeHelpFile("EDIT------ The EDIT command\n    its body\n");
  mem->type("ed\n");
  help("");
  EXPECT_EQ(row(0, 0, 28), " EDIT------ The EDIT command");
  EXPECT_EQ(row(1, 0, 13), "     its body");
}

TEST_F(ServiceTest, EveryCommandWordHasItsEntryInTheProgramsHelpFile) {
  useTheProgramsHelpFile();
  const CommandWords upper = makeCommandWords();
  for (int k = 0; k < kCommandWordCount; ++k) {
    const std::string word = upper[static_cast<std::size_t>(k)].trimmed();
    con->clearScreen();
    help(word);
    FixedText<10> topic(row(0).substr(1, 10));
    for (char& c : topic.c)
      if (c == '-') c = ' ';
    EXPECT_EQ(topic.trimmed(), word) << "no entry for " << word;
    EXPECT_EQ(row(1, 0, 5), "     ") << word;  // a body follows
    EXPECT_NE(row(1, 5, 1), " ") << word;
    EXPECT_NE(row(0, 0, 18), " NO HELP AVAILABLE") << word;
    EXPECT_EQ(mem->pendingKeys(), 0u);
  }
}

// A listed line is a blank and the file's line: 78 characters fill a screen row.
TEST(HelpFileTest, TheProgramsHelpFileFitsTheScreen) {
  std::ifstream in(fs::path(VELDO_SOURCE_DIR) / "app" / "VELDO.HLP");
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    EXPECT_LE(line.size(), 78u) << "line " << n << ": " << line;
    EXPECT_TRUE(line.empty() || line[0] != ' ' || line.compare(0, 4, "    ") == 0)
        << "line " << n << " is neither a topic nor a body line";
  }
  EXPECT_GT(n, 0);
}

TEST_F(ServiceTest, HelpShowsOneEntryAndPassesOverOthers) {
  writeHelpFile(
      " a line that begins with a blank is passed over\n"
      "EXI        an abbreviation as the topic\n"
      "    exit body\n"
      "SHOW------ the show entry\n"
      "    first\n"
      "\n"
      "    not part of it: an empty line ended the entry\n"
      "SHOW      a second entry of SHOW is never reached\n");
  help("EXIT");
  EXPECT_EQ(row(0, 0, 40), " EXI        an abbreviation as the topic");
  EXPECT_EQ(row(1, 0, 14), "     exit body");
  EXPECT_EQ(row(2), std::string(80, ' '));
  con->clearScreen();
  help("SHO");
  EXPECT_EQ(row(0, 0, 26), " SHOW------ the show entry");
  EXPECT_EQ(row(1, 0, 10), "     first");
  EXPECT_EQ(findRow("not part"), -1);
  EXPECT_EQ(findRow("second entry"), -1);
  EXPECT_EQ(findRow("LOOKING FOR HELP"), -1);  // the temporary message is gone
}

TEST_F(ServiceTest, NoHelpForAWordOutsideTheVocabularyOrTheFile) {
  writeHelpFile("EDIT------ edit\n    body\n");
  con->writeText(5, 0, "kept");
  help("xyz");
  // Not a command: the line, without a listing (the screen is not cleared).
  EXPECT_GE(findRow(" NO HELP AVAILABLE FOR \"XYZ       \"."), 0);
  EXPECT_EQ(row(5, 0, 4), "kept");
  // A command without an entry: looked for in the whole file, then the same line.
  help("FIX");
  EXPECT_GE(findRow(" NO HELP AVAILABLE FOR \"FIX       \"."), 0);
  EXPECT_EQ(findRow("LOOKING FOR HELP"), -1);
}

TEST_F(ServiceTest, HelpWithoutAHelpFileSaysSo) {
  help("EDIT");
  EXPECT_GE(findRow(" HELP FILE NOT AVAILABLE: VELDO.HLP       "), 0);
}

TEST_F(ServiceTest, TheHelpFileOfTheWorkingDirectoryComesFirst) {
  writeHelpFile("EDIT------ installed\n    body\n");
  const fs::path here = fs::current_path();
  const fs::path work = configHome / "work";
  fs::create_directories(work);
  std::ofstream(work / "VELDO.HLP") << "EDIT------ working directory\n    body\n";
  fs::current_path(work);
  help("EDIT");
  fs::current_path(here);
  EXPECT_EQ(row(0, 0, 29), " EDIT------ working directory");
}

TEST_F(ServiceTest, ALongEntryPagesLikeEveryListing) {
  std::string text = "SHOW------ long\n";
  for (int i = 1; i <= 30; ++i) text += "    line " + std::to_string(i) + "\n";
  writeHelpFile(text);
  recordWaits();
  help("SHOW");  // stops at the page prompt: no key
  const std::string page = screenWith("PRESS ANY KEY TO CONTINUE");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("     line 21"), std::string::npos);
  EXPECT_EQ(page.find("     line 22"), std::string::npos);
  mem->type("x");
  help("SHOW");
  EXPECT_GE(findRow("     line 30"), 0);
}

// --- SET DIRECTORY ---------------------------------------------------------------------

TEST_F(ServiceTest, SetDirectoryChangesTheDirectoryOfTheDefaultDrive) {
  rs->file.defaultDrive = 'A';
  recordWaits();
  mem->type("x\ndata\n");  // the path box, Enter at the drive dialog, the path
  run([&] { SETPTH(*rs); });
  EXPECT_FALSE(screenWith("CURRENT PATH: A:\\ ").empty());
  EXPECT_FALSE(screenWith("ENTER DEFAULT DRIVE NAME (A:)").empty());
  std::string dir;
  ASSERT_EQ(con->files().currentDirectory('A', dir), 0);
  EXPECT_EQ(dir, "DATA");
  // The box shows the new path; ".." is taken as it is, from the directory.
  waits.clear();
  mem->type("x\n..\n");
  run([&] { SETPTH(*rs); });
  EXPECT_FALSE(screenWith("CURRENT PATH: A:\\DATA").empty());
  ASSERT_EQ(con->files().currentDirectory('A', dir), 0);
  EXPECT_EQ(dir, "");
  EXPECT_EQ(mem->beeps(), 0);
}

TEST_F(ServiceTest, APathWithoutALeadingDotOrBackslashStartsAtTheRoot) {
  fs::create_directories(configHome / "a" / "DATA" / "DATA");
  rs->file.defaultDrive = 'A';
  mem->type("x\ndata\n");
  run([&] { SETPTH(*rs); });
  mem->type("x\ndata\n");  // from A:\DATA: \DATA again, not DATA\DATA
  run([&] { SETPTH(*rs); });
  std::string dir;
  con->files().currentDirectory('A', dir);
  EXPECT_EQ(dir, "DATA");
  mem->type("x\n.\\data\n");  // a leading "." keeps it relative
  run([&] { SETPTH(*rs); });
  con->files().currentDirectory('A', dir);
  EXPECT_EQ(dir, "DATA\\DATA");
  // F3 brings back the path shown, to be edited: here cut back to its first part.
  mem->type("x\n");
  mem->press(key::F3);
  for (int i = 0; i < 5; ++i) mem->press(key::Backspace);
  mem->type("\n");
  run([&] { SETPTH(*rs); });
  con->files().currentDirectory('A', dir);
  EXPECT_EQ(dir, "DATA");
  EXPECT_EQ(mem->pendingKeys(), 0u);
}

TEST_F(ServiceTest, SetDirectoryAnswersAMissingDirectoryAndAnUnmappedDrive) {
  rs->file.defaultDrive = 'A';
  recordWaits();
  mem->type("x\nnosuch\ny");  // the box, the drive, the path; a key for the error box
  run([&] { SETPTH(*rs); });
  EXPECT_FALSE(screenWith("DIRECTORY: A:\\nosuch NOT FOUND").empty());
  EXPECT_EQ(mem->beeps(), 1);
  // Drive Q chosen in the drive dialog is not mapped.
  waits.clear();
  mem->type("xq\nDATA\ny");
  run([&] { SETPTH(*rs); });
  EXPECT_EQ(rs->file.defaultDrive, 'Q');
  EXPECT_FALSE(screenWith("DRIVE Q IS INVALID").empty());
  std::string dir;
  con->files().currentDirectory('A', dir);
  EXPECT_EQ(dir, "");  // nothing changed
  // Drive Q as the default: already the path box says so.
  waits.clear();
  mem->type("y");
  run([&] { SETPTH(*rs); });
  EXPECT_FALSE(screenWith("DRIVE Q IS INVALID").empty());
}

TEST_F(ServiceTest, SetDirectoryWithAnEmptyAnswerOrEscChangesNothing) {
  rs->file.defaultDrive = 'A';
  mem->type("x\ndata\n");
  run([&] { SETPTH(*rs); });
  std::string dir;
  mem->type("x\n\n");  // Enter alone
  run([&] { SETPTH(*rs); });
  con->files().currentDirectory('A', dir);
  EXPECT_EQ(dir, "DATA");
  mem->type("x\n");
  mem->press(key::Esc);
  run([&] { SETPTH(*rs); });
  con->files().currentDirectory('A', dir);
  EXPECT_EQ(dir, "DATA");
  EXPECT_EQ(mem->pendingKeys(), 0u);
}

TEST_F(ServiceTest, SetChoosesBetweenDirectoryAndPlotter) {
  registerServiceCommands(registry);
  rs->file.defaultDrive = 'A';
  mem->type("SET DIRECTORY\nx\ndata\n");
  mem->type("SET PLOTTER\n");
  mem->type("SET XYZ\n");
  runLoop();
  std::string dir;
  con->files().currentDirectory('A', dir);
  EXPECT_EQ(dir, "DATA");
  EXPECT_GE(findRow(" SET PLOTTER IS NOT AVAILABLE YET"), 0);
  EXPECT_GE(findRow("XYZ       \" IS INVALID"), 0);
  // Once the plotter commands register their dialog, SET PLOTTER is it.
  stub("SET PLOTTER");
  mem->type("SE PLO\n");
  runLoop();
  EXPECT_EQ(ran, (std::vector<std::string>{"SET PLOTTER PLO"}));
}

// --- SHELL -----------------------------------------------------------------------------

TEST_F(ServiceTest, ShellRunsOneCommandALineUntilExit) {
  mem->type("echo MiXed case kept\n");
  mem->type("   exit\n");
  run([&] { runShell(*rs); });
  EXPECT_EQ(mem->pendingKeys(), 0u);  // exit (any case, after blanks) left the shell
  const std::string& t = mem->transcript;
  EXPECT_NE(t.find("Quenwold Limited DOS SHELL (Use \"EXIT\" to return to calling program)"),
            std::string::npos);
  EXPECT_NE(t.find("MiXed case kept"), std::string::npos);
  std::string dir;
  con->files().currentDirectory(0, dir);
  EXPECT_NE(t.find(std::string(1, con->files().currentDrive()) + ":\\" + dir + "=>"),
            std::string::npos);
}

TEST_F(ServiceTest, ShellSaysSoWhenTheInterpreterCannotBeStarted) {
  useEnvironment({{"SHELL", (configHome / "no-such-shell").string()}});
  mem->type("echo hello\nEXIT\n");
  run([&] { runShell(*rs); });
  EXPECT_NE(mem->transcript.find("execution of command.com failed."), std::string::npos);
  EXPECT_EQ(mem->transcript.find("\nhello\n"), std::string::npos);
  EXPECT_EQ(mem->pendingKeys(), 0u);
}

TEST_F(ServiceTest, ShellWithoutATerminalHasNoInteractiveInterpreter) {
  mem->type("dos\ntrue\nEXIT\n");
  run([&] { runShell(*rs); });
  EXPECT_NE(mem->transcript.find("AN INTERACTIVE SHELL NEEDS A TERMINAL"), std::string::npos);
  EXPECT_EQ(mem->transcript.find("execution of command.com failed."), std::string::npos);
  EXPECT_EQ(mem->pendingKeys(), 0u);
}

}  // namespace
}  // namespace veldo
