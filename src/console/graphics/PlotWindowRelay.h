#pragma once
// The terminal with a window for its plots: while a graphics mode is on and a desktop
// display is there, the graphics screen is also shown in a desktop window (full
// resolution) and keys are taken from the window as well as from the terminal. Back in
// text mode the window closes. Everything else goes to the terminal unchanged.
// VELDO_NO_WINDOW=1 in the environment keeps plots in the terminal only.
//
//   backend = withPlotWindow(makeTerminalBackend());

#include <memory>

#include "console/Console.h"

namespace veldo {

std::unique_ptr<ConsoleBackend> withPlotWindow(std::unique_ptr<ConsoleBackend> terminal);

}  // namespace veldo
