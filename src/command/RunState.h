#pragma once
// Everything the run shares, in one object that the command loop owns and hands to the
// routines that need it. A test makes a fresh one over an in-memory console.

#include <array>
#include <cstdint>

#include "console/Console.h"
#include "console/FixedText.h"
#include "data/DataSet.h"
#include "data/DataSetFile.h"
#include "data/RunFlags.h"
#include "device/PenDevice.h"
#include "fit/InvWork.h"
#include "model/ForwardSettings.h"
#include "report/ListingChannel.h"

namespace veldo {

struct Defaults {
  std::int16_t screenType = 0, plotterType = 0;
  std::array<std::int16_t, 5> screenParams{}, rasterParams{};
  bool colorMonitor = false;
  bool defaultsLoaded = false;
  char defaultsDrive = ' ';
};

struct RunState {
  explicit RunState(Console& c) : console(c) {}

  Console& console;
  DataSet dataSet;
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
};

}  // namespace veldo
