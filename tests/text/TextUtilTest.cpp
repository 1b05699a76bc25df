// Helpers on fixed-length character fields (positions from 1).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/TextUtil.h"

namespace veldo {
namespace {

// Takes the string by value, so each check shifts its own copy and compares the whole field,
// blanks included.
std::string shifted(std::string s, int k) {
  shiftChars(s, static_cast<int>(s.size()), k);
  return s;
}

TEST(TextUtil, ShiftChars) {
  EXPECT_EQ(shifted("ABCDE", 2), "  ABC");
  EXPECT_EQ(shifted("ABCDE", -2), "CDE  ");
  // A shift of the field's length or more, in either direction, must leave only blanks.
  EXPECT_EQ(shifted("ABCDE", 7), "     ");
  EXPECT_EQ(shifted("ABCDE", -5), "     ");
  EXPECT_EQ(shifted("ABCDE", 0), "ABCDE");
  EXPECT_EQ(shifted("ABCDE", 4), "    A");
  std::string s = "ABCDEFG";
  shiftChars(s, 5, 1);  // only s(1..5)
  EXPECT_EQ(s, " ABCDFG");
}

TEST(TextUtil, CaseAndBlanks) {
  std::string s = "Hello World";
  toUpper(s, 5);
  EXPECT_EQ(s, "HELLO World");
  // The two numbers are first and last positions, both included: 2 and 3 turn "HELLO" into
  // "HelLO".
  toLower(s, 2, 3);
  EXPECT_EQ(s, "HelLO World");
  toLower(s, 7, 99);  // cut to the field
  EXPECT_EQ(s, "HelLO world");
  EXPECT_EQ(firstNonBlank(std::string("   X  "), 6), 4);
  EXPECT_EQ(lastNonBlank(std::string("   X  "), 6), 4);
  EXPECT_EQ(firstNonBlank(std::string("      "), 6), 0);
  EXPECT_EQ(lastNonBlank(std::string("AB    "), 1), 1);
  // The length limits the search: the B at position 2 lies outside it, so the result is 0, as for
  // a blank field.
  EXPECT_EQ(lastNonBlank(std::string(" B"), 1), 0);
}

TEST(TextUtil, ReplaceCleanCopyFill) {
  std::string s = "A,B,C";
  replaceChar(s, 3, ',', ' ');
  EXPECT_EQ(s, "A B,C");
  std::string t = std::string("a\tb") + '\x7f' + "c" + '\xc9';
  // The tab, the 0x7F and the 0xC9 each become one blank, and the result counts them.
  EXPECT_EQ(cleanText(t, static_cast<int>(t.size())), 3);
  EXPECT_EQ(t, "a b c ");
  std::string d = "......";
  copyChars(d, std::string("XYZ"), 3);
  EXPECT_EQ(d, "XYZ...");
  fillChars(d, 2, '-');
  EXPECT_EQ(d, "--Z...");
  int w[3] = {1, 2, 3}, v[3] = {0, 0, 0};
  copyWords(v, w, 3);
  EXPECT_EQ(v[2], 3);
  zeroWords(v, 2);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 3);
  char b[4] = {'a', 'b', 'c', 'd'};
  // Target and source overlap by two bytes. A plain forward byte loop would spread the first byte
  // and give "aaaa".
  copyBytes(b + 1, b, 3);  // overlapping
  EXPECT_EQ(std::string(b, 4), "aabc");
}

TEST(TextUtil, InfOrNan) {
  EXPECT_TRUE(isInfOrNan(std::numeric_limits<float>::infinity()));
  EXPECT_TRUE(isInfOrNan(-std::numeric_limits<float>::infinity()));
  EXPECT_TRUE(isInfOrNan(std::nanf("")));
  EXPECT_FALSE(isInfOrNan(std::numeric_limits<float>::max()));
  EXPECT_FALSE(isInfOrNan(1.0E20f));
  EXPECT_FALSE(isInfOrNan(0.0f));
}

}  // namespace
}  // namespace veldo
