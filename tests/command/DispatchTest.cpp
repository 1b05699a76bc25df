/*
 * Runs the command loop on typed keys and judges it by the screen, the transcript, the list of
 * handlers that ran and the way the run stopped. Each test registers the handlers it needs, queues
 * whole command lines together with the answers to any prompts, and calls runLoop, which returns
 * once the keys run out or the program ends. Since screen, flags and registry live on between runs
 * of one test, a second run starts from what the first left behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CommandFixture.h"

namespace veldo {
namespace {

class DispatchTest : public test::CommandTest {
 protected:
  // The line written for an invalid word: blank, '"', bell (not a cell), the word, '"'.
  static std::string invalidLine(const std::string& word) {
    // The word is padded to 10 characters, so the line is 24 long whatever the word: 2 before it,
    // 10 for it and 12 after it.
    return " \"" + FixedText<10>(word).str() + "\" IS INVALID";
  }
};

TEST_F(DispatchTest, WordsThatAreNoCommandAreInvalid) {
  // Some of these are too short to be unique, EXITS is too long, and NO, DATA, IS and EQUIVALENC
  // are in the vocabulary without being commands.
  for (const char* w : {"E", "N", "NO", "EXITS", "DATA", "IS", "EQUIVALENC", "TR"}) {
    mem->type(std::string(w) + "\n");
    const int beepsBefore = mem->beeps();
    // Status 3 is what a run ends with when it wants a key and none is left.
    EXPECT_EQ(runLoop().status, 3);
    const int r = findRow(invalidLine(w));
    ASSERT_GE(r, 0) << w;
    EXPECT_EQ(row(r, 0, 24), invalidLine(w)) << w;  // from column 0, the word at column 2
    EXPECT_EQ(mem->beeps(), beepsBefore + 1) << w;  // the bell
    con->clearScreen();
  }
}

TEST_F(DispatchTest, TheLineFollowsThePrompt) {
  con->setCursor(5, 0);
  mem->type("E\n");
  runLoop();
  // From a cursor on row 5 the prompt lands on row 6, the message on row 7 and the next prompt on
  // row 9.
  EXPECT_EQ(row(6, 0, 10), " COMMAND?E");
  EXPECT_EQ(row(7), invalidLine("E") + std::string(80 - 24, ' '));
  EXPECT_EQ(row(9, 0, 9), " COMMAND?");
}

TEST_F(DispatchTest, ExiIsExitAndNoGoesOn) {
  // N answers the first question without an Enter. If it did not lead back to the prompt, the keys
  // of the second exit would still be pending at the end.
  mem->type("EXI\nN");
  mem->type("ex\ny");
  const ProgramStop s = runLoop();
  EXPECT_EQ(s.stopText, "EXIT");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(mem->pendingKeys(), 0u);
}

TEST_F(DispatchTest, ExitAsksInItsWindow) {
  // No answer is queued, so the run stops inside the window and leaves it on the screen to be
  // read.
  mem->type("EXIT\n");
  runLoop();  // stops waiting for the answer
  // "EXIT TO SYSTEM -- ARE YOU SURE?" (31 characters): columns 22..56, text at row 12.
  EXPECT_EQ(row(12, 24, 31), "EXIT TO SYSTEM -- ARE YOU SURE?");
  EXPECT_EQ(row(14, 33, 12), "PRESS Y OR N");
  EXPECT_EQ(con->grid().cells[10][22].ch, 201);
}

TEST_F(DispatchTest, CtrlCAtThePromptEndsTheRunAfterYes) {
  mem->type("SH");
  // Pressed in the middle of a word, before any Enter. The stop text differs from that of EXIT,
  // while the status is 0 for both.
  mem->press(key::ctrl('C'));
  mem->type("y");
  const ProgramStop s = runLoop();
  EXPECT_EQ(s.stopText, "CONTROL-C EXIT");
  EXPECT_EQ(s.status, 0);
}

// The message gives the full command name, not the typed one: PLOT is reported as PLOTTER and
// TRANS as TRANSFER.
TEST_F(DispatchTest, CommandsWithoutHandlerSaySo) {
  mem->type("SHOW DATA\nPLOT\nTRANS\n");
  runLoop();
  EXPECT_GE(findRow(" SHOW IS NOT AVAILABLE YET"), 0);
  EXPECT_GE(findRow(" PLOTTER IS NOT AVAILABLE YET"), 0);
  EXPECT_GE(findRow(" TRANSFER IS NOT AVAILABLE YET"), 0);
}

TEST_F(DispatchTest, StatementsRunInTurn) {
  stub("FORWARD");
  stub("SHOW");
  stub("HELP");
  mem->type("FORWARD THEN SHOW DATA\nSHOW;H\nsho,da\nsh d\n");
  runLoop();
  // Stubs note the full command word but the operand as it was read, so sho,da gives SHOW DA. The
  // last line adds nothing, because SH fits both SHOW and SHELL.
  EXPECT_EQ(ran, (std::vector<std::string>{"FORWARD", "SHOW DATA", "SHOW", "HELP", "SHOW DA"}));
  EXPECT_GE(findRow(invalidLine("SH")), 0);
  // The second statement of a line stands after its own prompt, as if typed.
  EXPECT_GE(findRow(" COMMAND?  SHOW DATA"), 0);
  EXPECT_GE(findRow(" COMMAND? H"), 0);
}

TEST_F(DispatchTest, OperandCheckOfTheCommandsAfterSubmit) {
  stub("SAVE");
  stub("FORWARD");
  stub("GET");
  stub("FIX");
  mem->type(
      "SAVE XYZ\nSAVE YES\nSAVE NOW\nSAVE A.B\nFORWARD LIMITS\nFORWARD LIMIT\nGET XYZ\nFIX   Q\n");
  runLoop();
  // A bad operand does not keep the handler from running: all eight lines are noted, although XYZ,
  // LIMIT and Q are reported. A.B goes to the file name, so that SAVE shows no operand.
  EXPECT_EQ(ran, (std::vector<std::string>{"SAVE XYZ", "SAVE YES", "SAVE NOW", "SAVE",
                                           "FORWARD LIMITS", "FORWARD LIMIT", "GET XYZ", "FIX Q"}));
  EXPECT_GE(findRow(invalidLine("XYZ")), 0);
  EXPECT_GE(findRow(invalidLine("LIMIT")), 0);
  EXPECT_GE(findRow(invalidLine("Q")), 0);
  EXPECT_LT(findRow(invalidLine("YES")), 0);
  EXPECT_LT(findRow(invalidLine("LIMITS")), 0);
  // GET comes before the check: its operand is its own business, reported once at most.
  int xyz = 0;
  for (int r = 0; r < kRows; ++r) xyz += row(r).find(invalidLine("XYZ")) != std::string::npos;
  EXPECT_EQ(xyz, 1);
}

TEST_F(DispatchTest, ResultsInvalidEntryClearsTheResultFlags) {
  registry.add("EDIT", [](RunState&) { return LoopEntry::ResultsInvalid; });
  registry.add("FIX", [](RunState& r) {
    r.flags.modelComputed = r.flags.resolutionValid = r.flags.equivalenceValid = true;
    return LoopEntry::Top;
  });
  bool seen = true;
  registry.add("SHOW", [&seen](RunState& r) {
    seen = r.flags.modelComputed || r.flags.resolutionValid || r.flags.equivalenceValid;
    return LoopEntry::Top;
  });
  mem->type("FIX\nSHOW\n");
  runLoop();
  EXPECT_TRUE(seen);
  // FIX sets the flags again, so only the entry returned by EDIT can clear them before SHOW looks.
  // As seen was true until now, false also proves that SHOW ran.
  mem->type("FIX\nEDIT DATA\nSHOW\n");
  runLoop();
  EXPECT_FALSE(seen);
}

TEST_F(DispatchTest, AFailingCommandIsReportedAndTheLoopGoesOn) {
  registry.add("GET", [](RunState&) -> LoopEntry { throw std::runtime_error("disk on fire"); });
  stub("SHOW");
  mem->type("GET\nSHOW\n");
  runLoop();
  EXPECT_GE(findRow(" COMMAND FAILED: disk on fire"), 0);
  EXPECT_EQ(ran, std::vector<std::string>{"SHOW"});
}

TEST_F(DispatchTest, PauseBeforeTheMenuHoldsTheOutputUnlessEscWasPressed) {
  registry.add("SHOW", [](RunState& r) {
    r.flags.pauseBeforeMenu = true;
    return LoopEntry::Top;
  });
  mem->type("SHOW\n");
  // Without the hold this key would become the first letter of the next command.
  mem->type("x");  // the key of the hold prompt
  mem->type("SHOW\n");
  runLoop();
  EXPECT_EQ(mem->pendingKeys(), 0u);
  EXPECT_NE(mem->transcript.find(" PRESS ANY KEY TO CONTINUE..."), std::string::npos);

  registry.add("GET", [](RunState& r) {
    r.flags.pauseBeforeMenu = true;
    r.console.lastKey = key::scan::Esc;
    return LoopEntry::Top;
  });
  mem->transcript.clear();
  // The first run ended with a hold still wanted by the second SHOW, so its flag may be set, and
  // its prompt would be found in the old transcript. Both are reset so that only GET is judged.
  rs->flags.pauseBeforeMenu = false;
  mem->type("GET\n");
  runLoop();
  EXPECT_EQ(mem->transcript.find("PRESS ANY KEY"), std::string::npos);
}

TEST_F(DispatchTest, CommandAndMenuSwitchTheMode) {
  rs->flags.menuMode = true;
  mem->type("COM\n");
  // If the box did not take this key, the next command would read XME.
  mem->type("x");  // the message box waits for a key
  mem->type("ME\n");
  runLoop();
  EXPECT_FALSE(rs->flags.menuMode);  // no menu in this program yet: MENU says so
  EXPECT_GE(findRow(" MENU MODE IS NOT AVAILABLE YET"), 0);
  int menuRuns = 0;
  registry.menu = [&menuRuns](RunState& r) {
    ++menuRuns;
    r.flags.menuMode = false;  // leaves an empty command line
  };
  // The extra Enter must not start the menu a second time, so menuRuns stays at 1.
  mem->type("MENU\n\n");
  runLoop();
  EXPECT_TRUE(rs->flags.menuMode == false);
  EXPECT_EQ(menuRuns, 1);
}

}  // namespace
}  // namespace veldo
