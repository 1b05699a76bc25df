// Small dense systems of the fit, in single precision as the fit stores its values.

#include <cmath>

#include "fit/Inversion.h"

namespace veldo {

float XTY(const float* x, int incX, const float* y, int incY, int n) {
  float sum = 0.0f;
  for (int k = 0; k < n; ++k) sum += x[k * incX] * y[k * incY];
  return sum;
}

void VMXU(float* x, float a, const float* y, int n) {
  for (int k = 0; k < n; ++k) x[k] -= a * y[k];
}

bool SOLVE(float* a, int n, int m) {
  float* rhs = a + n * n;
  auto coef = [&](int i, int c) -> float& { return a[i * n + c]; };
  // Forward elimination, no pivoting: the systems are N + lambda I with lambda > 0.
  for (int k = 0; k < n; ++k) {
    const float pivot = coef(k, k);
    if (!(std::fabs(pivot) >= 1.0e-10f)) return false;
    const float r = 1.0f / pivot;
    for (int c = k + 1; c < n; ++c) coef(k, c) *= r;
    for (int s = 0; s < m; ++s) rhs[k * m + s] *= r;
    coef(k, k) = 1.0f;
    for (int i = k + 1; i < n; ++i) {
      const float f = coef(i, k);
      VMXU(&coef(i, k + 1), f, &coef(k, k + 1), n - k - 1);
      VMXU(&rhs[i * m], f, &rhs[k * m], m);
      coef(i, k) = 0.0f;
    }
  }
  // Back substitution, column by column from the last to the second.
  for (int k = n - 1; k >= 1; --k) {
    for (int i = 0; i < k; ++i) {
      const float f = coef(i, k);
      VMXU(&rhs[i * m], f, &rhs[k * m], m);
      coef(i, k) = 0.0f;
    }
  }
  return true;
}

}  // namespace veldo
