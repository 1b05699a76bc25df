// BATCH on a pool of threads; see BatchPool.h.

#include "command/BatchPool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "command/BatchFit.h"
#include "console/MemoryBackend.h"
#include "data/DataSetFileIO.h"
#include "fit/Batch.h"
#include "fit/RecordingObserver.h"

namespace veldo {

namespace {

struct Task {
  int index = 0;  // in the directory
  bool submitted = false;
  bool equivalence = false;
  DataSet input;
  RunFlags inputFlags;
  // The worker's results.
  DataSet ds;
  RunFlags flags;
  InvWork inv;
  BatchFitResult result;
  std::unique_ptr<RecordingObserver> recorded;
  float splineLastBefore = 0, splineLastAfter = 0;
  bool done = false;
};

}  // namespace

int defaultBatchThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

std::optional<bool> batchFilePooled(RunState& rs, int iterations, int threads) {
  const int count = std::min<int>(rs.file.dirCount, kMaxDataSets);
  // A name that stands twice: the plain batch reads the first of them again after storing
  // it, which reading ahead would not see.
  std::set<std::string> names;
  for (int i = 0; i < count; ++i)
    if (!names.insert(rs.file.dirName[static_cast<std::size_t>(i)].str()).second)
      return std::nullopt;

  // Every data set read first, on a console of its own so that nothing shows yet.
  Console quiet(std::make_unique<MemoryBackend>());
  auto* quietKeys = static_cast<MemoryBackend*>(&quiet.backend());
  std::vector<Task> tasks(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Task& t = tasks[static_cast<std::size_t>(i)];
    t.index = i;
    t.inputFlags = rs.flags;
    FileContext f{t.input, t.inputFlags, rs.file, quiet, rs.filePrompt};
    FixedText<8> name = rs.file.dirName[static_cast<std::size_t>(i)];
    if (!FILEIO(f, name, FixedText<10>("GET")) || !quietKeys->transcript.empty())
      return std::nullopt;
    t.submitted = t.inputFlags.submitted;
    t.equivalence = t.inputFlags.equivRequested;
  }

  std::atomic<bool> stop{false};
  // The first fit runs here, on the real screen, as the plain batch runs it (a Ctrl-K typed
  // ahead stops it at its first poll); the workers take the others meanwhile.
  std::atomic<int> next{1};
  std::mutex m;
  std::condition_variable cv;
  std::vector<int> fitted;
  for (const Task& t : tasks)
    if (t.submitted) fitted.push_back(t.index);

  // Each worker's table starts as the batch found it: the table is built anew by every
  // calculation and the roots it keeps only save time; the spline's last answer is all
  // it carries over.
  const float baseSplineLast = rs.modelTable.splineLast;
  auto worker = [&] {
    auto tableOwned = std::make_unique<ModelTable>();
    ModelTable& table = *tableOwned;
    table.splineLast = baseSplineLast;
    for (int k = next++; k < static_cast<int>(fitted.size()); k = next++) {
      Task& t = tasks[static_cast<std::size_t>(fitted[static_cast<std::size_t>(k)])];
      t.ds = t.input;
      t.flags = t.inputFlags;
      t.recorded = std::make_unique<RecordingObserver>(stop);
      t.splineLastBefore = table.splineLast;
      ForwardContext fwd{t.ds, t.flags, rs.forward, table, *t.recorded};
      t.inv.threads = 1;  // the pool is busy enough
      FitContext fc{fwd, t.inv};
      t.result = batchFit(fc, iterations, t.equivalence);
      t.splineLastAfter = table.splineLast;
      {
        std::lock_guard<std::mutex> lock(m);
        t.done = true;
      }
      cv.notify_all();
    }
  };
  const int nWorkers = std::min<int>(threads - 1, static_cast<int>(fitted.size()) - 1);
  std::vector<std::thread> pool;
  for (int w = 0; w < nWorkers; ++w) pool.emplace_back(worker);

  // In file order: what the plain batch shows and stores.
  FileContext fctx = rs.fileContext();
  bool completed = true;
  float splineLast = rs.modelTable.splineLast;
  for (Task& t : tasks) {
    rs.cmdName = rs.file.dirName[static_cast<std::size_t>(t.index)];
    if (!t.submitted) {
      rs.dataSet = t.input;
      rs.flags = t.inputFlags;
      ForwardContext fwd = rs.forwardContext();
      FitContext fc{fwd, rs.inv};
      ERROUT(fc, rs.cmdName, 0);
      if (rs.flags.modelComputed) ERROUT(fc, rs.cmdName, 1);
      rs.console.writeLine("");
      continue;
    }
    BatchFitResult r;
    if (t.index == fitted.front()) {
      rs.dataSet = t.input;
      rs.flags = t.inputFlags;
      rs.modelTable.splineLast = splineLast;
      r = batchFit(rs, iterations, t.equivalence);
      splineLast = rs.modelTable.splineLast;
      if (r.stopped) stop = true;
      rs.console.writeLine(batchResultLine(rs.dataSet));
      FILEIO(fctx, rs.cmdName, FixedText<10>("REPLACE"));
      if (r.stopped) {
        rs.console.writeLine(" BATCH STOPPED");
        completed = false;
        break;
      }
      rs.console.writeLine("");
      continue;
    }
    // Wait for it, watching for Ctrl-K on the real console meanwhile.
    rs.numerics.armStop();
    for (;;) {
      std::unique_lock<std::mutex> lock(m);
      if (cv.wait_for(lock, std::chrono::milliseconds(2), [&] { return t.done; })) break;
      lock.unlock();
      if (rs.numerics.stopRequested()) stop = true;
    }
    rs.numerics.disarmStop();
    r = t.result;
    if (t.recorded->offTable() && t.splineLastBefore != splineLast && !stop) {
      // The fit's answer depends on the value the spline gave last: fit it here as the
      // plain batch does, after the data set before it.
      rs.dataSet = t.input;
      rs.flags = t.inputFlags;
      rs.modelTable.splineLast = splineLast;
      r = batchFit(rs, iterations, t.equivalence);
      splineLast = rs.modelTable.splineLast;
    } else {
      t.recorded->replay(rs.numerics);
      rs.dataSet = t.ds;
      rs.flags = t.flags;
      rs.inv = t.inv;
      splineLast = t.splineLastAfter;
    }
    rs.console.writeLine(batchResultLine(rs.dataSet));
    FILEIO(fctx, rs.cmdName, FixedText<10>("REPLACE"));
    if (r.stopped) {
      rs.console.writeLine(" BATCH STOPPED");
      completed = false;
      break;
    }
    rs.console.writeLine("");
  }
  stop = true;  // the fits after a stopped one are not wanted
  for (std::thread& th : pool) th.join();
  rs.modelTable.splineLast = splineLast;
  return completed;
}

}  // namespace veldo
