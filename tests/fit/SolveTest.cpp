// The small dense linear algebra of the fit.

#include <gtest/gtest.h>

#include <vector>

#include "FitFixture.h"
#include "fit/Inversion.h"

namespace veldo {
namespace {

TEST(XtyTest, SumsStridedElements) {
  const float x[] = {1, 100, 2, 100, 3};
  const float y[] = {4, 5, 6};
  EXPECT_FLOAT_EQ(XTY(x, 2, y, 1, 3), 1 * 4 + 2 * 5 + 3 * 6);
  EXPECT_FLOAT_EQ(XTY(x, 1, y, 1, 0), 0.0f);
}

TEST(XtyTest, SumsInSinglePrecision) {
  // 1e8 + 1 is 1e8 in single precision: the sum is 0, where a double sum would give 1.
  const float x[] = {1.0e8f, 1.0f, -1.0e8f};
  const float y[] = {1.0f, 1.0f, 1.0f};
  EXPECT_EQ(XTY(x, 1, y, 1, 3), 0.0f);
}

// The resolution matrix (N + lambda I)^-1 N of a 3 x 3 normal matrix, packed by rows of its
// lower triangle: R11, R21, R22, R31, R32, R33.
TEST(ResolvTest, PacksTheLowerTriangleByRows) {
  test::FitWorld w;
  w.ds.model.nParams = 3;
  const double N[3][3] = {{4, 1, 2}, {1, 3, 0.5}, {2, 0.5, 5}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) w.inv.invWork[c * 3 + r] = static_cast<float>(N[r][c]);
  const double lambda = 0.5;
  RESOLV(w.fc, -0.5f);  // the damping's sign does not matter
  // R by Gauss-Jordan in double: [N + lambda I | N].
  double a[3][6];
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) {
      a[i][c] = N[i][c] + (i == c ? lambda : 0.0);
      a[i][3 + c] = N[i][c];
    }
  for (int k = 0; k < 3; ++k) {
    const double p = a[k][k];
    for (int c = 0; c < 6; ++c) a[k][c] /= p;
    for (int i = 0; i < 3; ++i)
      if (i != k) {
        const double f = a[i][k];
        for (int c = 0; c < 6; ++c) a[i][c] -= f * a[k][c];
      }
  }
  int idx = 0;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k <= i; ++k, ++idx) {
      EXPECT_NEAR(w.ds.resolution[idx], a[i][3 + k], 1e-5) << i << k;
      EXPECT_EQ(w.inv.invWork[idx], w.ds.resolution[idx]) << idx;
      EXPECT_EQ(resolutionAt(w.ds, i, k), w.ds.resolution[idx]);
      EXPECT_EQ(resolutionAt(w.ds, k, i), w.ds.resolution[idx]);
    }
  EXPECT_TRUE(w.flags.resolutionValid);
  // R31 and R22 differ, so packing by columns (R11, R21, R31, ...) would be caught.
  EXPECT_GT(std::fabs(a[2][3] - a[1][4]), 1e-3);
}

TEST(VmxuTest, SubtractsMultiple) {
  float x[] = {1, 2, 3};
  const float y[] = {1, 1, 2};
  VMXU(x, 2.0f, y, 3);
  EXPECT_FLOAT_EQ(x[0], -1);
  EXPECT_FLOAT_EQ(x[1], 0);
  EXPECT_FLOAT_EQ(x[2], -1);
}

TEST(SolveTest, SymmetricSystemWithTwoRightHandSides) {
  // A = [[4,1,2],[1,3,0],[2,0,5]], B columns: A*(1,2,3) and A*(-1,0,1).
  const float A[3][3] = {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}};
  const float X[2][3] = {{1, 2, 3}, {-1, 0, 1}};
  std::vector<float> a(3 * 5);
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) a[i * 3 + c] = A[i][c];
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < 2; ++r) {
      float b = 0;
      for (int c = 0; c < 3; ++c) b += A[i][c] * X[r][c];
      a[9 + i * 2 + r] = b;
    }
  ASSERT_TRUE(SOLVE(a.data(), 3, 2));
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < 2; ++r) EXPECT_NEAR(a[9 + i * 2 + r], X[r][i], 1e-5) << i << "," << r;
  // The coefficient part ends as the identity.
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(a[i * 3 + c], i == c ? 1.0f : 0.0f);
}

TEST(SolveTest, TinyPivotStopsAndLeavesRightHandSide) {
  // Second pivot becomes zero after the first elimination: [[1,1],[1,1]].
  float a[] = {1, 1, 1, 1, 3, 5};
  EXPECT_FALSE(SOLVE(a, 2, 1));
  EXPECT_FLOAT_EQ(a[4], 3.0f);         // row 1 scaled by its pivot 1
  EXPECT_FLOAT_EQ(a[5], 5.0f - 3.0f);  // reduced, not back-substituted
  float z[] = {0.0f, 7.0f};
  EXPECT_FALSE(SOLVE(z, 1, 1));
  EXPECT_FLOAT_EQ(z[1], 7.0f);
}

}  // namespace
}  // namespace veldo
