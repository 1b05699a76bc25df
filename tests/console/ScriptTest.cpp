// The headless console: key notation, transcript, screen dumps, the end of the script.

#include <gtest/gtest.h>

#include <sstream>

#include "console/FileSystem.h"
#include "console/KeyNames.h"
#include "console/ScriptBackend.h"

namespace veldo {
namespace {

// Runs a Console on ScriptBackend, which supplies keys from a written script and records the
// screen output as text in a stream. parseKeys turns the notation into key codes or throws
// ScriptError, and the ScriptRun fixture joins those keys, two string streams and an empty set of
// settings into a console. A transcript line is settled when output moves to another row, so the
// tests read the stream after a wait or after the console has been destroyed.
TEST(ScriptKeys, Notation) {
  // Two opening braces give one "{", and a closing brace outside a name is itself a key. CR LF
  // counts as a single Enter.
  const auto keys = ScriptBackend::parseKeys("ab\n{Esc}{F3}{up}{Ctrl-K}{Alt-W}{{}{PgDn}\r\n{Tab}");
  const std::vector<key::Code> expected = {
      keyForChar('a'), keyForChar('b'), key::Enter,    key::Esc,        key::F3,
      key::Up,         key::ctrl('K'),  key::alt('W'), keyForChar('{'), keyForChar('}'),
      key::PgDn,       key::Enter,      key::Tab};
  EXPECT_EQ(keys, expected);
}

TEST(ScriptKeys, ErrorsNameTheProblem) {
  try {
    ScriptBackend::parseKeys("ok\n{F3}{Banana}");
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("{Banana}"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
  EXPECT_THROW(ScriptBackend::parseKeys("{Esc"), ScriptError);
  // A name must be closed on the line where it was opened.
  EXPECT_THROW(ScriptBackend::parseKeys("{Esc\n}"), ScriptError);
  EXPECT_THROW(ScriptBackend::readFile("/nonexistent/veldo.keys"), ScriptError);
}

class ScriptRun : public ::testing::Test {
 protected:
  Console& start(std::string_view script, bool screens = false) {
    con = std::make_unique<Console>(
        std::make_unique<ScriptBackend>(ScriptBackend::parseKeys(script), out, err,
                                        ScriptBackend::Options{screens}),
        std::make_unique<FileSystem>(FileSystem::mapEnvironment({})));
    return *con;
  }
  std::ostringstream out, err;
  // Declared after the streams and therefore destroyed before them, so the backend's references to
  // them stay valid for its whole life.
  std::unique_ptr<Console> con;
};

TEST_F(ScriptRun, TranscriptAndRunningOut) {
  Console& c = start("y");
  c.writeLine(" COMMAND?");
  c.write(" \"\aE         \" IS INVALID   ");
  c.writeText(10, 5, "AT 10");
  EXPECT_EQ(c.waitKey(), keyForChar('y'));
  try {
    c.waitKey();
    FAIL();
  } catch (const ProgramStop& s) {
    EXPECT_EQ(s.status, 3);
  }
  // Blanks at the end of a line are dropped, while those inside the quotes and the bell character
  // stay.
  EXPECT_EQ(out.str(), " COMMAND?\n \"\aE         \" IS INVALID\nAT 10\n");
  EXPECT_NE(err.str().find("ran out of keys"), std::string::npos);
}

TEST_F(ScriptRun, TranscriptLinesFollowTheRows) {
  Console& c = start("");
  c.write(" PRESS \"C\" FOR COLOR: ");
  c.clearScreen();
  c.writeLine(" BANNER");  // row 0 again: a new line
  c.write(" COMMAND?EXX");
  c.write("\b \b\b \bI");  // the editor's backspaces change the line in place
  c.writeLine("");
  c.write(" PRESS ANY KEY");
  c.writeText(2, 0, std::string(40, ' '));  // blanked: leaves no line
  c.writeText(2, 0, " NEXT");
  // The console is gone before the stream is read, so the last line must be complete by then.
  con.reset();
  EXPECT_EQ(out.str(), " PRESS \"C\" FOR COLOR:\n BANNER\n COMMAND?EI\n PRESS ANY KEY\n NEXT\n");
}

TEST_F(ScriptRun, ScreensAreDumpedAtEveryWait) {
  Console& c = start("{Enter}", true);
  c.setCursor(0, 0);
  c.writeText(3, 2, "HELLO");
  c.drawFrame(0, 5, 3, 7);
  c.waitKey();
  const std::string s = out.str();
  // HELLO starts at column 2 of row 3 and is 5 long, so the cursor is at 3,7; drawing the frame
  // does not move it.
  EXPECT_NE(s.find("HELLO\n+--- screen 1, cursor 3,7 ---\n"), std::string::npos) << s;
  // 2 blanks, 5 letters and 73 blanks fill the 80 columns between the bars.
  EXPECT_NE(s.find("\n|  HELLO" + std::string(73, ' ') + "|\n"), std::string::npos);
  EXPECT_NE(s.find("\n|\u2554\u2550\u2550\u2557" + std::string(76, ' ') + "|\n"),
            std::string::npos);
  EXPECT_NE(s.find("\n+" + std::string(80, '-') + "+\n"), std::string::npos);
}

TEST_F(ScriptRun, CtrlKStopsAComputationButTypedKeysWaitForTheirPrompt) {
  Console& c = start("SHOW\n{Ctrl-K}N");
  c.LKILL(1);
  // The next key is S, not Ctrl-K, so no number of polls stops the program or uses up the typed
  // command.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(c.LKILL(0));
  for (char ch : std::string("SHOW\n")) EXPECT_EQ(c.waitKey(), keyForChar(ch));
  EXPECT_EQ(c.keyNoWait(), 0);  // keys are typed at prompts, not taken by polling
  // With SHOW and Enter read, Ctrl-K is next in line. The poll takes it, which leaves N for the
  // following wait.
  EXPECT_TRUE(c.LKILL(0));
  c.LKILL(-1);
  EXPECT_EQ(c.waitKey(), keyForChar('N'));
}

}  // namespace
}  // namespace veldo
