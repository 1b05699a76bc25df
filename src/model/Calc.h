#pragma once
// The forward calculation: the model curve and the fitting error of the current data set.

#include <functional>

#include "console/Console.h"
#include "data/DataSet.h"
#include "data/RunFlags.h"
#include "model/ForwardSettings.h"

namespace veldo {

// What CALC reads and writes. The command loop builds one from its RunState; a test can
// build one over a fresh data set.
struct ForwardContext {
  DataSet& ds;
  RunFlags& flags;
  const ForwardSettings& settings;
  ModelTable& table;
  Console& console;  // progress message, Ctrl-K polling (console.LKILL(0))
  // Selects the screen pen colour (PENCLR). The interpretation screen (flags.equivRequested)
  // passes its pen here: CALC selects colour 11 before its progress line on that screen.
  // Elsewhere it may stay empty.
  std::function<void(int)> selectPenColour = {};
};

// No-op while flags.modelComputed is set. On completion calcDrawdown(1..nPointsTotal),
// fitError and (within its range) fitErrorPercent are new and modelComputed is true.
// Stopped by Ctrl-K: returns early with modelComputed still false.
void CALC(ForwardContext& ctx);

}  // namespace veldo
