// VIEW, VIEW PLATE, PLOT, PLOT PLATE, PLOTTER IS, the plotter dialog of SET PLOTTER and
// ASSIGN AXES.

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "device/Pen.h"
#include "device/Plotters.h"
#include "plot/DataPlot.h"
#include "plot/Plate.h"
#include "plot/PlotForms.h"

namespace veldo {

namespace {

// Draws a plot; when the run ends in the middle of it (Ctrl-C at a prompt, the keys of a
// script running out) the plot file is still ended with the device's closing commands.
template <class Draw>
void drawEndingOnStop(RunState& rs, DeviceContext& dc, Draw draw) {
  try {
    draw();
  } catch (const ProgramStop&) {
    if (rs.pen.plotter) rs.pen.plotter->endBrokenPlot(dc);
    throw;
  }
}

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

// The plotter side of the run, attached to the pen device the first time a plot goes to a
// plotter; its selection lasts for the run.
void attachPlotters(RunState& rs) {
  if (!rs.pen.plotter) rs.pen.plotter = std::make_shared<Plotters>(&rs.file.defaultDrive);
}

// The plotter menu, asked always (PLOTTER IS, SET PLOTTER).
void choosePlotter(RunState& rs) {
  attachPlotters(rs);
  DeviceContext dc{rs.console, rs.pen, rs.defaults};
  FixedText<16> name;
  rs.pen.plotter->IPLSET(dc, true, name);
}

LoopEntry plotCommand(RunState& rs) {
  rs.plotToPlotter = true;
  rs.plotToScreen = false;
  rs.flags.pauseBeforeMenu = rs.flags.menuMode;
  attachPlotters(rs);
  DeviceContext dc{rs.console, rs.pen, rs.defaults};
  PlotContext pc{dc, rs.dataSet, rs.flags, rs.plot};
  if (rs.cmdOperand.blank()) {
    drawEndingOnStop(rs, dc, [&] {
      rs.console.LKILL(1);
      PLOTD(pc, rs.plotToPlotter, false, rs.plotToScreen, rs.cmdOperand.view());
      rs.console.LKILL(-1);
    });
  } else if (isWord(rs, rs.cmdOperand, "PLATE")) {
    drawEndingOnStop(rs, dc, [&] { plotPlate(rs, pc); });
  } else if (isWord(rs, rs.cmdOperand, "IS")) {
    choosePlotter(rs);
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
  registry.add("PLOTTER", plotCommand);  // PLOT is a form of the word
  registry.add("SET PLOTTER", [](RunState& rs) {
    choosePlotter(rs);
    return LoopEntry::Top;
  });
}

}  // namespace veldo
