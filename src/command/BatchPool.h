#pragma once
// BATCH over a chain of files on one pool of threads, with the same output, in the same
// order, and the same stored results as one data set after the other. In each file's turn
// every data set is read first (quietly), and the files later in the chain are read ahead
// the same way, so that the fits of the whole chain are in flight at once, each started by
// when its result will be wanted (a file waits for its slowest fit, and the slowest of the
// last file would otherwise start last). Each fit runs in a worker on a copy of the data
// set, its flags and a work area, with the run's settings (read only) and the model table
// the worker's thread keeps; what it would have shown is recorded there and shown on the
// real screen in file order, followed by the result line and the store, exactly as the plain
// batch does them. A data set read ahead is fitted in a worker only as it was read: in the
// file's turn it is read again, and what differs is fitted anew. Ctrl-K, polled on the real
// console while the batch waits, stops every worker at its next poll.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "command/BatchInputs.h"
#include "command/RunState.h"
#include "command/SharedStopObserver.h"
#include "fit/KeptThreads.h"

namespace veldo {

class BatchPool {
 public:
  // A pool of threads - 1 workers (the calling thread is the other, mostly waiting) for one
  // BATCH command, on threads kept for the run.
  BatchPool(RunState& rs, int iterations, int threads);
  ~BatchPool();  // drops what is not wanted any more and waits for the workers
  BatchPool(const BatchPool&) = delete;
  BatchPool& operator=(const BatchPool&) = delete;

  // The batch of the open file, opened in its turn; doneKeys: the host files of this batch
  // so far (hostKey), the open one last. Returns nothing (and has shown and changed
  // nothing) when this file must go the plain way (see readBatchInputs). Otherwise as the
  // plain batch: false when Ctrl-K stopped a fit (that data set is stored with what was
  // found, the batch ends there).
  std::optional<bool> runFile(const std::vector<std::string>& doneKeys);

  // The observer of a fit the batch runs in its turn on the real screen.
  NumericsObserver& inTurn() { return inTurn_; }

 private:
  struct Task;
  struct Ahead {
    std::string key;
    FixedText<16> chainName;
    std::vector<Task*> bySlot;  // nullptr where nothing is fitted
  };

  Task* addTask(const BatchInput& in, long order);
  void release(const std::vector<Task*>& tasks);
  // Forgets t (nullptr: nothing): taken, or no longer wanted. One still running is left
  // to end, unused.
  void drop(Task* t);
  // Reads the chain ahead up to kFilesAhead files; their fits join fresh.
  void readAhead(const std::vector<std::string>& doneKeys, std::vector<Task*>& fresh);
  void work();
  // Polls the real console once for a Ctrl-K; true when the batch is to stop.
  bool stopTyped();
  // Waits for t, polling the real console for Ctrl-K meanwhile.
  void wait(Task& t);

  RunState& rs_;
  const int iterations_;
  const int workers_;
  const float baseSplineLast_;
  bool firstFitDone_ = false;
  long nextOrder_ = 0;
  std::deque<Ahead> ahead_;

  std::atomic<bool> stop_{false};
  SharedStopObserver inTurn_;
  std::mutex m_;
  std::condition_variable work_, done_;
  bool shutdown_ = false;
  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<Task*> pending_;
  std::unique_ptr<KeptThreads::Group> group_;
};

}  // namespace veldo
