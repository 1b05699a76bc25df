// BATCH over a chain of files on one pool of threads; see BatchPool.h.

#include "command/BatchPool.h"

#include <algorithm>
#include <chrono>

#include "command/BatchFit.h"
#include "data/DataSetFileIO.h"
#include "fit/AheadWorkers.h"
#include "fit/Batch.h"
#include "fit/RecordingObserver.h"
#include "model/CalcSetup.h"

namespace veldo {

namespace {

// Files of the chain read ahead of the one in its turn: enough to keep every core busy
// with the long fits of later files while the short ones of the first are taken.
constexpr int kFilesAhead = 8;

// A rough cost of a fit, for choosing which starts next: per observation, the relative
// time of one forward calculation of the model; an equivalence analysis is a few fits more.
double estimatedCost(const BatchInput& in) {
  double perPoint = 1;  // the Theis model
  switch (modelKind(in.ds.model.modelCode)) {
    case ModelKind::NU75:
      perPoint = 100;
      break;
    case ModelKind::HT64:
      perPoint = 7;
      break;
    case ModelKind::HT60:
      perPoint = 5;
      break;
    default:
      break;
  }
  return perPoint * std::max<int>(1, in.ds.nPoints) * (in.flags.equivRequested ? 4 : 1);
}

// The batch stores its results one after another in the order of the chain, so a fit is
// wanted about one store later than the one before it: what one store costs, in the units
// of estimatedCost (about a hundredth of an unconfined fit). The fit to start next is the
// one whose latest good start comes first: its place in the chain times this, less its
// cost. So the long fits of the whole chain start first, and the short ones of the first
// files before the long ones of the last (which would otherwise leave the stores of every
// file to the end).
constexpr double kStoreCost = 100;

// The latest good start of t, in the units of estimatedCost (smaller: sooner).
template <class T>
double latestStart(const T& t) {
  return static_cast<double>(t.order) * kStoreCost - t.cost;
}

// Whether a data set read ahead is the one read in its turn: the same name, the same
// bytes in its four records, fetched onto the same flags.
bool sameInput(const BatchInput& a, const BatchInput& b) {
  return a.slot == b.slot && a.name == b.name && a.records == b.records && a.flags == b.flags;
}

}  // namespace

struct BatchPool::Task {
  BatchInput in;
  double cost = 0;
  long order = 0;  // place in the chain (kMaxDataSets to a file)
  enum class State { Held, Pending, Running, Done, Dropped } state = State::Held;
  // The worker's results.
  DataSet ds;
  RunFlags flags;
  InvWork inv;
  BatchFitResult result;
  AheadWorkers::Done shown;  // what the fit would have shown, and the spline around it
};

BatchPool::BatchPool(RunState& rs, int iterations, int threads)
    : rs_(rs),
      iterations_(iterations),
      workers_(std::max(1, threads - 1)),
      baseSplineLast_(rs.modelTable.splineLast),
      inTurn_(rs.numerics, stop_) {}

BatchPool::~BatchPool() {
  {
    std::lock_guard<std::mutex> lock(m_);
    shutdown_ = true;
    pending_.clear();
  }
  stop_ = true;  // the fits still running are not wanted
  work_.notify_all();
  group_.reset();  // waits for them
}

BatchPool::Task* BatchPool::addTask(const BatchInput& in, long order) {
  auto t = std::make_unique<Task>();
  t->in = in;
  t->cost = estimatedCost(in);
  t->order = order;
  Task* p = t.get();
  std::lock_guard<std::mutex> lock(m_);
  tasks_.push_back(std::move(t));
  return p;
}

void BatchPool::release(const std::vector<Task*>& tasks) {
  if (tasks.empty()) return;
  // The workers start with the first fits, so that they find work at once.
  if (!group_) group_ = std::make_unique<KeptThreads::Group>(workers_, [this] { work(); });
  {
    std::lock_guard<std::mutex> lock(m_);
    for (Task* t : tasks) {
      t->state = Task::State::Pending;
      pending_.push_back(t);
    }
  }
  work_.notify_all();
}

void BatchPool::drop(Task* t) {
  if (!t) return;
  std::lock_guard<std::mutex> lock(m_);
  if (t->state == Task::State::Running) {
    t->state = Task::State::Dropped;  // ends in its own time, unused; freed with the pool
    return;
  }
  if (t->state == Task::State::Pending) std::erase(pending_, t);
  std::erase_if(tasks_, [t](const std::unique_ptr<Task>& p) { return p.get() == t; });
}

void BatchPool::work() {
  // The table starts as the batch found it: it is built anew by every calculation and the
  // roots it keeps only save time; the spline's last answer is all it carries over, and a
  // fit whose answer depended on it is fitted again in its turn when it differs. So the
  // kept thread keeps its table (about a megabyte, costly to make and touch) for the next
  // batch.
  ModelTable* table = &keptModelTable();
  table->splineLast = baseSplineLast_;
  for (;;) {
    Task* t = nullptr;
    {
      std::unique_lock<std::mutex> lock(m_);
      work_.wait(lock, [&] { return shutdown_ || !pending_.empty(); });
      if (shutdown_) return;
      auto soonest = std::min_element(pending_.begin(), pending_.end(), [](Task* a, Task* b) {
        const double sa = latestStart(*a), sb = latestStart(*b);
        return sa != sb ? sa < sb : a->order < b->order;
      });
      t = *soonest;
      pending_.erase(soonest);
      t->state = Task::State::Running;
    }
    t->ds = t->in.ds;
    t->flags = t->in.flags;
    t->inv.threads = 1;  // the pool is busy enough
    t->shown.recorded = std::make_unique<RecordingObserver>(stop_);
    t->shown.splineLastBefore = table->splineLast;
    ForwardContext fwd{t->ds, t->flags, rs_.forward, *table, *t->shown.recorded};
    FitContext fc{fwd, t->inv};
    t->result = batchFit(fc, iterations_, t->in.flags.equivRequested);
    t->shown.splineLastAfter = table->splineLast;
    {
      std::lock_guard<std::mutex> lock(m_);
      if (t->state == Task::State::Running) t->state = Task::State::Done;
    }
    done_.notify_all();
  }
}

void BatchPool::wait(Task& t) {
  RunState& rs = rs_;
  rs.numerics.armStop();
  for (;;) {
    std::unique_lock<std::mutex> lock(m_);
    if (done_.wait_for(lock, std::chrono::milliseconds(2),
                       [&] { return t.state == Task::State::Done; }))
      break;
    lock.unlock();
    if (rs.numerics.stopRequested()) stop_ = true;
  }
  rs.numerics.disarmStop();
}

bool BatchPool::stopTyped() {
  RunState& rs = rs_;
  rs.numerics.armStop();
  if (rs.numerics.stopRequested()) stop_ = true;
  rs.numerics.disarmStop();
  return stop_;
}

void BatchPool::readAhead(const std::vector<std::string>& doneKeys, std::vector<Task*>& fresh) {
  RunState& rs = rs_;
  const int room = kFilesAhead - static_cast<int>(ahead_.size());
  if (room <= 0) return;
  std::vector<std::string> seen = doneKeys;
  for (const Ahead& a : ahead_) seen.push_back(a.key);
  const FixedText<16> link = ahead_.empty() ? rs.file.chainName : ahead_.back().chainName;
  for (const AheadFile& f : readChainAhead(rs, link, seen, room)) {
    Ahead a{f.key, f.chainName, std::vector<Task*>(kMaxDataSets, nullptr)};
    const long place = static_cast<long>(doneKeys.size() + ahead_.size()) * kMaxDataSets;
    for (const BatchInput& in : f.inputs)
      if (in.flags.submitted) {
        Task* t = addTask(in, place + in.slot);
        a.bySlot[static_cast<std::size_t>(in.slot)] = t;
        fresh.push_back(t);
      }
    ahead_.push_back(std::move(a));
  }
}

std::optional<bool> BatchPool::runFile(const std::vector<std::string>& doneKeys) {
  RunState& rs = rs_;
  const std::optional<std::vector<BatchInput>> inputs =
      readBatchInputs(rs.file, rs.flags, rs.filePrompt);

  // What was read ahead of this file, if the chain came where it was read.
  std::vector<Task*> ahead(kMaxDataSets, nullptr);
  if (!ahead_.empty() && !doneKeys.empty() && ahead_.front().key == doneKeys.back()) {
    ahead = std::move(ahead_.front().bySlot);
    ahead_.pop_front();
  } else {
    for (Ahead& a : ahead_)
      for (Task* t : a.bySlot) drop(t);
    ahead_.clear();
  }

  std::vector<Task*> mine(kMaxDataSets, nullptr);
  std::vector<Task*> fresh;
  if (inputs) {
    const long place = static_cast<long>(doneKeys.size() - 1) * kMaxDataSets;
    for (const BatchInput& in : *inputs) {
      if (!in.flags.submitted) continue;
      const auto slot = static_cast<std::size_t>(in.slot);
      // The batch's first fit runs in its turn on the real screen, as the plain batch runs
      // it: a Ctrl-K typed ahead stops it at its first poll.
      if (!firstFitDone_) {
        firstFitDone_ = true;
        continue;
      }
      if (ahead[slot] && sameInput(ahead[slot]->in, in)) {
        mine[slot] = ahead[slot];
        ahead[slot] = nullptr;
        continue;
      }
      mine[slot] = addTask(in, place + in.slot);
      fresh.push_back(mine[slot]);
    }
  }
  for (Task* t : ahead) drop(t);
  // The plain way fits in its turn on the real screen too.
  firstFitDone_ = true;
  readAhead(doneKeys, fresh);
  // All at once, so that they start in the order chosen over the whole chain read.
  release(fresh);
  if (!inputs) return std::nullopt;

  // In file order: what the plain batch shows and stores.
  FileContext fctx = rs.fileContext();
  float splineLast = rs.modelTable.splineLast;
  auto fitInTurn = [&](const BatchInput& in) {
    rs.dataSet = in.ds;
    rs.flags = in.flags;
    rs.modelTable.splineLast = splineLast;
    ForwardContext fwd{rs.dataSet, rs.flags, rs.forward, rs.modelTable, inTurn_};
    FitContext fc{fwd, rs.inv};
    const int threads = rs.inv.threads;
    rs.inv.threads = 1;  // the workers keep the other cores busy
    const BatchFitResult r = batchFit(fc, iterations_, in.flags.equivRequested);
    rs.inv.threads = threads;
    splineLast = rs.modelTable.splineLast;
    return r;
  };
  for (const BatchInput& in : *inputs) {
    rs.cmdName = in.name;
    if (!in.flags.submitted) {
      rs.dataSet = in.ds;
      rs.flags = in.flags;
      ForwardContext fwd = rs.forwardContext();
      FitContext fc{fwd, rs.inv};
      ERROUT(fc, rs.cmdName, 0);
      if (rs.flags.modelComputed) ERROUT(fc, rs.cmdName, 1);
      rs.console.writeLine("");
      continue;
    }
    BatchFitResult r;
    Task* t = mine[static_cast<std::size_t>(in.slot)];
    // A Ctrl-K typed since the last fit would stop this one at its first poll: so it does,
    // in its turn, whatever a worker has done with it.
    if (!t || stop_ || stopTyped()) {
      r = fitInTurn(in);
    } else {
      wait(*t);
      r = t->result;
      if (AheadWorkers::mustRedo(t->shown, splineLast)) {
        // The fit's answer depends on the value the spline gave last: fit it here as the
        // plain batch does, after the data set before it.
        r = fitInTurn(in);
      } else {
        t->shown.recorded->replay(rs.numerics);
        rs.dataSet = t->ds;
        rs.flags = t->flags;
        const int threads = rs.inv.threads;  // the run's setting, not the worker's
        rs.inv = t->inv;
        rs.inv.threads = threads;
        splineLast = t->shown.splineLastAfter;
      }
    }
    drop(t);  // taken, or not wanted
    rs.console.writeLine(batchResultLine(rs.dataSet));
    FILEIO(fctx, rs.cmdName, FixedText<10>("REPLACE"));
    if (r.stopped) {
      rs.console.writeLine(" BATCH STOPPED");
      rs.modelTable.splineLast = splineLast;
      return false;
    }
    rs.console.writeLine("");
  }
  rs.modelTable.splineLast = splineLast;
  return true;
}

}  // namespace veldo
