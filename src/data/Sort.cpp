#include "data/Sort.h"

#include <cmath>
#include <utility>

namespace veldo {

void SORTL(float* x, float* y, float* z, std::uint8_t* m, int n, bool all) {
  // After each pass the largest unsorted value has reached its place, so the next pass
  // stops one position earlier. Equal values are never exchanged: the sort is stable.
  for (int last = n - 1; last > 0; --last) {
    bool exchanged = false;
    for (int i = 0; i < last; ++i) {
      if (x[i] > x[i + 1]) {
        std::swap(x[i], x[i + 1]);
        std::swap(y[i], y[i + 1]);
        if (all) {
          std::swap(z[i], z[i + 1]);
          std::swap(m[i], m[i + 1]);
        }
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }
}

void FINDNX(const float* x, int n, float& xmin, float& xmax) {
  for (int i = 0; i < n; ++i) {
    if (std::fabs(x[i]) > 2.0e7f) continue;
    if (x[i] < xmin) xmin = x[i];
    if (x[i] > xmax) xmax = x[i];
  }
}

}  // namespace veldo
