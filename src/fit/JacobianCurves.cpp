// The derivatives' curves on worker threads; see JacobianCurves.h.

#include "fit/JacobianCurves.h"

#include "fit/AheadWorkers.h"
#include "model/CalcSetup.h"

namespace veldo {

struct JacobianCurves::Pool {
  struct Job {
    DataSet ds;
    RunFlags flags;
  };
  std::vector<Job> jobs;
  std::unique_ptr<AheadWorkers> workers;
};

JacobianCurves::JacobianCurves(FitContext& fc, std::vector<int> columns, int threads)
    : fc_(fc), columns_(std::move(columns)) {
  threads = threadsFor(threads);
  // Only the unconfined model takes long enough for a curve to pay for a thread.
  const bool worthIt = modelKind(fc.ds().model.modelCode) == ModelKind::NU75;
  const int count = static_cast<int>(columns_.size());
  if (threads <= 1 || count < 2 || !worthIt) return;

  pool_ = std::make_unique<Pool>();
  Pool& p = *pool_;
  p.jobs.resize(columns_.size());
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    Pool::Job& job = p.jobs[k];
    job.ds = fc.ds();
    const auto j = static_cast<std::size_t>(columns_[k]);
    job.ds.model.param[j] = 1.1f * job.ds.model.param[j];
    job.flags = fc.flags();
    job.flags.modelComputed = false;
  }
  p.workers = std::make_unique<AheadWorkers>(
      count, threads, fc.fwd.table.splineLast,
      [this](int k, ModelTable& table, NumericsObserver& observer) {
        Pool::Job& job = pool_->jobs[static_cast<std::size_t>(k)];
        ForwardContext fwd{job.ds, job.flags, fc_.fwd.settings, table, observer};
        CALC(fwd);
      });
}

JacobianCurves::~JacobianCurves() = default;

void JacobianCurves::take(int k) {
  DataSet& ds = fc_.ds();
  if (!pool_ || k == 0) {
    CALC(fc_.fwd);
    return;
  }
  Pool& p = *pool_;
  Pool::Job& job = p.jobs[static_cast<std::size_t>(k)];
  NumericsObserver& obs = fc_.observer();
  AheadWorkers::Done& done = p.workers->wait(k, obs);
  ModelTable& table = fc_.fwd.table;
  if (AheadWorkers::mustRedo(done, table.splineLast)) {
    // Its answer depends on the value the spline gave last: compute it here, in its turn.
    CALC(fc_.fwd);
    return;
  }
  done.recorded->replay(obs);
  ds.calcDrawdown = job.ds.calcDrawdown;
  ds.fitError = job.ds.fitError;
  ds.fitErrorPercent = job.ds.fitErrorPercent;
  fc_.flags().modelComputed = job.flags.modelComputed;
  table.splineLast = done.splineLastAfter;
}

}  // namespace veldo
