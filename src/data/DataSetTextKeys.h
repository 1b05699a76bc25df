#pragma once
// The keys of the program's own text format, in their written order: one list for both
// directions, as the binary records keep one field list per part. Io is the writer (with
// a const data set), the reader of one `key: value` line (which acts on the entry of its
// key only) or the list of key names; so what is written and what is read cannot drift
// apart. The format is described in docs/data-files.md.

#include <algorithm>
#include <utility>

#include "data/DataSet.h"
#include "data/PlateLimits.h"

namespace veldo {

// A word of a flag list (`results: computed resolution`) and the flag it stands for.
template <class B>
struct FlagWord {
  const char* word;
  B& on;
};
template <class B>
FlagWord<B> flagWord(const char* word, B& on) {
  return {word, on};
}

// D is DataSet or const DataSet, F RunFlags or const RunFlags.
template <class Io, class D, class F>
void textKeys(Io& io, D& ds, F& flags) {
  auto& p = ds.plate;
  auto& ax = ds.axes;
  // Parameters in use: the lengths of the result lists as written.
  const int n = std::clamp<int>(ds.model.nParams, 0, kMaxModelParams);
  io.format("format");
  io.text("name", ds.dataSetName);
  io.testCode("test", ds.testCode);
  io.modelCode("model", ds.model.modelCode);
  io.integer("parameters", ds.model.nParams, 0, kMaxModelParams, "0 TO 4 EXPECTED");
  io.units("units", ds);
  io.numbers("rate", ds.testRate);
  io.numbers("radius", ds.obsRadius);
  io.numbers("depth", ds.wellDepth);
  io.numbers("thickness", ds.aquiferThickness);
  io.numbers("casing-radius", ds.casingRadius);
  io.numbers("water-table", ds.waterTable);
  io.numbers("duration", ds.pumpDuration);
  io.numbers("pump-screen", ds.pumpScreenTop, ds.pumpScreenBottom);
  io.numbers("obs-screen", ds.obsScreenTop, ds.obsScreenBottom);
  io.numbers("spare", ds.screenSpare[0], ds.screenSpare[1]);
  io.text("client", ds.client);
  io.text("location", ds.location);
  io.text("county", ds.county);
  io.text("well", ds.obsWellNo);
  io.text("project", ds.project);
  io.text("date", ds.testDate);
  io.text("aquifer", ds.aquiferName);
  io.text("pumping-well", ds.pumpWellNo);
  // Written: all slots but the last (the model code's); read: at least one.
  io.list("param", ds.model.param, kParamSlots - 1, 1, kParamSlots - 1);
  io.fixed("fixed", ds.model.paramFixed);
  io.words("results", false, flagWord("computed", flags.modelComputed),
           flagWord("resolution", flags.resolutionValid),
           flagWord("equivalence", flags.equivalenceValid), flagWord("submitted", flags.submitted),
           flagWord("equivalence-requested", flags.equivRequested));
  io.numbers("fit-error", ds.fitError, ds.fitErrorPercent);
  io.list("resolution", ds.resolution, n * (n + 1) / 2, 0, 10);
  io.list("param-low", ds.paramLow, n, 0, kMaxModelParams);
  io.list("param-high", ds.paramHigh, n, 0, kMaxModelParams);
  io.eqModels("eq-model", ds.eqModel, n);
  io.list("eq-error", ds.eqModelError, 2 * n, 0, 2 * kMaxModelParams);
  io.numbers("plate", p.borderLeft, p.borderRight, p.borderBottom, p.borderTop, p.dataLeft,
             p.dataRight, p.flowBottom, p.flowTop, p.dataBottom, p.dataTop, p.modelLeft,
             p.modelRight, p.modelBottom, p.modelTop, p.titleBlockSize, p.shrinkFactor,
             p.borderSpacing);
  io.require(
      "plate", [&] { return plateWithinLimits(p); }, "VALUES BEYOND THE PLATE LIMITS");
  io.integer("plate-lines", p.borderLines, 0, kMaxBorderLines, "BEYOND THE PLATE LIMITS (0 TO 9)");
  io.text("plate-label", p.plateLabel);
  io.words("plate-flags", true, flagWord("label", p.labelPlate), flagWord("draft", p.draftCopy),
           flagWord("equivalent", p.plotEquivalent));
  io.numbers("axes", ax.xDivSize, ax.yDivSize, ax.xDivCount, ax.yDivCount, ax.xStart, ax.yStart,
             ax.xStep, ax.yStep, ax.xMinorCount, ax.yMinorCount);
  io.words("axes-flags", true, flagWord("x-log", ax.xLog), flagWord("y-log", ax.yLog),
           flagWord("y-down", ax.yDown), flagWord("manual", ax.manualScale));
  io.numbers("flow-axis", ax.altYDivSize, ax.altYDivCount, ax.altYStart, ax.altYStep,
             ax.altYMinorCount);
  io.words("flow-axis-flags", true, flagWord("log", ax.altYLog), flagWord("down", ax.altYDown));
  io.numbers("reserved", ds.reservedReal, ds.reservedByte);
  io.counts("flow-points", ds.nFlow, ds.nFlowTotal, kMaxFlow);
  io.schedule("schedule", ds);
  io.spareFlows("spare-flow", ds);
  io.sparePoints("spare-point", ds);
  io.counts("points", ds.nPoints, ds.nPointsTotal, kMaxPoints);
}

}  // namespace veldo
