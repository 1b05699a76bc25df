/*
 * Checks the arithmetic that turns a data range into a labelled axis, without a console or data
 * set. The cases follow the steps of building an axis: find the data limits, divide them linearly
 * or in powers of ten or two, write the numbers, and map values to inches. Most expectations are
 * worked results in tables, with degenerate ranges among them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot/AxisMapping.h"
#include "plot/AxisScaling.h"
#include "plot/NumberText.h"

namespace veldo {
namespace {

struct LinCase {
  float vMin, vMax;
  float start, step;
  int count;
};

TEST(LINNX, DividesTheWorkedRanges) {
  // 0 to 7.3 in steps of 1 needs 8 divisions, since 7 would end at 7. The range 5 to 5 has no
  // width and is divided as 0 to 1, in two steps of 0.5.
  const LinCase cases[] = {
      {0, 7.3f, 0, 1, 8}, {0, 1.2f, 0, 0.25f, 5},    {0.013f, 0.42f, 0, 0.1f, 5},
      {12, 19, 12, 1, 7}, {-350, 400, -400, 100, 8}, {-1, 1, -1, 0.5f, 4},
      {0, 100, 0, 50, 2}, {5, 5, 0, 0.5f, 2},
  };
  for (const auto& c : cases) {
    // Values no case expects, so an output that LINNX leaves unset fails the checks.
    float start = -99, step = -99;
    std::int16_t count = -99, minor = -99;
    LINNX(c.vMin, c.vMax, start, step, count, minor);
    SCOPED_TRACE(::testing::Message() << c.vMin << " .. " << c.vMax);
    EXPECT_NEAR(start, c.start, 1e-5f * (1 + std::fabs(c.start)));
    EXPECT_NEAR(step, c.step, 1e-6f * (1 + c.step));
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(minor, 5);
    // The division covers the range.
    const float lo = c.vMax > c.vMin ? c.vMin : 0, hi = c.vMax > c.vMin ? c.vMax : 1;
    EXPECT_LE(start, lo + 1e-5f);
    EXPECT_GE(start + count * step, hi - 1e-4f);
  }
}

TEST(LINNX, RangesFarFromZeroEndWithoutHanging) {
  float start, step;
  std::int16_t count, minor;
  // Near 1e10 neighbouring floats are 1024 apart, so this range is a single float step wide and
  // adding a small axis step would not change the value.
  LINNX(1.0e10f, 1.0e10f + 1000.0f, start, step, count, minor);
  EXPECT_GE(count, 1);
  LINNX(-1.0e30f, 1.0e30f, start, step, count, minor);
  EXPECT_GE(count, 1);
  // Comparisons with NaN are false; the count is the one the empty range 5 to 5 gives.
  LINNX(std::nanf(""), 1.0f, start, step, count, minor);
  EXPECT_EQ(count, 2);
}

// A power of ten at the top opens another decade: 100 gives 3, not 2. At the bottom 0.01 gives -3,
// but 1 stays at 0. Zero still gives finite decades.
TEST(LOGNX, EnclosesTheRangeInDecades) {
  struct {
    float a, b;
    int low, high;
  } cases[] = {
      {0.05f, 50, -2, 2}, {5, 5, 0, 1}, {0.01f, 100, -3, 3}, {1, 10, 0, 2}, {0, 0, -21, -20}};
  for (const auto& c : cases) {
    std::int16_t low, high;
    LOGNX(c.a, c.b, low, high);
    EXPECT_EQ(low, c.low) << c.a;
    EXPECT_EQ(high, c.high) << c.b;
  }
}

TEST(LOG2NX, UsesPowersOfTwoWithoutCorrection) {
  std::int16_t low, high;
  // 2^1 = 2 lies below 3 and 2^6 = 64 above 40.
  LOG2NX(3.0f, 40.0f, low, high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 6);
  LOG2NX(0.3f, 0.9f, low, high);
  EXPECT_EQ(low, -2);
  EXPECT_EQ(high, 0);
}

TEST(GETNX, WidensOverMagnitudesSkippingZeros) {
  const std::vector<float> x = {0.0f, -5.0f, 0.2f, 3.0f};
  // The limits start inverted, so the first non-zero magnitude replaces both. A counted zero would
  // make the lower limit 0, which has no logarithm.
  float lo = 1.0e30f, hi = -1.0e30f;
  GETNX(x.data(), static_cast<int>(x.size()), lo, hi);
  EXPECT_FLOAT_EQ(lo, 0.2f);
  EXPECT_FLOAT_EQ(hi, 5.0f);
}

TEST(AxisNumbers, DropTrailingZerosAndPoints) {
  struct {
    float v;
    int nIn;
    const char* text;
  } cases[] = {{100.0f, -1, "100"}, {100.0f, 0, "100."},  {0.5f, 3, "0.500"},
               {2.5f, 2, "2.50"},   {-1.25f, 2, "-1.25"}, {0.001f, 3, "0.001"}};
  for (const auto& c : cases) {
    // Goes in as the number of decimals (0 keeps a bare point, -1 drops it) and comes back as the
    // text length.
    int n = c.nIn;
    EXPECT_EQ(MAKNUM(c.v, n), c.text);
    EXPECT_EQ(n, static_cast<int>(std::string(c.text).size()));
  }
  EXPECT_EQ(JSIG(0.0f), -1);
  EXPECT_EQ(JSIG(1000.0f), -1);
  EXPECT_EQ(JSIG(150.5f), 0);
  EXPECT_EQ(JSIG(12.5f), 1);
  EXPECT_EQ(JSIG(2.5f), 2);
  EXPECT_EQ(JSIG(0.25f), 3);
}

// The float nearest 2.345 lies just above it, yet 2.34 is expected, not 2.35. A one-digit exponent
// loses its zero and plus sign (1.23E5), while E+20 keeps its plus.
TEST(GFORMT, WritesAboutThreeSignificantDigits) {
  struct {
    float v;
    const char* text;
  } cases[] = {{2.345f, "2.34"},     {-2.345f, "-2.34"},    {0.0012345f, ".00123"},
               {12345.0f, "12345."}, {123456.0f, "1.23E5"}, {0.00001234f, "1.23E-5"},
               {0.0f, "0.00"},       {2170.0f, "2170."},    {1.0e20f, "1.00E+20"}};
  for (const auto& c : cases) {
    int digits = 3;
    const std::string out = GFORMT(c.v, digits, 8);
    EXPECT_EQ(out, c.text) << c.v;
    EXPECT_EQ(digits, static_cast<int>(out.size()));
  }
}

TEST(AxisMapping, MapsLinearAndDecadeAxes) {
  float off, scale;
  FINDAS(off, scale, 10.0f, 2.0f, 5.0f, 0, false);  // 2 inches per 5 units from 10
  // (20 - 10) / 5 x 2 inches = 4.
  EXPECT_FLOAT_EQ(PLOFX(20.0f, 2.0f, off, scale, false), 4.0f);
  FINDAS(off, scale, 0.0f, 1.5f, 0.0f, -2, true);  // decades of 1.5 inch from 0.01
  EXPECT_FLOAT_EQ(PLOFX(0.01f, 1.5f, off, scale, true), 0.0f);
  // 10 lies three decades above 0.01, so 3 x 1.5 = 4.5 inches.
  EXPECT_NEAR(PLOFX(10.0f, 1.5f, off, scale, true), 4.5f, 1e-5f);
  EXPECT_LT(PLOFX(0.0f, 1.5f, off, scale, true), -20.0f);  // zero falls off the axis

  AxisSettings a;
  a.yDivSize = 1;
  a.altYDivSize = 2;
  a.yLog = true;
  a.altYLog = false;
  // Exchanges the main and alternate y settings, so a second call restores them.
  SWAPAX(a);
  EXPECT_EQ(a.yDivSize, 2);
  EXPECT_FALSE(a.yLog);
  SWAPAX(a);
  EXPECT_EQ(a.yDivSize, 1);
  EXPECT_TRUE(a.yLog);
}

}  // namespace
}  // namespace veldo
