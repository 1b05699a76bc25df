#pragma once
// The searches of one equivalence analysis, run ahead of their turn on worker threads.
// Each search starts from the best fit and depends on nothing an earlier search leaves, so
// they can run side by side; each is handed over in its turn exactly as if it had just run
// on the real data set (the model it found, its error and curve, what it would have shown
// replayed on the real observer). The first search runs in its turn on the real data set,
// so that a Ctrl-K typed ahead stops it at its first poll; while the analysis waits for a
// later one it polls the real observer, and a Ctrl-K stops every worker at its next poll.

#include <memory>
#include <vector>

#include "fit/Equivalence.h"

namespace veldo {

class BoundSearches {
 public:
  struct Search {
    int j;       // parameter (0-based)
    float step;  // starting step: > 1 upward, < 1 downward
  };
  // searches: every search of the analysis, in the order the analysis takes them. threads:
  // how many may run at once (0: one per core); with one, or for a model too quick to gain
  // from it, every search runs in its turn.
  BoundSearches(FitContext& fc, const EquivWork& ew, float acceptLevel, float tolerance,
                std::vector<Search> searches, int threads);
  ~BoundSearches();
  BoundSearches(const BoundSearches&) = delete;
  BoundSearches& operator=(const BoundSearches&) = delete;

  // Search k (in order, each once): afterwards the data set holds what ESEARC would have
  // left on it, and the observer has seen what it would have shown.
  SearchEnd take(int k);

 private:
  struct Pool;
  FitContext& fc_;
  const EquivWork& ew_;
  float acceptLevel_, tolerance_;
  std::vector<Search> searches_;
  std::unique_ptr<Pool> pool_;
};

}  // namespace veldo
