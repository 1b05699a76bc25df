#pragma once
// Fits of data sets outside the interactive program, for scripts and pipelines
// (veldo-fit): data sets taken from text files (the program's own format and plain tables,
// as READ takes them) and from data set files, each fitted as BATCH fits a submitted data
// set (INVERT with 12 iterations or as many as asked, with its resolution; with the
// equivalence analysis if asked, in its quiet batch form), by the same routines, on a
// pool of threads. Each fit has its own console and run state, so nothing is shared.

#include <string>
#include <vector>

#include "data/DataSet.h"
#include "data/RunFlags.h"

namespace veldo {

struct FitOptions {
  int iterations = 12;       // as INVERT n
  bool equivalence = false;  // the batch equivalence analysis after the fit
  // Threads one fit may run its derivatives, trials and searches on (InvWork::threads;
  // 0: every core). fitAll gives each fit one when it runs several at once.
  int threadsPerFit = 0;
};

// One data set to fit: a text file (name empty), or data set `name` of the data set file
// at `path`.
struct FitTask {
  std::string path;
  bool dataSetFile = false;
  std::string name;
  std::string text;  // a text file's contents already read (standard input), else empty
  bool fromText = false;
};

struct FitOutcome {
  FitTask task;
  std::string error;  // why it was not fitted; empty when it was
  DataSet ds;         // the fitted data set (with its results)
  RunFlags flags;
  int iterations = 0;
  bool converged = false;
  bool equivalenceDone = false;
  std::vector<std::string> notes;  // what the reader of a plain table assumed
};

// Whether a path names a data set file (extension .VLD, any case).
bool isDataSetFile(const std::string& path);

// The tasks of a data set file: every data set in it, or only those named (a name that is
// not in the file gives a task that fails with that message). A file that cannot be
// opened gives one failing task.
std::vector<FitTask> dataSetFileTasks(const std::string& path,
                                      const std::vector<std::string>& names);

// Fits one data set.
FitOutcome fitTask(const FitTask& task, const FitOptions& options);

// Fits every task on `jobs` threads (at least 1); the outcomes come in the order of the tasks.
std::vector<FitOutcome> fitAll(const std::vector<FitTask>& tasks, const FitOptions& options,
                               int jobs);

// Stores the fitted data sets of one data set file back into it, each over its own slot as
// REPLACE does. Returns the messages of stores that failed (empty: all stored).
std::vector<std::string> storeOutcomes(const std::string& path,
                                       const std::vector<const FitOutcome*>& outcomes);

// One JSON object (one line) for an outcome; and the CSV heading and row.
std::string outcomeJson(const FitOutcome& o);
std::string outcomeCsvHeading();
std::string outcomeCsvRow(const FitOutcome& o);

}  // namespace veldo
