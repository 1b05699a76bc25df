/*
 * Checks the helpers that match abbreviated command words, cut a line into words, search and
 * replace in text, and read numbers from fields. Abbreviations rest on letter case: UNQ10 marks in
 * capitals how much of each word must be typed, and LCUQEQ compares typed text with such a
 * pattern. Positions count from 1, so 0 can mean "not found". Replacement works inside a string
 * whose length stays the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/FixedText.h"
#include "text/Words.h"

namespace veldo {
namespace {

// Capitals in the pattern must be typed; the lower-case tail may be left off, but what is typed of
// it must agree. With "EXit", "E" lacks the required X, "EXO" departs from the tail and "EXITS"
// runs past it.
TEST(Lcuqeq, RequiredPrefixAndOptionalTail) {
  struct Case {
    const char* typed;
    const char* pattern;
    bool match;
  } cases[] = {
      {"EX        ", "EXit      ", true},
      {"EXI       ", "EXit      ", true},
      {"EXIT      ", "EXit      ", true},
      {"E         ", "EXit      ", false},
      {"EXITS     ", "EXit      ", false},
      {"EXO       ", "EXit      ", false},
      {"NO        ", "NO        ", true},
      {"N         ", "NO        ", false},
      {"NOT       ", "NO        ", false},
      {"Y  ", "Yes", true},
      {"YES", "Yes", true},
      {"YEP", "Yes", false},
      {"N  ", "No ", true},
      {"LIMITS    ", "LIMITS    ", true},
      {"LIMIT     ", "LIMITS    ", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LCUQEQ(c.typed, c.pattern, 10), c.match) << c.typed << " vs " << c.pattern;
  // Positions past the end of a short text count as blanks.
  EXPECT_TRUE(LCUQEQ("Y", "Yes ", 4));
  // An empty text counts as all blanks, so the required Y is missing.
  EXPECT_FALSE(LCUQEQ("", "Yes ", 4));
}

// NEXT shares one letter with NO and NONE, so it keeps two capitals; IS shares none and keeps one.
TEST(Unq10, EachWordKeepsOneMoreThanItShares) {
  std::vector<FixedText<10>> words{FixedText<10>("NEXT"),    FixedText<10>("NO"),
                                   FixedText<10>("NONE"),    FixedText<10>("IS"),
                                   FixedText<10>("PLOTTER"), FixedText<10>("PLATE")};
  UNQ10(words);
  EXPECT_EQ(words[0].str(), "NExt      ");
  EXPECT_EQ(words[1].str(), "NO        ");  // shares "NO" with NONE: keeps 3, all it has
  EXPECT_EQ(words[2].str(), "NONe      ");
  EXPECT_EQ(words[3].str(), "Is        ");
  EXPECT_EQ(words[4].str(), "PLOtter   ");
  EXPECT_EQ(words[5].str(), "PLAte     ");
  // Counts equal leading characters regardless of case: P, L and A agree, then T meets X.
  EXPECT_EQ(IDNTCL("PLATE", "plaXX", 5), 3);
}

TEST(Ifndpt, PositionOrZero) {
  EXPECT_EQ(IFNDPT("KELDAR.VLD", "."), 7);
  EXPECT_EQ(IFNDPT("KELDAR.VLD", ":"), 0);
  EXPECT_EQ(IFNDPT("", "."), 0);
  EXPECT_EQ(IFNDPT("ABC", ""), 0);
  EXPECT_EQ(IFNDPT("ABCABC", "CA"), 3);
}

TEST(Irplpt, ShrinksGrowsAndCounts) {
  std::string s = "FORWARD THEN SHOW THEN X  ";
  EXPECT_EQ(IRPLPT(s, "THEN", ";"), 2);
  EXPECT_EQ(s, "FORWARD ; SHOW ; X        ");
  // Growing pushes characters past the end out.
  std::string g = "A.B.C";
  // The full result "A--B--C" is cut to five characters, yet the second replacement still counts
  // although only half of it fits.
  EXPECT_EQ(IRPLPT(g, ".", "--"), 2);
  EXPECT_EQ(g, "A--B-");
  // An empty replacement removes; the search goes on at the same place.
  std::string r = "XXAXX";
  EXPECT_EQ(IRPLPT(r, "X", ""), 4);
  EXPECT_EQ(r, "A    ");
  // THEN inside a longer word is replaced as well.
  std::string w = "AUTHENTIC";
  EXPECT_EQ(IRPLPT(w, "THEN", ";"), 1);
  EXPECT_EQ(w, "AU;TIC   ");
  std::string none = "ABC";
  // An empty pattern matches nowhere, so the count is 0.
  EXPECT_EQ(IRPLPT(none, "", "X"), 0);
  EXPECT_EQ(IRPLPT(none, "Z", "X"), 0);
}

TEST(Nxtwrd, WordsOfALineSegment) {
  const std::string line = "  SHOW   DATA LONGERWORDXYZ ";
  int pos = 1;
  FixedText<10> w;
  NXTWRD(line, 28, pos, w);
  EXPECT_EQ(w.str(), "SHOW      ");
  // SHOW ends at 6 and pos passes the blank after it, giving 8.
  EXPECT_EQ(pos, 8);
  NXTWRD(line, 28, pos, w);
  EXPECT_EQ(w.str(), "DATA      ");
  NXTWRD(line, 28, pos, w);
  EXPECT_EQ(w.str(), "LONGERWORD");  // cut, the rest skipped
  const int before = pos;
  NXTWRD(line, 28, pos, w);
  EXPECT_TRUE(w.blank());
  EXPECT_EQ(pos, before);  // nothing left: pos does not move
  // The word may end at the end of the segment.
  pos = 1;
  NXTWRD("AB;CD", 2, pos, w);
  EXPECT_EQ(w.str(), "AB        ");
  // The word ends with the segment at 2, but pos still moves two past it, as if a separator
  // followed.
  EXPECT_EQ(pos, 4);
  for (int bad : {0, -1, 9}) {
    int p = bad;
    NXTWRD("ABC", 3, p, w);
    EXPECT_TRUE(w.blank());
    EXPECT_EQ(p, bad);
  }
  pos = 1;
  NXTWRD("ABC", 0, pos, w);
  EXPECT_TRUE(w.blank());
}

TEST(NumberFields, RealForms) {
  struct Case {
    const char* field;
    bool ok;
    float value;
  } cases[] = {
      {"1.5", true, 1.5f},       {" 1 . 5  ", true, 1.5f}, {"1E3", true, 1000.f},
      {"1.5D-2", true, 0.015f},  {"2.5e+1", true, 25.f},   {"1+3", true, 1000.f},
      {"-.5", true, -0.5f},      {"5.", true, 5.f},        {"", true, 0.f},
      {"          ", true, 0.f}, {"abc", false, 0.f},      {"1.2.3", false, 0.f},
      {"E5", false, 0.f},        {"1E", false, 0.f},       {"-", false, 0.f},
      {"1E99", false, 0.f},      {"1,5", false, 0.f},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so an empty field must really store 0 to pass.
    float v = -7;
    EXPECT_EQ(readRealField(c.field, v), c.ok) << c.field;
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << c.field;
    }
  }
  std::int32_t i = -7;
  // Blanks are dropped even between digits, so this reads as 12.
  EXPECT_TRUE(readIntField(" 1 2 ", i));
  EXPECT_EQ(i, 12);
  EXPECT_TRUE(readIntField("-30", i));
  EXPECT_EQ(i, -30);
  EXPECT_FALSE(readIntField("1.0", i));
  EXPECT_FALSE(readIntField("+", i));
  // Too large for 32 bits, so it must be refused.
  EXPECT_FALSE(readIntField("99999999999", i));
}

}  // namespace
}  // namespace veldo
