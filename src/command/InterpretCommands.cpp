// INTERPRET and MASK: the interactive interpretation screen and the point masking on it.

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "data/DataSetOps.h"
#include "interpret/InterpretScreen.h"

namespace veldo {

namespace {

void runScreen(RunState& rs) {
  ForwardContext fwd = rs.forwardContext();
  DeviceContext dc{rs.console, rs.pen, rs.defaults};
  PlotContext pc{dc, rs.dataSet, rs.flags, rs.plot};
  InterpretContext ic{fwd, rs.numerics, rs.inv, pc, rs.mask, rs.crosshair};
  rs.console.LKILL(-1);
  VLEGRF(ic, rs.cmdWord.view());
  rs.console.LKILL(-1);
}

LoopEntry interpretCommand(RunState& rs) {
  CHEKPAR(rs.console, rs.dataSet);
  FixedText<80> text;
  TIPEIO(text, rs.dataSet.model.modelCode, rs.flags);
  // The screen computes curves of the model: an unknown model code is refused as FORWARD
  // refuses it.
  if (!rs.flags.modelValid) {
    rs.console.message("INVALID MODEL TYPE;;PLEASE CHOOSE A MODEL (EDIT MODEL)");
    return LoopEntry::Top;
  }
  runScreen(rs);
  return LoopEntry::Top;
}

LoopEntry maskCommand(RunState& rs) {
  CHEKPAR(rs.console, rs.dataSet);
  runScreen(rs);
  return LoopEntry::Top;
}

}  // namespace

void registerInterpretCommands(CommandRegistry& registry) {
  registry.add("INTERPRET", interpretCommand);
  registry.add("MASK", maskCommand);
}

}  // namespace veldo
