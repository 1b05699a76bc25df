/*
 * Checks how numbers and yes/no answers are turned into text of a fixed width. The first tests
 * compare the text alone; the field test writes over a row of x to show which columns are touched.
 */
#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/Fields.h"

namespace veldo {
namespace {

TEST(Fpnout, CompactForms) {
  struct Case {
    float value;
    int width;
    const char* text;
  } cases[] = {
      {0.f, 6, "     0"},
      {1234.5f, 8, "  1234.5"},
      {0.005f, 8, "   0.005"},
      {0.0001f, 10, " 1.0000E-4"},
      {1.0e20f, 6, "  NONE"},
      {-2.5f, 5, " -2.5"},
      {12.5f, 8, "    12.5"},
      {3.f, 4, "   3"},
      {1.0e10f, 5, " NONE"},
      {9.9e9f, 12, "  9900000000"},
      {0.0001f, 7, "1.00E-4"},
      {0.0001f, 4, "1E-4"},
      {0.0001f, 3, "1E-"},
      {-0.0001f, 10, "-1.0000E-4"},
      {1.2345e-12f, 10, "1.2345E-12"},
      {0.00099f, 12, "     0.00099"},
      {123456.789f, 6, "123456"},
      {0.5f, 0, ""},
  };
  // Fewer columns cost the exponent form its decimals first, then its right end: 1.0000E-4,
  // 1.00E-4, 1E-4, 1E-. Values of 1.0e10 and up show NONE, while 9.9e9 is still printed.
  for (const auto& c : cases)
    EXPECT_EQ(FPNTXT(c.value, c.width), c.text) << c.value << " in " << c.width;
  // Centred: moved left by half of the leading blanks.
  EXPECT_EQ(FPNTXT(2.5f, 8, FieldAlign::Centre), "   2.5  ");
  // Five leading blanks, halved and rounded down, move the text left by 2.
  EXPECT_EQ(FPNTXT(1.0e20f, 9, FieldAlign::Centre), "   NONE  ");
}

TEST(Intout, NoneAndCutting) {
  EXPECT_EQ(INTTXT(10000, 6), "  NONE");
  EXPECT_EQ(INTTXT(30000, 4), "NONE");
  EXPECT_EQ(INTTXT(9999, 6), "  9999");
  EXPECT_EQ(INTTXT(-1234, 3), "234");  // leading characters dropped
  EXPECT_EQ(INTTXT(0, 1), "0");
}

class FieldOutTest : public test::FormsTest {};

TEST_F(FieldOutTest, WritesIntoTheFieldOnly) {
  con->writeText(5, 0, std::string(40, 'x'));
  FPNOUT(*con, 5, 10, 12.5f, 8);
  INTOUT(*con, 5, 20, 10000, 6);
  // NO is padded to three columns like YES, so it blanks column 32 as well.
  NOYES(*con, 5, 30, false);
  NOYES(*con, 5, 34, true);
  EXPECT_EQ(row(5, 0, 40), "xxxxxxxxxx    12.5xx  NONExxxxNO xYESxxx");
}

TEST(Ntrail, BlanksTrailingCharacters) {
  std::string s = "AB.00000";
  // The result is the length that remains; the string keeps its size.
  EXPECT_EQ(NTRAIL(s, '0'), 3);
  EXPECT_EQ(s, "AB.     ");
  std::string b = "   ";
  EXPECT_EQ(NTRAIL(b, ' '), 0);
}

}  // namespace
}  // namespace veldo
