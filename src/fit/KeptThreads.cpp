// Threads kept for the run; see KeptThreads.h.

#include "fit/KeptThreads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace veldo {

int threadsFor(int threads) {
  return threads > 0 ? threads
                     : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// A job goes into one queue under m, and a thread takes it from the front in serve(); idle counts
// the threads inside the wait there, including those notified but not yet awake.
struct KeptThreads::Pool {
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::function<void()>> jobs;
  std::vector<std::thread> threads;
  int idle = 0;
  bool ending = false;

  // Starts job on an idle thread, or on a new one when none is idle.
  void start(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(m);
    jobs.push_back(std::move(job));
    // The queue includes this job, so jobs still waiting for a woken thread count too: with one
    // idle thread, a second job started before it wakes gives 1 >= 2, false, and gets a new
    // thread.
    if (idle >= static_cast<int>(jobs.size())) {
      cv.notify_one();
      return;
    }
    threads.emplace_back([this] { serve(); });
  }
  void serve() {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      ++idle;
      cv.wait(lock, [&] { return ending || !jobs.empty(); });
      --idle;
      // Reached only with ending set; jobs still queued at that point are run first.
      if (jobs.empty()) return;  // ending
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(m);
      ending = true;
    }
    cv.notify_all();
    // Joined with m released, since serve() must take it again to leave.
    for (std::thread& t : threads) t.join();
  }
};

ModelTable& keptModelTable() {
  thread_local std::unique_ptr<ModelTable> table;
  if (!table) table = std::make_unique<ModelTable>();
  return *table;
}

KeptThreads::Pool& KeptThreads::pool() {
  static Pool p;
  return p;
}

// Held by shared pointer in each job as well, because the last one still unlocks m after the
// group's wait may have ended.
struct KeptThreads::Group::State {
  std::mutex m;
  std::condition_variable cv;
  int running = 0;
};

KeptThreads::Group::Group(int count, std::function<void()> job)
    : state_(std::make_shared<State>()) {
  // Set before any job starts, so an early finisher cannot bring it to zero while others are yet
  // to start.
  state_->running = count;
  auto shared = std::make_shared<std::function<void()>>(std::move(job));
  for (int i = 0; i < count; ++i)
    pool().start([state = state_, shared] {
      (*shared)();
      std::lock_guard<std::mutex> lock(state->m);
      if (--state->running == 0) state->cv.notify_all();
    });
}

KeptThreads::Group::~Group() {
  std::unique_lock<std::mutex> lock(state_->m);
  state_->cv.wait(lock, [&] { return state_->running == 0; });
}

}  // namespace veldo
