#pragma once
// Thinning a long series to the rows a data set can hold: rows spread evenly in the
// logarithm of time, as drawdowns are read on a log-time axis.

#include <cstddef>
#include <vector>

namespace veldo {

// Indices (increasing) of `keep` of the positive, non-decreasing times, the first and the
// last among them, the others the rows nearest to times spaced evenly in log(time) between
// them, each row taken once. All indices when there are no more than `keep` rows.
std::vector<std::size_t> logSpacedRows(const std::vector<double>& times, std::size_t keep);

}  // namespace veldo
