// VIEW, VIEW PLATE and ASSIGN AXES.

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "device/Pen.h"
#include "plot/DataPlot.h"
#include "plot/Plate.h"
#include "plot/PlotForms.h"

namespace veldo {

namespace {

// The plate: its form, then data plot, parameter box and border as one plot.
void plotPlate(RunState& rs, PlotContext& pc) {
  bool showEquivalence = false;
  GETWIN(pc, rs.keyboard, rs.flags.equivalenceValid, showEquivalence);
  rs.console.clearScreen();
  rs.console.LKILL(1);
  PLOTD(pc, rs.plotToPlotter, false, rs.plotToScreen, "");
  PLTMDL(pc, showEquivalence);
  BORDER(pc);
  PLOTXY(pc.dc, 0.0f, 0.0f, pen::End);
  rs.console.LKILL(-1);
  rs.dataSet.plate.plateEdited = false;
}

LoopEntry viewCommand(RunState& rs) {
  rs.plotToPlotter = false;
  rs.plotToScreen = true;
  DeviceContext dc{rs.console, rs.pen, rs.defaults};
  PlotContext pc{dc, rs.dataSet, rs.flags, rs.plot};
  if (rs.cmdOperand.blank()) {
    // Ctrl-K stops the drawing; what was drawn stays until a key is pressed.
    rs.console.LKILL(1);
    PLOTD(pc, rs.plotToPlotter, false, rs.plotToScreen, rs.cmdOperand.view());
    rs.console.LKILL(-1);
  } else if (isWord(rs, rs.cmdOperand, "PLATE")) {
    plotPlate(rs, pc);
  } else {
    reportInvalid(rs.console, rs.cmdOperand);
  }
  return LoopEntry::Top;
}

LoopEntry assignCommand(RunState& rs) {
  if (!rs.cmdOperand.blank() && !isWord(rs, rs.cmdOperand, "AXES")) {
    reportInvalid(rs.console, rs.cmdOperand);
    return LoopEntry::Top;
  }
  DeviceContext dc{rs.console, rs.pen, rs.defaults};
  PlotContext pc{dc, rs.dataSet, rs.flags, rs.plot};
  FIXPLT(pc, rs.keyboard);
  return LoopEntry::Top;
}

}  // namespace

void registerPlotCommands(CommandRegistry& registry) {
  registry.add("VIEW", viewCommand);
  registry.add("ASSIGN", assignCommand);
}

}  // namespace veldo
