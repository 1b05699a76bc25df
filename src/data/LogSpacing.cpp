#include "data/LogSpacing.h"

#include <algorithm>
#include <cmath>

namespace veldo {

std::vector<std::size_t> logSpacedRows(const std::vector<double>& times, std::size_t keep) {
  const std::size_t n = times.size();
  std::vector<std::size_t> out;
  if (n <= keep || keep == 0) {
    for (std::size_t i = 0; i < n; ++i) out.push_back(i);
    return out;
  }
  if (keep == 1) return {0};
  const double first = std::log(times.front()), last = std::log(times.back());
  std::size_t at = 0;  // rows before `at` are used or passed
  for (std::size_t k = 0; k < keep; ++k) {
    // The last rows must stay for the picks still to come.
    const std::size_t latest = n - (keep - k);
    std::size_t pick;
    if (k == 0) {
      pick = 0;
    } else if (k + 1 == keep) {
      pick = n - 1;
    } else {
      const double target =
          first + (last - first) * static_cast<double>(k) / static_cast<double>(keep - 1);
      // The first row at or past the target, or the one before it when that is nearer.
      const auto it =
          std::lower_bound(times.begin() + static_cast<long>(at), times.end(), std::exp(target));
      pick = static_cast<std::size_t>(it - times.begin());
      if (pick >= n) pick = n - 1;
      if (pick > at && std::fabs(std::log(times[pick - 1]) - target) <=
                           std::fabs(std::log(times[pick]) - target))
        --pick;
      pick = std::clamp(pick, at, latest);
    }
    out.push_back(pick);
    at = pick + 1;
  }
  return out;
}

}  // namespace veldo
