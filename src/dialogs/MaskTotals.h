#pragma once
// What the screens that restore every point show first: the two totals of a variable-rate
// test whose schedule and observations differ in length.

namespace veldo {

class Console;
struct DataSet;

// When scheduleTotalsDiffer(ds): nPointsTotal at row 23, column 10 and nFlowTotal at
// column 20, width 10 each; otherwise nothing.
void showScheduleTotals(Console& console, const DataSet& ds);

}  // namespace veldo
