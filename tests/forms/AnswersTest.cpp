#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/Answers.h"

namespace veldo {
namespace {

class AnswersTest : public test::FormsTest {};

TEST_F(AnswersTest, LanswDecidesAtOnceOnAGoodAnswer) {
  EXPECT_TRUE(LANSW(*con, "Y "));
  EXPECT_TRUE(LANSW(*con, "YE"));
  EXPECT_FALSE(LANSW(*con, "NO"));
  EXPECT_FALSE(LANSW(*con, "N"));
  // An answer typed in lower case, as the PURGE and WRITE questions pass it on.
  EXPECT_TRUE(LANSW(*con, "y "));
  EXPECT_TRUE(LANSW(*con, "ye"));
  EXPECT_FALSE(LANSW(*con, "no"));
  EXPECT_EQ(mem->keysRead, 0);
}

TEST_F(AnswersTest, LanswAsksUntilYesOrNo) {
  con->setCursor(2, 0);
  mem->type("maybe\nyes\n");
  EXPECT_TRUE(LANSW(*con, "XX"));
  // The first reading has no prompt of its own; the second asks on the next line.
  EXPECT_EQ(row(2, 0, 4), "may ");
  EXPECT_EQ(row(3, 0, 21), " ANSWER YES OR NO:yes");
  mem->type("n\n");
  EXPECT_FALSE(LANSW(*con, "  "));
}

TEST_F(AnswersTest, I2inReadsTwoIntegerFieldsAndKeepsZeros) {
  std::int16_t a = 5, b = 6;
  mem->type("12\n");
  I2IN(*con, a, b);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 6);
  mem->type("         0         7\n");
  I2IN(*con, a, b);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 7);
  mem->type("1 5\n");  // blanks are ignored within a field
  I2IN(*con, a, b);
  EXPECT_EQ(a, 15);
}

TEST_F(AnswersTest, I2inAsksAgainAfterABadNumber) {
  std::int16_t a = 5, b = 6;
  mem->type("x\n3\n");
  I2IN(*con, a, b);
  EXPECT_EQ(a, 3);
  EXPECT_NE(mem->transcript.find("\aINPUT ERROR -- TRY AGAIN."), std::string::npos);
  mem->type("99999\n\n");  // too large for a 16-bit integer
  I2IN(*con, a, b);
  EXPECT_EQ(a, 3);
}

}  // namespace
}  // namespace veldo
