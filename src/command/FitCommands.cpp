// INVERT, ANALYZE and BATCH.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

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

// The completed name of a chain, as OPNRFL would open it; empty when the name is refused.
std::string completedName(RunState& rs, FixedText<16> name) {
  for (char& c : name.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!FLEXT(rs.console, rs.file.defaultDrive, name.trimmed(), "VLD", name)) return {};
  return name.trimmed();
}

// The host file a program name stands for, so that two spellings of one file (a drive or
// none, a link) are known as the same file.
std::string hostKey(RunState& rs, const std::string& programName) {
  const ResolvedPath rp = rs.console.files().resolve(programName);
  if (rp.code != fserr::ok) return {};
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(rp.path, ec);
  return (ec ? rp.path : canonical).string();
}

// A chain name as the user can read it: control characters shown as blanks.
std::string shownName(const FixedText<16>& name) {
  std::string s = name.str();
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Fits the submitted data sets of the open file. Returns false when Ctrl-K stopped a fit:
// that data set is still stored with what was found, and the batch ends there.
bool batchFile(RunState& rs) {
  const int threads = rs.batchThreads > 0 ? rs.batchThreads : defaultBatchThreads();
  if (threads > 1)
    if (const std::optional<bool> done = batchFilePooled(rs, kBatchIterations, threads))
      return *done;
  FileContext fctx = rs.fileContext();
  const FixedText<10> getWord("GET"), replaceWord("REPLACE");
  for (int i = 0; i < rs.file.dirCount && i < kMaxDataSets; ++i) {
    rs.cmdName = rs.file.dirName[i];
    if (!FILEIO(fctx, rs.cmdName, getWord)) {
      // What is in memory now belongs to another data set: nothing is fitted or stored.
      rs.console.writeLine(" " + rs.cmdName.str() + " NOT READ -- SKIPPED");
      continue;
    }
    if (rs.flags.submitted) {
      const bool equivalence = rs.flags.equivRequested;
      const BatchFitResult r = batchFit(rs, kBatchIterations, equivalence);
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
    done.push_back(hostKey(rs, rs.file.fileName.trimmed()));
    if (!batchFile(rs) || rs.file.chainName.blank()) break;
    chainedTo = completedName(rs, rs.file.chainName);
    if (chainedTo.empty()) {
      cannotFollow(shownName(rs.file.chainName));
      break;
    }
    const std::string next = hostKey(rs, chainedTo);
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
