// The parameter resolution matrix of a damped least-squares step.

#include <algorithm>
#include <cmath>

#include "fit/Inversion.h"

namespace veldo {

void RESOLV(FitContext& fc, float lambda) {
  DataSet& ds = fc.ds();
  float* w = fc.inv.invWork.data();
  const int n = ds.model.nParams;
  if (n < 1 || n > kMaxFitParams) return;
  lambda = std::fabs(lambda);
  // The system lies behind the normal matrix (N at w[0..n*n), column by column).
  float* a = w + n * n;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < n; ++c) {
      const float nic = w[c * n + i];
      a[i * n + c] = nic + (i == c ? lambda : 0.0f);
      a[n * n + i * n + c] = nic;  // right-hand side c of equation i: column c of N
    }
  }
  SOLVE(a, n, n);
  // Pack the lower triangle row by row; the system above has been consumed by now.
  float packed[kMaxFitParams * (kMaxFitParams + 1) / 2];
  int idx = 0;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k <= i; ++k) packed[idx++] = a[n * n + i * n + k];
  std::copy_n(packed, idx, w);
  ds.resolution.fill(0.0f);
  std::copy_n(packed, std::min<int>(idx, static_cast<int>(ds.resolution.size())),
              ds.resolution.begin());
  fc.flags().resolutionValid = true;
}

float resolutionAt(const DataSet& ds, int i, int k) {
  if (k > i) std::swap(i, k);
  if (k < 0) return 0.0f;
  const int idx = i * (i + 1) / 2 + k;
  return idx < static_cast<int>(ds.resolution.size()) ? ds.resolution[idx] : 0.0f;
}

}  // namespace veldo
