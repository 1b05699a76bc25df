// Natural cubic spline through the model table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Spline.h"

namespace veldo {
namespace {

// Knots go in as given, without sorting. nSpline is both the next free slot and the final count,
// so it has to start at 0.
ModelTable table(std::initializer_list<std::pair<float, float>> knots) {
  ModelTable t;
  for (const auto& [x, y] : knots) {
    t.splineX[static_cast<std::size_t>(t.nSpline)] = x;
    t.splineY[static_cast<std::size_t>(t.nSpline)] = y;
    ++t.nSpline;
  }
  return t;
}

TEST(Spline, ThreeKnotsNatural) {
  ModelTable t = table({{1, 1}, {2, 4}, {3, 9}});
  SPLINP(t);
  // Unit spacing and zero end curvature make the middle second derivative 6 (5 - 3) / 4 = 3, so
  // the slopes are 3 - 3/6, 3 + 3/3 and 5 + 3/6.
  EXPECT_FLOAT_EQ(t.splineSlope[0], 2.5f);
  EXPECT_FLOAT_EQ(t.splineSlope[1], 4.0f);
  EXPECT_FLOAT_EQ(t.splineSlope[2], 5.5f);
  // Midway between knots: the mean 6.5 less (3 + 0) / 16.
  EXPECT_FLOAT_EQ(SPLINU(2.5f, t), 6.3125f);
  EXPECT_FLOAT_EQ(SPLINU(1.0f, t), 1.0f);
  EXPECT_FLOAT_EQ(SPLINU(2.0f, t), 4.0f);
  EXPECT_FLOAT_EQ(SPLINU(3.0f, t), 9.0f);
}

TEST(Spline, OffTableKeepsThePreviousValueAndSaysSo) {
  ModelTable t = table({{1, 1}, {2, 4}, {3, 9}});
  SPLINP(t);
  std::vector<std::string> lines;
  MessageSink print = [&](std::string_view s) { lines.emplace_back(s); };
  EXPECT_EQ(SPLINU(3.5f, t, print), 0.0f);  // nothing before
  // A call within the table prints nothing; its value is what both later off-table calls must
  // return.
  const float v = SPLINU(2.5f, t, print);
  EXPECT_EQ(SPLINU(3.0001f, t, print), v);
  EXPECT_EQ(SPLINU(0.5f, t, print), v);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], " SPLINU:   3.0001E+00 NOT BETWEEN   1.0000E+00 AND   3.0000E+00");
}

TEST(Spline, RejectedSetUp) {
  ModelTable t = table({{1, 1}, {2, 4}});
  SPLINP(t);
  // Rejection shows as the knot count with its sign turned: two knots are too few.
  EXPECT_EQ(t.nSpline, -2);
  ModelTable u = table({{1, 1}, {2, 4}, {3, 9}});
  SPLINP(u, -1.0f);
  EXPECT_EQ(u.nSpline, -3);
  ModelTable w = table({{1, 1}, {2, 4}, {3, 9}});
  SPLINP(w, 0.0f, 2);
  EXPECT_EQ(w.nSpline, -3);
}

TEST(Spline, ReproducesACubicWithItsEndConditions) {
  // y = x^3 on uneven knots with the true end second derivatives: exact everywhere
  ModelTable t = table({{0, 0}, {0.5f, 0.125f}, {1.5f, 3.375f}, {2, 8}, {3, 27}});
  // With third argument 0 the pair holds second derivatives: 6x is 0 and 18 at the ends.
  SPLINP(t, 0.0f, 0, {0.0f, 18.0f});
  for (float x : {0.25f, 1.0f, 1.75f, 2.5f})
    EXPECT_NEAR(SPLINU(x, t), x * x * x, 2e-5f * (1 + x * x * x)) << x;
  ModelTable s = table({{0, 0}, {0.5f, 0.125f}, {1.5f, 3.375f}, {2, 8}, {3, 27}});
  // With 1 the pair is read as slopes: 3x^2 is 0 and 27.
  SPLINP(s, 0.0f, 1, {0.0f, 27.0f});  // end slopes
  for (float x : {0.25f, 1.0f, 1.75f, 2.5f})
    EXPECT_NEAR(SPLINU(x, s), x * x * x, 2e-5f * (1 + x * x * x)) << x;
}

}  // namespace
}  // namespace veldo
