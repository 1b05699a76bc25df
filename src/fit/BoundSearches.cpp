// Equivalence searches on worker threads; see BoundSearches.h.

#include "fit/BoundSearches.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "fit/RecordingObserver.h"
#include "model/CalcSetup.h"

namespace veldo {

struct BoundSearches::Pool {
  struct Job {
    DataSet ds;
    RunFlags flags;
    InvWork inv;
    std::unique_ptr<RecordingObserver> recorded;
    SearchEnd end = SearchEnd::Stopped;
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

BoundSearches::BoundSearches(FitContext& fc, const EquivWork& ew, float acceptLevel,
                             float tolerance, std::vector<Search> searches, int threads)
    : fc_(fc),
      ew_(ew),
      acceptLevel_(acceptLevel),
      tolerance_(tolerance),
      searches_(std::move(searches)) {
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // The Theis function takes microseconds: a search of it ends before a thread has started.
  const ModelKind model = modelKind(fc.ds().model.modelCode);
  const bool worthIt =
      model == ModelKind::HT60 || model == ModelKind::HT64 || model == ModelKind::NU75;
  const int count = static_cast<int>(searches_.size());
  if (threads <= 1 || count < 2 || !worthIt) return;

  pool_ = std::make_unique<Pool>();
  Pool& p = *pool_;
  p.jobs.resize(searches_.size());
  p.splineLast = fc.fwd.table.splineLast;
  for (Pool::Job& job : p.jobs) {
    job.ds = fc.ds();
    job.flags = fc.flags();
    job.inv = fc.inv;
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
      FitContext workerFit{fwd, job.inv};
      float step = searches_[static_cast<std::size_t>(k)].step;
      job.end = ESEARC(workerFit, ew_, searches_[static_cast<std::size_t>(k)].j, step, acceptLevel_,
                       tolerance_);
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

BoundSearches::~BoundSearches() {
  if (!pool_) return;
  pool_->stop = true;  // searches no longer wanted end at their next poll
  for (std::thread& t : pool_->threads) t.join();
}

SearchEnd BoundSearches::take(int k) {
  const Search& s = searches_[static_cast<std::size_t>(k)];
  auto here = [&] {
    float step = s.step;
    return ESEARC(fc_, ew_, s.j, step, acceptLevel_, tolerance_);
  };
  if (!pool_ || k == 0) {
    const SearchEnd end = here();
    if (pool_ && end == SearchEnd::Stopped) pool_->stop = true;
    return end;
  }
  Pool& p = *pool_;
  Pool::Job& job = p.jobs[static_cast<std::size_t>(k)];
  NumericsObserver& obs = fc_.observer();
  for (;;) {
    std::unique_lock<std::mutex> lock(p.m);
    if (p.cv.wait_for(lock, std::chrono::milliseconds(2), [&] { return job.done; })) break;
    lock.unlock();
    if (obs.stopRequested()) p.stop = true;
  }
  ModelTable& table = fc_.fwd.table;
  if (job.recorded->offTable() && job.splineLastBefore != table.splineLast && !p.stop) {
    // Its answer depends on the value the spline gave last: search here, in its turn.
    return here();
  }
  job.recorded->replay(obs);
  DataSet& ds = fc_.ds();
  ds.model.param = job.ds.model.param;
  ds.fitError = job.ds.fitError;
  ds.fitErrorPercent = job.ds.fitErrorPercent;
  ds.calcDrawdown = job.ds.calcDrawdown;
  fc_.flags().modelComputed = job.flags.modelComputed;
  fc_.inv.searchCalcs = job.inv.searchCalcs;
  table.splineLast = job.splineLastAfter;
  if (job.end == SearchEnd::Stopped) p.stop = true;
  return job.end;
}

}  // namespace veldo
