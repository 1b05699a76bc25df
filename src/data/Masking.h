#pragma once
// Masking of observation points and flow-schedule entries.
//
// A masked point stays in the data set but takes no part in the fit. The data set keeps
// the active points first (1..nPoints, in time order) and the masked ones behind them
// (up to nPointsTotal); the flow schedule of a variable-rate test (first test letter V)
// likewise with nFlow and nFlowTotal. Listings and editors that show every point
// bracket their work with DEMASK (all points back in time order, a flag per point) and
// REMASK (the flags applied again). DEMASK followed by REMASK without changes restores
// the data set.
//
// Where we deviate: REMASK moves the flow schedule by the schedule's own count. Run over
// the observation count, a schedule shorter than the observations would take leftovers of
// its arrays for entries, and a longer one would lose its tail.

#include <array>
#include <cstdint>

#include "data/DataSet.h"

namespace veldo {

// The mask flags while all points are restored in time order (one-byte logicals).
struct MaskFlags {
  std::array<std::uint8_t, kMaxPoints> pointMasked{};  // per observation point
  std::array<std::uint8_t, kMaxFlow> flowMasked{};     // per schedule entry (V tests)
};

// True for a variable-rate test (first test letter V), whose schedule is masked too.
bool hasFlowSchedule(const DataSet& ds);

// flags[0..n-1] := value; nothing when n <= 0.
void COPLOG(std::uint8_t* flags, bool value, int n);

// True when a V test's schedule and observations have different totals, which the
// screens that call DEMASK show to the user first (showScheduleTotals).
bool scheduleTotalsDiffer(const DataSet& ds);

// Brings every point back in time order with its mask flag: nPoints := nPointsTotal
// (nFlow := nFlowTotal for a V test).
void DEMASK(DataSet& ds, MaskFlags& mask);

// Applies the flags: unmasked points first, then the masked ones, each group in its
// order; nPoints := the unmasked count, nPointsTotal := the total (likewise the
// schedule of a V test, over its own count).
void REMASK(DataSet& ds, const MaskFlags& mask);

}  // namespace veldo
