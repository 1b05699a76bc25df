#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandFixture.h"
#include "command/Menu.h"
#include "console/Keys.h"

namespace veldo {
namespace {

class MenuTest : public test::CommandTest {
 protected:
  MenuTest() {
    SEGMFS(rs->menu.def);
    rs->menuDataSetName.assign("OUDEKOR");
  }

  // Runs the menu once; false when the keys ran out before a line was chosen.
  bool runMenu() {
    try {
      MENUFS(*rs);
    } catch (const ProgramStop&) {
      return false;
    }
    return true;
  }
  // The command text the menu left, as the word reader will take it.
  std::string commandText() const {
    const CommandLine& L = rs->keyboard.line;
    return std::string(L.cmdLine.view().substr(0, static_cast<std::size_t>(L.cmdLineLen)));
  }
};

// Every line of the built-in menu, where it stands, and the command text it enters; lines
// with an operand in brackets are answered with "abc", which goes in upper case.
struct MenuCase {
  int category, line;
  const char* shown;
  const char* entered;
};

const std::vector<MenuCase> kAllLines{
    {1, 1, "EDIT DATA", "EDIT DATA"},
    {1, 2, "EDIT MODEL", "EDIT MODEL"},
    {1, 3, "EDIT DATA TYPE", "EDIT DATA TYPE"},
    {1, 4, "EDIT DATA PARAMETERS", "EDIT DATA PARAMETERS"},
    {1, 5, "EDIT DATA VALUES", "EDIT DATA VALUES"},
    {1, 6, "EDIT UNITS", "EDIT UNITS"},
    {1, 7, "CONVERT (units)", "CONVERT"},
    {1, 8, "MASK (data values)", "MASK"},
    {1, 9, "RENAME [new_data_set_name]", "RENAME ABC"},
    {2, 1, "READ (more data - same file)", "READ"},
    {2, 2, "READ [new ascii file name]", "READ ABC"},
    {2, 3, "READ PLATE (window parms)", "READ PLATE"},
    {2, 4, "GET [data set name]", "GET ABC"},
    {3, 1, "WRITE [ascii file name]", "WRITE ABC"},
    {3, 2, "WRITE PLATE (window parms)", "WRITE PLATE"},
    {3, 3, "SAVE (new binary image)", "SAVE"},
    {3, 4, "REPLACE (old binary image)", "REPLACE"},
    {3, 5, "PRINT (results)", "PRINT"},
    {4, 1, "SHOW (short list)", "SHOW"},
    {4, 2, "SHOW DATA", "SHOW DATA"},
    {4, 3, "SHOW MODEL", "SHOW MODEL"},
    {4, 4, "SHOW FILE", "SHOW FILE"},
    {4, 5, "SHOW EQUIVALENCE (information)", "SHOW EQUIVALENCE"},
    {4, 6, "SHOW RESOLUTION (matrix)", "SHOW RESOLUTION"},
    {5, 1, "VIEW (screen graphics)", "VIEW"},
    {5, 2, "VIEW PLATE (output)", "VIEW PLATE"},
    {5, 3, "PLOT (hardcopy graphics)", "PLOT"},
    {5, 4, "PLOT PLATE (output)", "PLOT PLATE"},
    {5, 5, "ASSIGN AXES", "ASSIGN AXES"},
    {6, 1, "SUBMIT (data and model to batch)", "SUBMIT"},
    {6, 2, "SUBMIT (with) EQUIVALENCE", "SUBMIT  EQUIVALENCE"},
    {6, 3, "BATCH (start batch process)", "BATCH"},
    {7, 1, "FORWARD (calculation)", "FORWARD"},
    {7, 2, "INVERT [max no. of iterations]", "INVERT ABC"},
    {7, 3, "INTERPRET (interactive graphics)", "INTERPRET"},
    {7, 4, "FIX (model parameters)", "FIX"},
    {7, 5, "ANALYZE EQUIVALENCE", "ANALYZE EQUIVALENCE"},
    {8, 1, "NEXT (data set)", "NEXT"},
    {8, 2, "NEXT (data set) IS", "NEXT  IS"},
    {8, 3, "NEXT FILE", "NEXT FILE"},
    {8, 4, "NEXT FILE IS [file name]", "NEXT FILE IS ABC"},
    {8, 5, "OPEN (binary file name)", "OPEN"},
    {8, 6, "CLOSE (binary file)", "CLOSE"},
    {8, 7, "PURGE (dataset from binary file)", "PURGE"},
    {9, 1, "COMMAND (revert to command mode)", "COMMAND"},
    {9, 2, "SET (new) DIRECTORY", "SET  DIRECTORY"},
    {9, 3, "SET (new) PLOTTER", "SET  PLOTTER"},
    {9, 4, "SHELL (dos command shell)", "SHELL"},
    {9, 5, "EXIT (return to system)", "EXIT"},
};

TEST_F(MenuTest, EveryLineShowsItsTextAndEntersItsCommand) {
  std::vector<int> linesPerCategory(10, 0);
  for (const MenuCase& c : kAllLines) {
    rs->menu.category = c.category;
    rs->menu.line = c.line;
    mem->press(key::Enter);
    if (std::string(c.shown).find('[') != std::string::npos) mem->type("abc\n");
    std::string shownThen;
    mem->onWait = [&](const TextGrid& g) {
      if (!shownThen.empty()) return;
      for (int col = 0; col < kCols; ++col)
        shownThen.push_back(static_cast<char>(g.cells[c.line + 4][col].ch));
    };
    ASSERT_TRUE(runMenu()) << c.shown;
    const std::string at = shownThen.substr(static_cast<std::size_t>(rs->menu.menuBoxLeft),
                                            std::string(c.shown).size());
    EXPECT_EQ(at, c.shown) << "category " << c.category << " line " << c.line;
    EXPECT_EQ(commandText(), c.entered) << c.shown;
    EXPECT_EQ(rs->keyboard.line.cmdWordPos, 1);
    EXPECT_EQ(rs->keyboard.line.cmdStmtEnd, 0);
    EXPECT_EQ(con->lastKey, 0);
    linesPerCategory[static_cast<std::size_t>(c.category)]++;
    mem->onWait = nullptr;
  }
  // No line of the menu is missing from the table.
  for (int g = 1; g <= 9; ++g) {
    rs->menu.category = g;
    rs->menu.line = 3;  // no operand to ask for on any third line
    mem->press(key::Enter);
    ASSERT_TRUE(runMenu()) << g;
    EXPECT_EQ(rs->menu.menuLineCount, linesPerCategory[static_cast<std::size_t>(g)]) << g;
  }
}

TEST_F(MenuTest, OpensOnEditDataWithTheBarAndTheBoxes) {
  TextGrid seen;
  mem->onWait = [&](const TextGrid& g) { seen = g; };
  mem->press(key::Esc);  // an unused key: only a beep
  EXPECT_FALSE(runMenu());
  EXPECT_EQ(mem->beeps(), 1);
  auto text = [&](int r, int c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(seen.cells[r][c + i].ch));
    return s;
  };
  EXPECT_EQ(text(0, 0, 80),
            " EDIT  INPUT  OUTPUT  SHOW  GRAPHICS  BATCH  CALCULATE  BINARY FILE  EXIT" +
                std::string(7, ' '));
  // EDIT highlighted on the bar (without its blank), the rest of the bar in entry 2.
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(seen.cells[0][c].attr, con->color(1)) << c;
  EXPECT_EQ(seen.cells[0][5].attr, con->color(2));
  EXPECT_EQ(seen.cells[0][60].attr, con->color(2));
  // The longest line of EDIT has 26 characters: the lines start at column 39 - 13.
  EXPECT_EQ(text(2, 26, 25), "OPTIONS FOR CATEGORY EDIT");
  EXPECT_EQ(text(5, 26, 9), "EDIT DATA");
  EXPECT_EQ(seen.cells[5][26].attr, con->color(1));  // highlighted
  EXPECT_EQ(seen.cells[6][26].attr, con->color(2));  // the next line is not
  EXPECT_EQ(seen.cells[4][24].ch, 201);              // the box frame, rows 4..14
  EXPECT_EQ(seen.cells[14][24 + 26 + 3].ch, 188);
  EXPECT_EQ(text(18, 10, 44), "If you were in command mode, you would enter");
  EXPECT_EQ(text(20, 10, 18), "COMMAND: EDIT DATA");
  EXPECT_EQ(text(22, 17, 44), "Use right and left arrows to select category");
  EXPECT_EQ(text(23, 17, 45), "Then use up and down arrows to select command");
  EXPECT_EQ(text(24, 20, 39), "Then use <return> to complete selection");
  EXPECT_EQ(seen.cells[22][15].attr, con->color(6));
  EXPECT_EQ(text(22, 2, 9), "DATA SET:");
  EXPECT_EQ(text(23, 2, 8), "OUDEKOR ");
  EXPECT_EQ(seen.cells[21][0].ch, 201);
  EXPECT_EQ(seen.cells[22][1].attr, con->color(3));
  EXPECT_EQ(text(23, 67, 10), "BYTES FREE");
  EXPECT_EQ(seen.cells[21][64].ch, 201);
  EXPECT_EQ(seen.cells[24][79].ch, 188);
  EXPECT_EQ(seen.cursorRow, 25);  // off the screen while the menu waits
}

TEST_F(MenuTest, NoDataSetBoxWhileTheNameIsBlank) {
  rs->menuDataSetName.fill(' ');
  TextGrid seen;
  mem->onWait = [&](const TextGrid& g) { seen = g; };
  mem->press(key::Esc);
  runMenu();
  EXPECT_EQ(seen.cells[21][0].ch, ' ');
  EXPECT_EQ(seen.cells[22][2].ch, ' ');
  EXPECT_EQ(seen.cells[21][64].ch, 201);  // BYTES FREE stays
}

TEST_F(MenuTest, CategoriesWrapBothWaysAndStartOnTheirFirstLine) {
  // Left from EDIT: EXIT, line 1.
  mem->press(key::Down);
  mem->press(key::Left);
  mem->press(key::Enter);
  ASSERT_TRUE(runMenu());
  EXPECT_EQ(commandText(), "COMMAND");
  EXPECT_EQ(rs->menu.category, 9);
  // Right from EXIT: EDIT, line 1.
  mem->press(key::Down);
  mem->press(key::Right);
  mem->press(key::Enter);
  ASSERT_TRUE(runMenu());
  EXPECT_EQ(commandText(), "EDIT DATA");
  EXPECT_EQ(rs->menu.category, 1);
}

TEST_F(MenuTest, RepeatedArrowsMoveByTheirCountAndStopAtTheOtherEnd) {
  struct Case {
    int from;
    int scan;
    int waiting;  // keys of the same kind already in the buffer
    int to;
  };
  for (const Case& c : {Case{1, key::scan::Right, 2, 4}, Case{2, key::scan::Left, 2, 9},
                        Case{7, key::scan::Right, 2, 1}, Case{5, key::scan::Left, 3, 1}}) {
    rs->menu.category = c.from;
    rs->menu.line = 1;
    const key::Code k = key::make(c.scan, 0);
    mem->press(k);
    for (int i = 0; i < c.waiting; ++i) mem->pressAhead(k);
    // the waiting keys are taken first by the queue; the menu counts them as repeats
    mem->press(key::Enter);
    ASSERT_TRUE(runMenu());
    EXPECT_EQ(rs->menu.category, c.to) << c.from << " " << c.scan << " " << c.waiting;
  }
}

TEST_F(MenuTest, UpAndDownWrapWithinTheCategory) {
  mem->press(key::Up);  // from the first line to the last
  mem->press(key::Enter);
  mem->type("\n");  // RENAME asks for the name: none
  ASSERT_TRUE(runMenu());
  EXPECT_EQ(commandText(), "RENAME");
  rs->menu.line = 9;
  mem->press(key::Down);  // from the last line to the first
  mem->press(key::Enter);
  ASSERT_TRUE(runMenu());
  EXPECT_EQ(commandText(), "EDIT DATA");
}

TEST_F(MenuTest, SubmitWithEquivalenceShowsTwoBlanks) {
  rs->menu.category = 6;
  rs->menu.line = 2;
  TextGrid seen;
  mem->onWait = [&](const TextGrid& g) { seen = g; };
  mem->press(key::Esc);
  runMenu();
  std::string s;
  for (int c = 10; c < 38; ++c) s.push_back(static_cast<char>(seen.cells[20][c].ch));
  EXPECT_EQ(s, "COMMAND: SUBMIT  EQUIVALENCE");
}

TEST_F(MenuTest, GetAsksForTheDataSetName) {
  rs->menu.category = 2;
  rs->menu.line = 4;
  TextGrid asked;
  mem->onWait = [&](const TextGrid& g) {
    if (asked.cells[19][10].ch != 'o') asked = g;  // the first wait at the operand prompt
  };
  mem->press(key::Enter);
  mem->type("well1\n");
  ASSERT_TRUE(runMenu());
  EXPECT_EQ(commandText(), "GET WELL1");
  auto text = [&](int r, int c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(asked.cells[r][c + i].ch));
    return s;
  };
  EXPECT_EQ(text(18, 10, 40), "To complete command line, please enter  ");
  EXPECT_EQ(text(19, 10, 23), "or just press <return>:");
  EXPECT_EQ(text(18, 50, 13), "DATA SET NAME");
  EXPECT_EQ(asked.cells[18][50].attr, con->color(2));
  // "[" is at position 5 of the command text: the rest of row 20 from column 23 is clear.
  EXPECT_EQ(text(20, 10, 69), "COMMAND: GET " + std::string(56, ' '));
  EXPECT_EQ(asked.cursorCol, 24);
  EXPECT_EQ(con->grid().cells[0][0].ch, ' ');  // the screen is clear on return

