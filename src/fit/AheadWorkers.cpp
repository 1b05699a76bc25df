/*
 * Workers claim task numbers from the shared counter next_ and leave each result in its own slot
 * of done_. The caller collects slots through wait(), which turns its observer's stop request into
 * stop_. That flag does not end the claiming loop, so every slot is still marked done.
 */
#include "fit/AheadWorkers.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace veldo {

AheadWorkers::AheadWorkers(int count, int threads, float splineLast, Task task)
    : task_(std::move(task)), splineLast_(splineLast), done_(static_cast<std::size_t>(count)) {
  const int n = std::min(threads - 1, count - 1);
  if (n > 0) group_ = std::make_unique<KeptThreads::Group>(n, [this] { work(); });
}

AheadWorkers::~AheadWorkers() {
  stop_ = true;    // tasks no longer wanted end at their next poll
  group_.reset();  // waits for the workers
}

void AheadWorkers::work() {
  ModelTable* table = &keptModelTable();
  table->splineLast = splineLast_;
  for (int k = next_++; k < static_cast<int>(done_.size()); k = next_++) {
    Done& d = done_[static_cast<std::size_t>(k)];
    d.recorded = std::make_unique<RecordingObserver>(stop_);
    d.recorded->armStop();
    // A worker's later tasks start from the value its previous one left, not the caller's, so
    // mustRedo() needs it per task.
    d.splineLastBefore = table->splineLast;
    task_(k, *table, *d.recorded);
    d.splineLastAfter = table->splineLast;
    {
      std::lock_guard<std::mutex> lock(m_);
      d.done = true;
    }
    cv_.notify_all();
  }
}

AheadWorkers::Done& AheadWorkers::wait(int k, NumericsObserver& observer) {
  Done& d = done_[static_cast<std::size_t>(k)];
  for (;;) {
    std::unique_lock<std::mutex> lock(m_);
    if (cv_.wait_for(lock, std::chrono::milliseconds(1), [&] { return d.done; })) break;
    lock.unlock();
    if (observer.stopRequested()) stop_ = true;
  }
  return d;
}

}  // namespace veldo
