#pragma once
// The model curves of one inversion step's derivatives, computed side by side on worker
// threads: each free parameter raised by 10 % from the same parameters, one curve each,
// none depending on another. They are handed over in column order exactly as if computed
// one after another on the real data set (the curve, its errors, what the calculation
// showed replayed on the real observer). The first is computed in its turn on the real
// data set, so that a Ctrl-K typed ahead stops it at its first poll; while the step waits
// for a later one it polls the real observer, and a Ctrl-K stops every worker.

#include <memory>
#include <vector>

#include "fit/Inversion.h"

namespace veldo {

class JacobianCurves {
 public:
  // columns: the parameters (0-based) whose raised curve the step computes, in order.
  // Runs nothing ahead (every curve in its turn) with one thread, for fewer than two
  // columns, or for a model too quick to gain from it.
  JacobianCurves(FitContext& fc, std::vector<int> columns, int threads);
  ~JacobianCurves();
  JacobianCurves(const JacobianCurves&) = delete;
  JacobianCurves& operator=(const JacobianCurves&) = delete;

  // The curve of column k (in order, each once) on the real data set, which the caller
  // has given parameter columns[k] raised by 10 % (and modelComputed false): as CALC there
  // would leave it.
  void take(int k);

 private:
  struct Pool;
  FitContext& fc_;
  std::vector<int> columns_;
  std::unique_ptr<Pool> pool_;
};

}  // namespace veldo
