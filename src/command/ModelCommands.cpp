// FORWARD, FORWARD LIMITS, MODEL IS and TRANSFER.

#include <algorithm>

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "data/DataSetOps.h"
#include "dialogs/ForwardLimits.h"
#include "forms/WordReader.h"
#include "model/Calc.h"
#include "text/Words.h"

namespace veldo {

namespace {

constexpr int kModelIsValues = 5;  // S, T, beta or Sy, anisotropy, the fifth slot

// The checks before a forward calculation: the well screens against the thickness and the
// model code.
void forwardPreamble(RunState& rs) {
  CHEKPAR(rs.console, rs.dataSet);
  FixedText<80> text;
  TIPEIO(text, rs.dataSet.model.modelCode, rs.flags);
}

// The model curve of the current parameters, with Ctrl-K armed; false (after the message)
// when the model code is not a valid one.
bool computeModel(RunState& rs) {
  if (!rs.flags.modelValid) {
    rs.console.message("INVALID MODEL TYPE;;PLEASE CHOOSE A MODEL (EDIT MODEL)");
    return false;
  }
  ForwardContext ctx = rs.forwardContext();
  rs.console.LKILL(1);
  CALC(ctx);
  rs.console.LKILL(-1);
  return true;
}

LoopEntry forwardCommand(RunState& rs, const CommandRegistry& registry) {
  forwardPreamble(rs);
  // Only the full word: LIMITS is no word of the vocabulary, so it has no abbreviation.
  if (LCUQEQ(rs.cmdOperand.view(), "LIMITS    ", 10)) {
    LIMIN(rs.keyboard, rs.forward);
    return LoopEntry::ResultsInvalid;
  }
  if (!computeModel(rs)) return LoopEntry::Top;
  // The listing of the result; the second word chooses what SHOW lists.
  return registry.run("SHOW", rs);
}

LoopEntry modelIsCommand(RunState& rs) {
  if (!isWord(rs, rs.cmdOperand, "IS")) {
    reportInvalid(rs.console, rs.cmdOperand);
    return LoopEntry::Top;
  }
  for (int k = 0; k < kModelIsValues; ++k) {
    float value = 0.0f;
    if (JNUMIN(rs.keyboard, value) != 0) break;
    rs.dataSet.model.param[k] = value;
  }
  return LoopEntry::ResultsInvalid;
}

// The model curve becomes the observations of a new data set, which the user names.
LoopEntry transferCommand(RunState& rs, const CommandRegistry& registry) {
  DataSet& ds = rs.dataSet;
  // Without a current curve the copy would put zeros, or the curve of parameters since
  // changed, over the observations: compute it first, and leave the data alone when that
  // is not possible or is stopped.
  if (!rs.flags.modelComputed) {
    forwardPreamble(rs);
    if (!computeModel(rs) || !rs.flags.modelComputed) return LoopEntry::Top;
  }
  const int n = std::clamp<int>(ds.nPointsTotal, 0, kMaxPoints);
  for (int i = 0; i < n; ++i) ds.obsDrawdown[i] = ds.calcDrawdown[i];
  rs.flags.resolutionValid = rs.flags.equivalenceValid = rs.flags.modelComputed = false;
  rs.cmdName.fill(' ');
  return registry.run("RENAME", rs);
}

}  // namespace

void registerModelCommands(CommandRegistry& registry) {
  // The handlers reach SHOW and RENAME through the registry, which lives for the run.
  const CommandRegistry* reg = &registry;
  registry.add("FORWARD", [reg](RunState& rs) { return forwardCommand(rs, *reg); });
  registry.add("MODEL", [](RunState& rs) { return modelIsCommand(rs); });
  registry.add("TRANSFER", [reg](RunState& rs) { return transferCommand(rs, *reg); });
}

}  // namespace veldo