  // Enter alone: GET without a name (GET then asks for it itself).
  mem->press(key::Enter);
  mem->type("\n");
  ASSERT_TRUE(runMenu());
  EXPECT_EQ(commandText(), "GET");
  // Esc at the prompt counts as no answer, never as a character of the name.
  mem->press(key::Enter);
  mem->press(key::Esc);
  mem->type("\n");
  ASSERT_TRUE(runMenu());
  EXPECT_EQ(commandText(), "GET");
}

TEST_F(MenuTest, InvertTakesTheNumberTyped) {
  rs->menu.category = 7;
  rs->menu.line = 2;
  mem->press(key::Enter);
  mem->type("5\n");
  ASSERT_TRUE(runMenu());
  EXPECT_EQ(commandText(), "INVERT 5");
}

TEST_F(MenuTest, TheLoopTakesTheChoiceAsTypedAndReopensOnIt) {
  registerMenu(registry);
  rs->flags.menuMode = true;
  stub("SHOW");
  // SHOW, its second line; then the menu again: Enter on what it shows.
  for (int i = 0; i < 3; ++i) mem->press(key::Right);
  mem->press(key::Down);
  mem->press(key::Enter);
  TextGrid second;
  int waits = 0;
  mem->onWait = [&](const TextGrid& g) {
    if (++waits == 6) second = g;  // the first wait of the second menu
  };
  mem->press(key::Enter);
  runLoop();
  EXPECT_EQ(ran, (std::vector<std::string>{"SHOW DATA", "SHOW DATA"}));
  std::string title;
  for (int c = 0; c < 80; ++c) title.push_back(static_cast<char>(second.cells[2][c].ch));
  EXPECT_NE(title.find("OPTIONS FOR CATEGORY SHOW"), std::string::npos);
  const auto prompt = mem->transcript.find("COMMAND?");
  ASSERT_NE(prompt, std::string::npos);
  EXPECT_NE(mem->transcript.find("SHOW DATA", prompt), std::string::npos);  // echoed as typed
}

