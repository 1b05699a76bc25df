#pragma once
// Everything the run shares, in one object that the command loop owns and hands to the
// routines that need it. A test makes a fresh one over an in-memory console.

#include <array>
#include <cstdint>
#include <string>

#include "command/CommandLine.h"
#include "command/Menu.h"
#include "console/Console.h"
#include "data/DataSet.h"
#include "data/DataSetFile.h"
#include "data/DataSetFileIO.h"
#include "data/Masking.h"
#include "data/PlateFile.h"
#include "data/RunFlags.h"
#include "device/PenDevice.h"
#include "dialogs/FileNamePrompt.h"
#include "dialogs/NumericsScreen.h"
#include "dialogs/ScreenSetup.h"
#include "fit/InvWork.h"
#include "forms/DefaultsFile.h"
#include "forms/InputState.h"
#include "interpret/PointMasking.h"
#include "model/Calc.h"
#include "model/ForwardSettings.h"
#include "plot/PlotContext.h"
#include "report/ListingChannel.h"
#include "text/FixedText.h"

namespace veldo {

struct RunState {
  explicit RunState(Console& c) : console(c) { pen.chooseScreen = SCRSET; }

  Console& console;
  DataSet dataSet;
  // The mask flags while DEMASK has every point back in time order (until REMASK).
  MaskFlags mask;
  // The blink of the masking crosshair, calibrated once for the run.
  CrosshairPace crosshair;
  RunFlags flags;
  DataSetFile file;
  ForwardSettings forward;
  ModelTable modelTable;
  InvWork inv;
  ListingChannel listing;
  PenDevice pen;
  Defaults defaults;

  // Operands of the current command, blank-padded.
  FixedText<10> cmdWord, cmdOperand;
  FixedText<8> cmdName;
  FixedText<16> cmdFile;
  FixedText<8> menuDataSetName;
  FixedText<16> helpFileName{"VELDO.HLP"};
  FixedText<16> printerName{"PRN"};
  bool printerOpen = false;
  std::int16_t nextSetIndex = 0;

  // Keys, the field editor and the command-line buffer (cmdLine and its companions).
  Keyboard keyboard{console};
  // Where OPEN, GET and the others take a file name from when the statement gives none.
  StatementFileNamePrompt filePrompt{keyboard, file.defaultDrive};
  // What the forward calculation and the fit show while they run, and their Ctrl-K.
  NumericsScreen numerics{console, &keyboard};
  // The vocabulary; mixed-case abbreviation patterns after start-up.
  CommandWords commandWords = makeCommandWords();

  // The menu's definition, the lines on show and the entry chosen last.
  MenuState menu;

  // Threads BATCH fits the data sets of a file on; 0: one per core.
  int batchThreads = 0;

  // Start in command mode even where the menu exists (option --command).
  bool startInCommandMode = false;
  // veldo FILE: a data set file (.VLD) opened at start-up instead of the sample, or a text
  // file READ after start-up. Empty: the sample.
  std::string startupFile;

  // The unread values of the last plate file read, written back by WRITE PLATE.
  PlateFileReserve plateReserve;

  // State the data plot shares with the drawings made into its axes afterwards.
  PlotState plot;

  // Plot destinations handed to the data plot (VIEW and PLOT set them).
  bool plotToPlotter = false, plotReserved = false, plotToScreen = true;

  // What the data set file routines work on.
  FileContext fileContext() { return FileContext{dataSet, flags, file, console, filePrompt}; }
  // What the forward calculation works on: the current data set with the run's settings.
  ForwardContext forwardContext() {
    return ForwardContext{dataSet, flags, forward, modelTable, numerics};
  }
};

}  // namespace veldo
