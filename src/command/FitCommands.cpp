// INVERT, ANALYZE and BATCH.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "data/DataSetFileIO.h"
#include "data/DataSetOps.h"
#include "fit/Batch.h"
#include "fit/Equivalence.h"
#include "fit/Inversion.h"
#include "forms/Words.h"
#include "model/Calc.h"

namespace veldo {

namespace {

constexpr int kDefaultIterations = 5;
constexpr int kBatchIterations = 12;
constexpr float kRatioTol = 1.03f;    // a step that gains less than 3 % ends the run
constexpr float kPercentTol = 1.0f;   // as does an error below 1 %

// Inverts the current data set with the run's settings; Ctrl-K is armed around it.
void invertCurrent(RunState& rs, int maxIter) {
  ForwardContext fwd = rs.forwardContext();
  FitContext fc{fwd, rs.inv};
  rs.console.LKILL(1);
  INVERT(fc, maxIter, kRatioTol, kPercentTol);
  rs.console.LKILL(-1);
  rs.flags.equivalenceValid = false;
}

LoopEntry invertCommand(RunState& rs, const CommandRegistry& registry) {
  CHEKPAR(rs.console, rs.dataSet);
  FixedText<80> text;
  TIPEIO(rs.console, text, rs.dataSet.model.modelCode, rs.flags, true);
  std::int32_t n = 0;
  if (!rs.cmdOperand.blank() && !readIntField(rs.cmdOperand.view(), n)) {
    reportInvalid(rs.console, rs.cmdOperand);
    return LoopEntry::Top;
  }
  if (n <= 0) n = kDefaultIterations;
  if (!rs.flags.modelValid) {
    rs.console.message("INVALID MODEL TYPE;;PLEASE CHOOSE A MODEL (EDIT MODEL)");
    return LoopEntry::Top;
  }
  rs.cmdOperand.fill(' ');
  rs.console.writeLine("");
  invertCurrent(rs, std::min<std::int32_t>(n, 30000));
  // Then as FORWARD: the curve of the fitted parameters and the short list.
  ForwardContext fwd = rs.forwardContext();
  rs.console.LKILL(1);
  CALC(fwd);
  rs.console.LKILL(-1);
  return registry.run("SHOW", rs);
}

LoopEntry analyzeCommand(RunState& rs) {
  if (!rs.flags.resolutionValid) {
    rs.console.message(" PLEASE PERFORM INVERSION FIRST");
    return LoopEntry::Top;
  }
  ForwardContext fwd = rs.forwardContext();
  FitContext fc{fwd, rs.inv};
  PARBND(fc, &rs.keyboard);
  return LoopEntry::Top;
}

// A file name as the directory of processed files keeps it: completed, upper case.
std::string fileKey(RunState& rs, FixedText<16> name) {
  FLEXT(rs.console, rs.file.defaultDrive, name, "VLD");
  std::string key = name.trimmed();
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Fits the submitted data sets of the open file. Returns false when Ctrl-K stopped a fit:
// that data set is still stored with what was found, and the batch ends there.
bool batchFile(RunState& rs) {
  FileContext fctx = rs.fileContext();
  const FixedText<10> getWord("GET"), replaceWord("REPLACE");
  for (int i = 0; i < rs.file.dirCount && i < kMaxDataSets; ++i) {
    rs.cmdName = rs.file.dirName[i];
    FILEIO(fctx, rs.cmdName, getWord);
    if (rs.flags.submitted) {
      rs.flags.modelComputed = rs.flags.resolutionValid = false;
      const bool equivalence = rs.flags.equivRequested;
      rs.flags.equivRequested = false;
      invertCurrent(rs, kBatchIterations);
      bool stopped = rs.inv.stopped;
      rs.console.writeLine(batchResultLine(rs.dataSet));
      // The analysis needs the resolution of a complete step, as ANALYZE does.
      if (equivalence && rs.flags.resolutionValid && !stopped) {
        ForwardContext fwd = rs.forwardContext();
        FitContext fc{fwd, rs.inv};
        stopped = !PARBND(fc, nullptr);
      }
      FILEIO(fctx, rs.cmdName, replaceWord);
      if (stopped) {
        rs.console.writeLine(" BATCH STOPPED");
        return false;
      }
    } else {
      ForwardContext fwd = rs.forwardContext();
      FitContext fc{fwd, rs.inv};
      ERROUT(fc, rs.cmdName, 0);
      if (rs.flags.modelComputed) ERROUT(fc, rs.cmdName, 1);
    }
    rs.console.writeLine("");
  }
  return true;
}

LoopEntry batchCommand(RunState& rs) {
  if (!rs.cmdOperand.blank()) {
    reportInvalid(rs.console, rs.cmdOperand);
    return LoopEntry::Top;
  }
  // Files done in this batch: a chain that leads back to one of them ends the batch.
  std::vector<std::string> done;
  for (;;) {
    FileContext fctx = rs.fileContext();
    OPNRFL(fctx, rs.cmdFile, false);
    rs.console.writeLine("");
    rs.flags.pauseBeforeMenu = rs.flags.menuMode;
    if (!rs.file.fileOpen || rs.file.dirCount <= 0) return LoopEntry::Top;
    done.push_back(fileKey(rs, rs.file.fileName));
    if (!batchFile(rs) || rs.file.chainName.blank()) break;
    const std::string next = fileKey(rs, rs.file.chainName);
    if (std::find(done.begin(), done.end(), next) != done.end()) {
      rs.console.writeLine(" CHAIN LEADS BACK TO " + next + " -- BATCH ENDED");
      break;
    }
    rs.cmdFile.assign(rs.file.chainName.view());
  }
  rs.flags.pauseBeforeMenu = rs.flags.menuMode;
  return LoopEntry::Top;
}

}  // namespace

void registerFitCommands(CommandRegistry& registry) {
  const CommandRegistry* reg = &registry;
  registry.add("INVERT", [reg](RunState& rs) { return invertCommand(rs, *reg); });
  registry.add("ANALYZE", [](RunState& rs) { return analyzeCommand(rs); });
  registry.add("BATCH", [](RunState& rs) { return batchCommand(rs); });
}

}  // namespace veldo
