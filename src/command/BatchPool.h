#pragma once
// BATCH over the submitted data sets of one file on a pool of threads, with the same
// output, in the same order, and the same stored results as one after the other: every
// data set is read first (quietly), each fit runs on a copy of the data set, flags,
// settings, model table and work area in a worker, and what the fit would have shown is
// recorded there and shown on the real screen in file order, followed by the result line
// and the store, exactly as the plain batch does them. Ctrl-K, polled on the real console
// while it waits, stops every worker at its next poll.

#include <optional>

#include "command/RunState.h"

namespace veldo {

// The number of threads BATCH uses by default: every core.
int defaultBatchThreads();

// Runs the batch of the open file on `threads` threads. Returns nothing (and has shown and
// changed nothing) when this file must go the plain way: a data set that cannot be read or
// that the reading remarks on, or a name that stands twice in the directory. Otherwise as
// the plain batch: false when Ctrl-K stopped a fit (that data set is stored with what was
// found, the batch ends there).
std::optional<bool> batchFilePooled(RunState& rs, int iterations, int threads);

}  // namespace veldo
