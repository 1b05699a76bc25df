#pragma once
// The first trial steps of an inversion step's damping search, computed side by side on
// worker threads: each solves the same normal equations with its own damping from the same
// parameters, none depending on another. They are handed over in the search's order exactly
// as if ERMS had made them one after another on the real data set (the trial's model, its
// errors, the solved system behind the normal matrix, the step's best so far, what the
// calculation showed replayed on the real observer). The first is made in its turn on the
// real data set, so that a Ctrl-K typed ahead stops it at its first poll; after a Ctrl-K the
// rest are made in their turn as well, and stop at once as they would have.

#include <memory>
#include <vector>

#include "fit/Inversion.h"

namespace veldo {

class DampingTrials {
 public:
  // dampings: those of the trials the search makes first, in the order it makes them. Runs
  // nothing ahead (every trial in its turn) with one thread, for fewer than two trials, or
  // for a model too quick to gain from it.
  DampingTrials(FitContext& fc, std::vector<float> dampings, int threads);
  ~DampingTrials();
  DampingTrials(const DampingTrials&) = delete;
  DampingTrials& operator=(const DampingTrials&) = delete;

  // ERMS(fc, dampings[k]): the k-th trial (in order, each once).
  float take(int k);

 private:
  struct Pool;
  FitContext& fc_;
  std::vector<float> dampings_;
  std::unique_ptr<Pool> pool_;
};

}  // namespace veldo
