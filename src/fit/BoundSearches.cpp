// Equivalence searches on worker threads; see BoundSearches.h.

#include "fit/BoundSearches.h"

#include "fit/AheadWorkers.h"
#include "model/CalcSetup.h"

namespace veldo {

struct BoundSearches::Pool {
  struct Job : FitCopy {
    SearchEnd end = SearchEnd::Stopped;
  };
  std::vector<Job> jobs;
  // Declared after jobs so that it is destroyed first: its destructor waits for the threads, which
  // may still be writing into jobs.
  std::unique_ptr<AheadWorkers> workers;
};

BoundSearches::BoundSearches(FitContext& fc, const EquivWork& ew, float acceptLevel,
                             float tolerance, std::vector<Search> searches, int threads)
    : fc_(fc),
      ew_(ew),
      acceptLevel_(acceptLevel),
      tolerance_(tolerance),
      searches_(std::move(searches)) {
  threads = threadsFor(threads);
  // The Theis function takes microseconds: a search of it ends before a thread has started.
  const ModelKind model = modelKind(fc.ds().model.modelCode);
  const bool worthIt =
      model == ModelKind::HT60 || model == ModelKind::HT64 || model == ModelKind::NU75;
  const int count = static_cast<int>(searches_.size());
  // Without a pool, take() runs each search on the caller's thread.
  if (threads <= 1 || count < 2 || !worthIt) return;

  pool_ = std::make_unique<Pool>();
  Pool& p = *pool_;
  p.jobs.resize(searches_.size());
  // Every copy is made before a worker starts, because take(0) changes the real data set while the
  // workers are busy.
  for (Pool::Job& job : p.jobs) job.copyFrom(fc);
  p.workers = std::make_unique<AheadWorkers>(
      count, threads, fc.fwd.table.splineLast,
      [this](int k, ModelTable& table, NumericsObserver& observer) {
        Pool::Job& job = pool_->jobs[static_cast<std::size_t>(k)];
        const Search& search = searches_[static_cast<std::size_t>(k)];
        job.run(fc_.fwd.settings, table, observer, [&](FitContext& workerFit) {
          // ESEARC may change its step, so a local copy keeps the planned one intact for a rerun
          // in take().
          float step = search.step;
          job.end = ESEARC(workerFit, ew_, search.j, step, acceptLevel_, tolerance_);
        });
      });
}

BoundSearches::~BoundSearches() = default;

SearchEnd BoundSearches::take(int k) {
  const Search& s = searches_[static_cast<std::size_t>(k)];
  auto here = [&] {
    float step = s.step;
    return ESEARC(fc_, ew_, s.j, step, acceptLevel_, tolerance_);
  };
  if (!pool_ || k == 0) {
    const SearchEnd end = here();
    if (pool_ && end == SearchEnd::Stopped) pool_->workers->stop();
    return end;
  }
  Pool& p = *pool_;
  Pool::Job& job = p.jobs[static_cast<std::size_t>(k)];
  NumericsObserver& obs = fc_.observer();
  AheadWorkers::Done& done = p.workers->wait(k, obs);
  ModelTable& table = fc_.fwd.table;
  // With offTable() set, a search that started from a spline value of 0.5 is redone if the
  // caller's value is now 0.7; if both are 0.5 its result stands. Once the workers are stopped
  // there is no rerun, and the worker's outcome is taken as it is.
  if (AheadWorkers::mustRedo(done, table.splineLast) && !p.workers->stopped()) {
    // Its answer depends on the value the spline gave last: search here, in its turn.
    return here();
  }
  done.recorded->replay(obs);
  DataSet& ds = fc_.ds();
  ds.model.param = job.ds.model.param;
  ds.fitError = job.ds.fitError;
  ds.fitErrorPercent = job.ds.fitErrorPercent;
  ds.calcDrawdown = job.ds.calcDrawdown;
  fc_.flags().modelComputed = job.flags.modelComputed;
  fc_.inv.searchCalcs = job.inv.searchCalcs;
  // The next take() compares its task's starting value with this one, so it has to advance as if
  // the search had run here.
  table.splineLast = done.splineLastAfter;
  if (job.end == SearchEnd::Stopped) p.workers->stop();
  return job.end;
}

}  // namespace veldo
