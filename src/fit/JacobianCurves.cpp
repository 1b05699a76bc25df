// The derivatives' curves on worker threads; see JacobianCurves.h.

#include "fit/JacobianCurves.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "fit/RecordingObserver.h"
#include "model/CalcSetup.h"

namespace veldo {

struct JacobianCurves::Pool {
  struct Job {
    DataSet ds;
    RunFlags flags;
    std::unique_ptr<RecordingObserver> recorded;
    float splineLastBefore = 0, splineLastAfter = 0;
    bool done = false;
  };
  std::vector<Job> jobs;
  // What a worker's table starts from: the table is built anew by every calculation, and
  // the roots it keeps only save time; the spline's last answer is all it carries over.
  float splineLast = 0;
  std::atomic<bool> stop{false};
  std::atomic<int> next{1};
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::thread> threads;
};

JacobianCurves::JacobianCurves(FitContext& fc, std::vector<int> columns, int threads)
    : fc_(fc), columns_(std::move(columns)) {
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Only the unconfined model takes long enough for a curve to pay for a thread.
  const bool worthIt = modelKind(fc.ds().model.modelCode) == ModelKind::NU75;
  const int count = static_cast<int>(columns_.size());
  if (threads <= 1 || count < 2 || !worthIt) return;

  pool_ = std::make_unique<Pool>();
  Pool& p = *pool_;
  p.jobs.resize(columns_.size());
  p.splineLast = fc.fwd.table.splineLast;
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    Pool::Job& job = p.jobs[k];
    job.ds = fc.ds();
    const auto j = static_cast<std::size_t>(columns_[k]);
    job.ds.model.param[j] = 1.1f * job.ds.model.param[j];
    job.flags = fc.flags();
    job.flags.modelComputed = false;
  }
  auto work = [this] {
    Pool& q = *pool_;
    auto table = std::make_unique<ModelTable>();
    table->splineLast = q.splineLast;
    for (int k = q.next++; k < static_cast<int>(q.jobs.size()); k = q.next++) {
      Pool::Job& job = q.jobs[static_cast<std::size_t>(k)];
      job.recorded = std::make_unique<RecordingObserver>(q.stop);
      job.recorded->armStop();
      job.splineLastBefore = table->splineLast;
      ForwardContext fwd{job.ds, job.flags, fc_.fwd.settings, *table, *job.recorded};
      CALC(fwd);
      job.splineLastAfter = table->splineLast;
      {
        std::lock_guard<std::mutex> lock(q.m);
        job.done = true;
      }
      q.cv.notify_all();
    }
  };
  const int n = std::min(threads - 1, count - 1);
  for (int w = 0; w < n; ++w) p.threads.emplace_back(work);
}

JacobianCurves::~JacobianCurves() {
  if (!pool_) return;
  pool_->stop = true;  // curves no longer wanted end at their next poll
  for (std::thread& t : pool_->threads) t.join();
}

void JacobianCurves::take(int k) {
  DataSet& ds = fc_.ds();
  if (!pool_ || k == 0) {
    CALC(fc_.fwd);
    return;
  }
  Pool& p = *pool_;
  Pool::Job& job = p.jobs[static_cast<std::size_t>(k)];
  NumericsObserver& obs = fc_.observer();
  for (;;) {
    std::unique_lock<std::mutex> lock(p.m);
    if (p.cv.wait_for(lock, std::chrono::milliseconds(1), [&] { return job.done; })) break;
    lock.unlock();
    if (obs.stopRequested()) p.stop = true;
  }
  ModelTable& table = fc_.fwd.table;
  if (job.recorded->offTable() && job.splineLastBefore != table.splineLast) {
    // Its answer depends on the value the spline gave last: compute it here, in its turn.
    CALC(fc_.fwd);
    return;
  }
  job.recorded->replay(obs);
  ds.calcDrawdown = job.ds.calcDrawdown;
  ds.fitError = job.ds.fitError;
  ds.fitErrorPercent = job.ds.fitErrorPercent;
  fc_.flags().modelComputed = job.flags.modelComputed;
  table.splineLast = job.splineLastAfter;
}

}  // namespace veldo