TEST_F(MenuTest, ALineWhoseCommandIsNotThereYetSaysSoBeforeTheMenuComesBack) {
  registerMenu(registry);
  rs->flags.menuMode = true;
  rs->menu.category = 7;
  rs->menu.line = 4;  // FIX, no handler in this registry
  mem->press(key::Enter);
  TextGrid paused;
  mem->onWait = [&](const TextGrid& g) { paused = g; };
  runLoop();  // waits at the pause, then the keys run out
  std::string all;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) all.push_back(static_cast<char>(paused.cells[r][c].ch));
  EXPECT_NE(all.find(" FIX IS NOT AVAILABLE YET"), std::string::npos);
  EXPECT_NE(all.find(" PRESS ANY KEY TO CONTINUE..."), std::string::npos);
}

TEST_F(MenuTest, OutputStaysUntilAKeyUnlessTheCommandEndedWithEsc) {
  registerMenu(registry);
  rs->flags.menuMode = true;
  rs->menu.category = 4;  // SHOW
  int lastKeyOfShow = 0;
  registry.add("SHOW", [&](RunState& r) {
    r.console.writeLine(" A LISTING");
    r.console.lastKey = lastKeyOfShow;
    r.flags.pauseBeforeMenu = r.flags.menuMode;
    return LoopEntry::Top;
  });
  for (int endKey : {0, key::scan::Esc}) {
    lastKeyOfShow = endKey;
    rs->flags.pauseBeforeMenu = false;
    mem->transcript.clear();
    mem->press(key::Enter);
    runLoop();  // the keys run out at the pause, or in the menu drawn again
    const bool paused = mem->transcript.find("PRESS ANY KEY TO CONTINUE") != std::string::npos;
    EXPECT_EQ(paused, endKey == 0) << endKey;
    EXPECT_NE(mem->transcript.find(" A LISTING"), std::string::npos);
  }
}

