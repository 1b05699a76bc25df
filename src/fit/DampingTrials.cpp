// The damping search's first trials on worker threads; see DampingTrials.h.

#include "fit/DampingTrials.h"

#include <algorithm>

#include "fit/AheadWorkers.h"
#include "model/CalcSetup.h"

namespace veldo {

struct DampingTrials::Pool {
  struct Job : FitCopy {
    TrialStep trial;
  };
  std::vector<Job> jobs;
  std::unique_ptr<AheadWorkers> workers;
};

DampingTrials::DampingTrials(FitContext& fc, std::vector<float> dampings, int threads)
    : fc_(fc), dampings_(std::move(dampings)) {
  threads = threadsFor(threads);
  // Only the unconfined model takes long enough for a trial to pay for a thread.
  const bool worthIt = modelKind(fc.ds().model.modelCode) == ModelKind::NU75;
  const int count = static_cast<int>(dampings_.size());
  if (threads <= 1 || count < 2 || !worthIt) return;

  pool_ = std::make_unique<Pool>();
  Pool& p = *pool_;
  p.jobs.resize(dampings_.size());
  for (Pool::Job& job : p.jobs) job.copyFrom(fc);
  p.workers = std::make_unique<AheadWorkers>(
      count, threads, fc.fwd.table.splineLast,
      [this](int k, ModelTable& table, NumericsObserver& observer) {
        Pool::Job& job = pool_->jobs[static_cast<std::size_t>(k)];
        job.run(fc_.fwd.settings, table, observer, [&](FitContext& trialFc) {
          job.trial = trialStep(trialFc, dampings_[static_cast<std::size_t>(k)]);
        });
      });
}

DampingTrials::~DampingTrials() = default;

float DampingTrials::take(int k) {
  const float damping = dampings_[static_cast<std::size_t>(k)];
  if (!pool_ || k == 0) return ERMS(fc_, damping);
  Pool& p = *pool_;
  Pool::Job& job = p.jobs[static_cast<std::size_t>(k)];
  NumericsObserver& obs = fc_.observer();
  AheadWorkers::Done& done = p.workers->wait(k, obs);
  ModelTable& table = fc_.fwd.table;
  // After a Ctrl-K, or when its answer depends on the value the spline gave last: made
  // here, in its turn.
  if (obs.stopRequested() || AheadWorkers::mustRedo(done, table.splineLast))
    return ERMS(fc_, damping);
  done.recorded->replay(obs);
  DataSet& ds = fc_.ds();
  ds.calcDrawdown = job.ds.calcDrawdown;
  ds.fitError = job.ds.fitError;
  ds.fitErrorPercent = job.ds.fitErrorPercent;
  table.splineLast = done.splineLastAfter;
  // The system ERMS solves stands behind the normal matrix until the next trial.
  const int n = ds.model.nParams;
  const auto behind = static_cast<std::ptrdiff_t>(n * n);
  std::copy(job.inv.invWork.begin() + behind, job.inv.invWork.begin() + behind + behind + n,
            fc_.inv.invWork.begin() + behind);
  keepIfBest(fc_.inv, job.trial, job.ds);
  fc_.flags().modelComputed = false;
  return job.trial.error;
}

}  // namespace veldo
