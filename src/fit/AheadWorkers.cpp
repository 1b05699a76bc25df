#include "fit/AheadWorkers.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace veldo {

int AheadWorkers::threadsFor(int threads) {
  return threads > 0 ? threads
                     : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

AheadWorkers::AheadWorkers(int count, int threads, float splineLast, Task task)
    : task_(std::move(task)), splineLast_(splineLast), done_(static_cast<std::size_t>(count)) {
  const int n = std::min(threads - 1, count - 1);
  for (int w = 0; w < n; ++w) threads_.emplace_back([this] { work(); });
}

AheadWorkers::~AheadWorkers() {
  stop_ = true;  // tasks no longer wanted end at their next poll
  for (std::thread& t : threads_) t.join();
}

namespace {

// The model tables of finished workers, for the next ones: a table is about a megabyte (the
// unconfined model's roots), and a fresh one on every inversion step costs its allocation and
// the first touch of every page. What a table holds beyond the spline's last answer only
// saves time (each calculation builds its spline anew, and kept roots equal fresh ones).
class SpareTables {
 public:
  std::unique_ptr<ModelTable> take() {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!spare_.empty()) {
        std::unique_ptr<ModelTable> t = std::move(spare_.back());
        spare_.pop_back();
        return t;
      }
    }
    return std::make_unique<ModelTable>();
  }
  void give(std::unique_ptr<ModelTable> t) {
    std::lock_guard<std::mutex> lock(m_);
    spare_.push_back(std::move(t));
  }

 private:
  std::mutex m_;
  std::vector<std::unique_ptr<ModelTable>> spare_;
};

SpareTables& spareTables() {
  static SpareTables tables;
  return tables;
}

}  // namespace

void AheadWorkers::work() {
  std::unique_ptr<ModelTable> table = spareTables().take();
  table->splineLast = splineLast_;
  for (int k = next_++; k < static_cast<int>(done_.size()); k = next_++) {
    Done& d = done_[static_cast<std::size_t>(k)];
    d.recorded = std::make_unique<RecordingObserver>(stop_);
    d.recorded->armStop();
    d.splineLastBefore = table->splineLast;
    task_(k, *table, *d.recorded);
    d.splineLastAfter = table->splineLast;
    {
      std::lock_guard<std::mutex> lock(m_);
      d.done = true;
    }
    cv_.notify_all();
  }
  spareTables().give(std::move(table));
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