// A definition other than the built-in one: titles that do not fit are cut, a short item
// ends the list, and a title's underscore is a blank.
TEST(MenuDefinitionTest, ParsesCategoriesTitlesAndItems) {
  MenuDefinition def;
  def.menuText.assign("ONE_A GET_[name];SHOW: DATA, MODEL;ab;VIEW_(x)! TWO EXIT_(leave)");
  SEGMFS(def);
  EXPECT_EQ(def.menuGroupCount, 2);
  EXPECT_EQ(def.menuGroupStart[0], 1);
  EXPECT_EQ(def.menuTitleLen[0], 6);
  EXPECT_EQ(def.menuText.view().substr(0, 6), "ONE A ");
  EXPECT_EQ(def.menuItemLen[0][0], 10);  // GET_[name]
  EXPECT_EQ(def.menuItemLen[1][0], 17);  // SHOW: DATA, MODEL
  EXPECT_EQ(def.menuItemLen[2][0], 0);   // "ab" ends the list, VIEW is never reached
  EXPECT_EQ(def.menuGroupStart[1], 49);
  EXPECT_EQ(def.menuTitleLen[1], 4);
  EXPECT_EQ(def.menuItemLen[0][1], 12);
  EXPECT_EQ(def.menuTitleTotal, 6 + 1 + 4 + 1);
}

}  // namespace
}  // namespace veldo
