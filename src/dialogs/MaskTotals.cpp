/*
 * Writes the point and flow totals on row 23 when the schedule check finds them different.
 */
#include "dialogs/MaskTotals.h"

#include "data/Masking.h"
#include "forms/Fields.h"

namespace veldo {

void showScheduleTotals(Console& console, const DataSet& ds) {
  if (!scheduleTotalsDiffer(ds)) return;
  INTOUT(console, 23, 10, ds.nPointsTotal, 10);
  INTOUT(console, 23, 20, ds.nFlowTotal, 10);
}

}  // namespace veldo
