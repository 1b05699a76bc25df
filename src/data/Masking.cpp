#include "data/Masking.h"

#include <algorithm>

#include "data/Sort.h"

namespace veldo {

namespace {

// A count as stored, kept within the arrays so that a damaged data set cannot make the
// helpers run past them.
int storedCount(std::int16_t n, int capacity) { return std::clamp<int>(n, 0, capacity); }

// Stable partition of the first n entries of a and b (and c when given) by flag: the
// unflagged entries first, then the flagged ones. Returns the unflagged count.
int moveFlaggedBehind(float* a, float* b, float* c, const std::uint8_t* flag, int n) {
  std::array<float, kMaxPoints> sa{}, sb{}, sc{};
  int k = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool wantMasked = pass == 1;
    for (int j = 0; j < n; ++j) {
      if ((flag[j] != 0) != wantMasked) continue;
      const auto to = static_cast<std::size_t>(k++);
      sa[to] = a[j];
      sb[to] = b[j];
      if (c != nullptr) sc[to] = c[j];
    }
  }
  int active = 0;
  for (int j = 0; j < n; ++j) {
    if (flag[j] == 0) ++active;
  }
  std::copy_n(sa.begin(), n, a);
  std::copy_n(sb.begin(), n, b);
  if (c != nullptr) std::copy_n(sc.begin(), n, c);
  return active;
}

}  // namespace

bool hasFlowSchedule(const DataSet& ds) { return ds.testCode[0] == 'V'; }

void COPLOG(std::uint8_t* flags, bool value, int n) {
  for (int i = 0; i < n; ++i) flags[i] = value ? 255 : 0;
}

bool scheduleTotalsDiffer(const DataSet& ds) {
  return hasFlowSchedule(ds) && ds.nFlowTotal != ds.nPointsTotal;
}

void DEMASK(DataSet& ds, MaskFlags& mask) {
  const bool schedule = hasFlowSchedule(ds);

  const int active = storedCount(ds.nPoints, kMaxPoints);
  const int total = std::max(active, storedCount(ds.nPointsTotal, kMaxPoints));
  COPLOG(mask.pointMasked.data(), false, active);
  COPLOG(mask.pointMasked.data() + active, true, total - active);
  ds.nPoints = ds.nPointsTotal = static_cast<std::int16_t>(total);
  SORTL(ds.obsTime.data(), ds.obsDrawdown.data(), ds.calcDrawdown.data(), mask.pointMasked.data(),
        total, true);

  if (!schedule) return;
  const int flowActive = storedCount(ds.nFlow, kMaxFlow);
  const int flowTotal = std::max(flowActive, storedCount(ds.nFlowTotal, kMaxFlow));
  COPLOG(mask.flowMasked.data(), false, flowActive);
  COPLOG(mask.flowMasked.data() + flowActive, true, flowTotal - flowActive);
  ds.nFlow = ds.nFlowTotal = static_cast<std::int16_t>(flowTotal);
  // The schedule has no third companion; a scratch column stands in for it.
  std::array<float, kMaxFlow> unused{};
  SORTL(ds.flowTime.data(), ds.flowRate.data(), unused.data(), mask.flowMasked.data(), flowTotal,
        true);
}

void REMASK(DataSet& ds, const MaskFlags& mask) {
  const int total = storedCount(ds.nPoints, kMaxPoints);
  ds.nPoints = static_cast<std::int16_t>(moveFlaggedBehind(ds.obsTime.data(), ds.obsDrawdown.data(),
                                                           ds.calcDrawdown.data(),
                                                           mask.pointMasked.data(), total));
  ds.nPointsTotal = static_cast<std::int16_t>(total);

  if (!hasFlowSchedule(ds)) return;
  const int flowTotal = storedCount(ds.nFlow, kMaxFlow);
  ds.nFlow = static_cast<std::int16_t>(moveFlaggedBehind(
      ds.flowTime.data(), ds.flowRate.data(), nullptr, mask.flowMasked.data(), flowTotal));
  ds.nFlowTotal = static_cast<std::int16_t>(flowTotal);
}

}  // namespace veldo
