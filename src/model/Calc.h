#pragma once
// The forward calculation: the model curve and the fitting error of the current data set.

#include "data/DataSet.h"
#include "data/RunFlags.h"
#include "model/ForwardSettings.h"
#include "model/NumericsObserver.h"

namespace veldo {

// What CALC reads and writes. The command loop builds one from its RunState; a test can
// build one over a fresh data set.
struct ForwardContext {
  DataSet& ds;
  RunFlags& flags;
  const ForwardSettings& settings;
  ModelTable& table;
  // Progress, Ctrl-K and the lines of the model functions go here.
  NumericsObserver& observer;
};

// No-op while flags.modelComputed is set. On completion calcDrawdown(1..nPointsTotal),
// fitError and (within its range) fitErrorPercent are new and modelComputed is true.
// Stopped by Ctrl-K: returns early with modelComputed still false.
void CALC(ForwardContext& ctx);

}  // namespace veldo
