#pragma once
// Tasks of one computation run ahead of their turn on worker threads, and handed back in
// order on the caller's thread. Task 0 is never run ahead: the caller runs it in its turn on
// the real data set, so that a Ctrl-K typed ahead stops it at its first poll. Every other task
// runs on a worker (a thread kept for the run, with the model table it keeps, starting from
// the caller's last spline answer; the roots a table keeps only save time) and a recording
// observer, whose record the caller replays when it takes the task. While the caller waits
// it polls its own observer, and a Ctrl-K stops every worker at its next poll. The
// equivalence bound searches, the inversion step's derivative curves and its first trial
// dampings run this way.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "fit/Inversion.h"
#include "fit/KeptThreads.h"
#include "fit/RecordingObserver.h"
#include "model/Calc.h"

namespace veldo {

// What a task that runs ahead works on: a copy of the fit's data set, flags and work area,
// and the fit over them on the worker's model table and observer.
struct FitCopy {
  DataSet ds;
  RunFlags flags;
  InvWork inv;

  void copyFrom(FitContext& fc) {
    ds = fc.ds();
    flags = fc.flags();
    inv = fc.inv;
  }
  // work(FitContext&) on the copy.
  template <class Work>
  void run(const ForwardSettings& settings, ModelTable& table, NumericsObserver& observer,
           Work&& work) {
    ForwardContext fwd{ds, flags, settings, table, observer};
    FitContext fc{fwd, inv};
    work(fc);
  }
};

class AheadWorkers {
 public:
  // What one task left: what it would have shown, and the spline's last answer before and
  // after it (a task whose answer depended on it must be redone when it differs).
  struct Done {
    std::unique_ptr<RecordingObserver> recorded;
    float splineLastBefore = 0, splineLastAfter = 0;
    bool done = false;
  };
  // task(k, table, observer): runs task k (1..count-1) on a worker.
  using Task = std::function<void(int k, ModelTable& table, NumericsObserver& observer)>;

  // Starts min(threads, count) - 1 workers over tasks 1..count-1.
  AheadWorkers(int count, int threads, float splineLast, Task task);
  ~AheadWorkers();  // stops what still runs and waits for the workers
  AheadWorkers(const AheadWorkers&) = delete;
  AheadWorkers& operator=(const AheadWorkers&) = delete;

  // Waits for task k (k >= 1), polling observer's stop request meanwhile.
  Done& wait(int k, NumericsObserver& observer);
  // True when task k's answer depended on the spline's last answer and that differs now.
  static bool mustRedo(const Done& d, float splineLastNow) {
    return d.recorded->offTable() && d.splineLastBefore != splineLastNow;
  }
  void stop() { stop_ = true; }
  bool stopped() const { return stop_; }

 private:
  void work();

  Task task_;
  float splineLast_;
  std::vector<Done> done_;
  std::atomic<bool> stop_{false};
  std::atomic<int> next_{1};
  std::mutex m_;
  std::condition_variable cv_;
  std::unique_ptr<KeptThreads::Group> group_;
};

}  // namespace veldo
