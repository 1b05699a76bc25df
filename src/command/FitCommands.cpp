// INVERT, ANALYZE and BATCH.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/BatchChain.h"
#include "command/BatchFit.h"
#include "command/BatchPool.h"
#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/FileSystem.h"
#include "data/DataSetFileIO.h"
#include "data/DataSetOps.h"
#include "fit/Batch.h"
#include "fit/Equivalence.h"
#include "fit/Inversion.h"
#include "fit/KeptThreads.h"
#include "fit/ModelInputs.h"
#include "model/Calc.h"
#include "text/Words.h"

namespace veldo {

namespace {

constexpr int kDefaultIterations = 5;
constexpr int kBatchIterations = 12;
constexpr float kRatioTol = 1.03f;   // a step that gains less than 3 % ends the run
constexpr float kPercentTol = 1.0f;  // as does an error below 1 %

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
  // A model that is not defined is not fitted: its "convergence" would mean nothing.
  if (const auto undefined = undefinedModelInputs(rs.dataSet); !undefined.empty()) {
    rs.console.writeLine(" NOT INVERTED: THE MODEL IS NOT DEFINED FOR");
    for (const std::string& v : undefined) rs.console.writeLine("    " + v);
    rs.console.writeLine(" PLEASE EDIT DATA PARAMETERS AND CORRECT.");
    return LoopEntry::Top;
  }
  CHEKPAR(rs.console, rs.dataSet);
  FixedText<80> text;
  TIPEIO(text, rs.dataSet.model.modelCode, rs.flags);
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
  PARBND(fc);
  return LoopEntry::Top;
}

// Fits the submitted data sets of the open file, on the pool when there is one and the
// file can go its way. doneKeys: the host files of this batch so far, the open one last.
// Returns false when Ctrl-K stopped a fit: that data set is still stored with what was
// found, and the batch ends there.
bool batchFile(RunState& rs, BatchPool* pool, const std::vector<std::string>& doneKeys) {
  if (pool)
    if (const std::optional<bool> done = pool->runFile(doneKeys)) return *done;
  FileContext fctx = rs.fileContext();
  const FixedText<10> getWord("GET"), replaceWord("REPLACE");
  // With a pool, a Ctrl-K seen while it was waited for stops these fits too.
  NumericsObserver& observer = pool ? pool->inTurn() : rs.numerics;
  for (int i = 0; i < rs.file.dirCount && i < kMaxDataSets; ++i) {
    rs.cmdName = rs.file.dirName[i];
    if (!FILEIO(fctx, rs.cmdName, getWord)) {
      // What is in memory now belongs to another data set: nothing is fitted or stored.
      rs.console.writeLine(" " + rs.cmdName.str() + " NOT READ -- SKIPPED");
      continue;
    }
    if (rs.flags.submitted) {
      const bool equivalence = rs.flags.equivRequested;
      ForwardContext fwd{rs.dataSet, rs.flags, rs.forward, rs.modelTable, observer};
      FitContext fc{fwd, rs.inv};
      const BatchFitResult r = batchFit(fc, kBatchIterations, equivalence);
      const bool stopped = r.stopped;
      rs.console.writeLine(batchResultLine(rs.dataSet));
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
  std::string chainedTo;  // the completed name of the chain being followed, if any
  auto cannotFollow = [&](const std::string& shown) {
    rs.console.writeLine(" CANNOT FOLLOW THE CHAIN TO \"" + shown + "\" -- BATCH ENDED");
  };
  // One pool for the whole chain, so that the fits of later files run while earlier ones
  // are taken in turn.
  const int threads = threadsFor(rs.batchThreads);
  std::unique_ptr<BatchPool> pool;
  if (threads > 1) pool = std::make_unique<BatchPool>(rs, kBatchIterations, threads);
  for (;;) {
    FileContext fctx = rs.fileContext();
    fctx.mayCreate = false;
    OPNRFL(fctx, rs.cmdFile, false);
    rs.console.writeLine("");
    rs.flags.pauseBeforeMenu = rs.flags.menuMode;
    if (!chainedTo.empty() && (!rs.file.fileOpen || rs.file.fileName.trimmed() != chainedTo)) {
      // Whatever is still open is not the file the chain names.
      rs.file.unit.close();
      rs.file.fileOpen = false;
      cannotFollow(chainedTo);
      break;
    }
    if (!rs.file.fileOpen || rs.file.dirCount <= 0) return LoopEntry::Top;
    done.push_back(hostKey(rs.console.files(), rs.file.fileName.trimmed()));
    if (!batchFile(rs, pool.get(), done) || rs.file.chainName.blank()) break;
    chainedTo = completedChainName(rs.console, rs.file.defaultDrive, rs.file.chainName);
    if (chainedTo.empty()) {
      cannotFollow(shownChainName(rs.file.chainName));
      break;
    }
    const std::string next = hostKey(rs.console.files(), chainedTo);
    if (std::find(done.begin(), done.end(), next) != done.end()) {
      rs.console.writeLine(" CHAIN LEADS BACK TO " + chainedTo + " -- BATCH ENDED");
      break;
    }
    rs.cmdFile.assign(chainedTo);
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
