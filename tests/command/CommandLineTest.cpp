/*
 * Checks how a typed line becomes a command word, an operand, a file name and further numbers.
 * Keys are queued on the in-memory console, COMEIN takes one statement from them and leaves its
 * parts in the run state, and JNUMIN and INUMIN go on reading from the same keyboard. The order of
 * calls therefore matters: what one call leaves unread is what the next one gets. The vocabulary
 * and file name tests need no console and call their functions directly.
 */
#include <gtest/gtest.h>

#include "CommandFixture.h"

namespace veldo {
namespace {

TEST(Vocabulary, AbbreviationPatternsAfterStartUp) {
  CommandWords w = makeCommandWords();
  // Only the filled part of the table is passed. FIX and FILE share FI, so FIX stays whole while
  // FILE becomes FILe; NO shares N with NEXT and keeps both its letters.
  UNQ10(std::span<FixedText<10>>(w.data(), kCommandWordCount));
  const char* expected[kCommandWordCount] = {
      "EDit",      "FOrward", "INVert",  "SHOw",       "Open",       "CLose",   "FIX",
      "Help",      "REName",  "Get",     "SAve",       "REPlace",    "SUbmit",  "PUrge",
      "NExt",      "VIew",    "PLOtter", "Batch",      "PRinter",    "EXit",    "COMmand",
      "MEnu",      "DAta",    "MOdel",   "FILe",       "RESolution", "IS",      "Yes",
      "NO",        "ASsign",  "REAd",    "PLAte",      "Units",      "ANalyze", "EQuivalenc",
      "INTerpret", "MAsk",    "AXes",    "PArameters", "Type",       "VAlues",  "Write",
      "CONvert",   "SEt",     "SHEll",   "DIrectory"};
  for (int i = 0; i < kCommandWordCount; ++i) EXPECT_EQ(w[i], FixedText<10>(expected[i])) << i;
  for (int i = kCommandWordCount; i < kCommandWordSlots; ++i) EXPECT_TRUE(w[i].blank());
  // Word numbers start at 1 in table order, and 0 means that the word is not in the table.
  EXPECT_EQ(commandWordNumber("EDIT"), 1);
  EXPECT_EQ(commandWordNumber("DIRECTORY"), 46);
  EXPECT_EQ(commandWordNumber("TRANSFER"), 0);
}

// The cases fix the rule: an optional one-letter drive with a colon, a name of 1 to 8 characters,
// a point that must be there, and an extension of 0 to 3. A number such as 1.5 therefore also
// passes as a file name.
TEST(FileNameRule, SecondWordAsFileName) {
  struct Case {
    const char* word;
    bool file;
  } cases[] = {
      {"KELDAR.VLD", true},     {"A:NAME.EXT", true},   {"X.Y", true},
      {"KELDAR.", true},        {"ABCDEFGH.VLD", true}, {"TOOLONGNAME.VLD", false},
      {"ABCDEFGHI.VLD", false}, {"KELDAR", false},      {"A:NAME", false},
      {".VLD", false},          {"NAME.EXTX", false},   {"AB:NAME.X", false},
      {"A:.X", false},          {"C:ABCDEFGH.X", true}, {"1.5", true},
  };
  for (const auto& c : cases) EXPECT_EQ(looksLikeFileName(FixedText<16>(c.word)), c.file) << c.word;
}

class ComeinTest : public test::CommandTest {
 protected:
  // Queues one line with its Enter but reads one statement; whatever follows a THEN or a semicolon
  // waits for the next COMEIN.
  void read(const std::string& line) {
    mem->type(line + "\n");
    COMEIN(*rs);
  }
};

// The second word lands either in cmdFile or in both cmdOperand and cmdName, cut to 10 and 8
// characters: TOOLONGNAME.VLD breaks the file name rule and gives TOOLONGNAM and TOOLONGN. The run
// state is shared by all cases, so the blank fields expected also show that values of the line
// before are gone.
TEST_F(ComeinTest, OperandsOfTheSecondWord) {
  struct Case {
    const char* line;
    const char* word;
    const char* operand;
    const char* name;
    const char* file;
  } cases[] = {
      {"sh d", "SH", "D", "D", ""},
      {"SHOW,DATA", "SHOW", "DATA", "DATA", ""},
      {"get KELDAR.VLD", "GET", "", "", "KELDAR.VLD"},
      {"get keldar", "GET", "KELDAR", "KELDAR", ""},
      {"OPEN TOOLONGNAME.VLD", "OPEN", "TOOLONGNAM", "TOOLONGN", ""},
      {"  open   a:x.y  extra", "OPEN", "", "", "A:X.Y"},
      {"INVERTED 20", "INVERTED", "20", "20", ""},
      {"EQUIVALENCES", "EQUIVALENC", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    read(c.line);
    EXPECT_EQ(rs->cmdWord, FixedText<10>(c.word)) << c.line;
    EXPECT_EQ(rs->cmdOperand, FixedText<10>(c.operand)) << c.line;
    EXPECT_EQ(rs->cmdName, FixedText<8>(c.name)) << c.line;
    EXPECT_EQ(rs->cmdFile, FixedText<16>(c.file)) << c.line;
  }
}

TEST_F(ComeinTest, WordsMatchTheirAbbreviations) {
  read("sho da");
  EXPECT_TRUE(isWord(*rs, rs->cmdWord, "SHOW"));
  EXPECT_TRUE(isWord(*rs, rs->cmdOperand, "DATA"));
  // SH and D are too short: SHELL shares SH with SHOW, DIRECTORY shares D with DATA.
  read("sh d");
  EXPECT_FALSE(isWord(*rs, rs->cmdWord, "SHOW"));
  EXPECT_FALSE(isWord(*rs, rs->cmdWord, "SHELL"));
  EXPECT_FALSE(isWord(*rs, rs->cmdOperand, "DATA"));
  read("EQUIVALENCE");
  EXPECT_TRUE(isWord(*rs, rs->cmdWord, "EQUIVALENC"));
  read("PLOT");
  EXPECT_TRUE(isWord(*rs, rs->cmdWord, "PLOTTER"));
  // E stops short of ED, EX and EQ, and EDITS has a letter more than EDIT.
  for (const char* notEdit : {"E", "EDITS"}) {
    read(notEdit);
    EXPECT_FALSE(isWord(*rs, rs->cmdWord, "EDIT")) << notEdit;
    EXPECT_FALSE(isWord(*rs, rs->cmdWord, "EXIT")) << notEdit;
    EXPECT_FALSE(isWord(*rs, rs->cmdWord, "EQUIVALENC")) << notEdit;
  }
}

TEST_F(ComeinTest, StatementsOfOneLine) {
  con->setCursor(3, 0);
  con->write(" COMMAND?");
  read("forward then show data");
  EXPECT_EQ(rs->cmdWord, FixedText<10>("FORWARD"));
  EXPECT_TRUE(rs->cmdOperand.blank());
  // The second statement needs no keys; it is written after the next prompt.
  con->write(" COMMAND?");
  COMEIN(*rs);
  EXPECT_EQ(rs->cmdWord, FixedText<10>("SHOW"));
  EXPECT_EQ(rs->cmdOperand, FixedText<10>("DATA"));
  // The 20 characters are 9 of prompt, 2 blanks and 9 of statement, which is shown in upper case
  // although it was typed in lower case.
  EXPECT_EQ(row(4, 0, 20), " COMMAND?  SHOW DATA");
  EXPECT_EQ(mem->pendingKeys(), 0u);

  read("SHOW;H");
  EXPECT_EQ(rs->cmdWord, FixedText<10>("SHOW"));
  COMEIN(*rs);
  EXPECT_EQ(rs->cmdWord, FixedText<10>("H"));

  // A trailing THEN leaves no empty statement behind: the next command is read anew.
  read("SHOW THEN");
  // Had an empty statement been left, this COMEIN would return a blank word and GET would still be
  // waiting.
  mem->type("GET\n");
  COMEIN(*rs);
  EXPECT_EQ(rs->cmdWord, FixedText<10>("GET"));
}

// No Enter is typed: Esc alone ends the input. The letters before it are dropped, leaving the
// escape character and nine blanks.
TEST_F(ComeinTest, EscEndsTheLineAndBecomesTheWord) {
  mem->type("SHO");
  mem->press(key::Esc);
  COMEIN(*rs);
  EXPECT_EQ(rs->cmdWord[0], '\x1b');
  EXPECT_EQ(rs->cmdWord.view().substr(1), "         ");
}

TEST_F(ComeinTest, ThirdWordsAndNumbers) {
  read("MODEL IS 1.5E-4 250 X");
  float v = -1;
  // Each call takes one word. The result is 0 for a number, -1 for a word that is not one (X here,
  // with v set to 0) and 1 when the statement has no more words.
  EXPECT_EQ(JNUMIN(rs->keyboard, v), 0);  // IS was taken by COMEIN: these are the numbers
  EXPECT_FLOAT_EQ(v, 1.5e-4f);
  EXPECT_EQ(JNUMIN(rs->keyboard, v), 0);
  EXPECT_FLOAT_EQ(v, 250.f);
  EXPECT_EQ(JNUMIN(rs->keyboard, v), -1);
  EXPECT_EQ(v, 0.f);
  EXPECT_EQ(JNUMIN(rs->keyboard, v), 1);

  read("NEXT IS 12;GET");
  std::int16_t i = -1;
  EXPECT_EQ(INUMIN(rs->keyboard, i), 0);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(INUMIN(rs->keyboard, i), 1);  // the statement ends at ";"
  EXPECT_EQ(i, 0);
  COMEIN(*rs);
  EXPECT_EQ(rs->cmdWord, FixedText<10>("GET"));
  // 99999 is all digits but does not fit the 16-bit result, whose largest value is 32767, so it
  // counts as no number.
  read("NEXT IS 99999");
  EXPECT_EQ(INUMIN(rs->keyboard, i), -1);
}

}  // namespace
}  // namespace veldo
