#pragma once
// Threads kept for the whole run, so that a command that works on many of them does not
// make them and end them each time: ending a dozen threads costs some milliseconds (each
// gives its stack back to a shared address space), as much as a short BATCH computes.
//
//   KeptThreads::Group group(4, [&] { work(); });  // work() runs on four threads
//   ...                                            // the group's end waits for all four

#include <functional>
#include <memory>

#include "model/ForwardSettings.h"

namespace veldo {

class KeptThreads {
 public:
  // Jobs running side by side on kept threads; the end of the group waits until every one
  // of them has returned.
  class Group {
   public:
    Group(int count, std::function<void()> job);
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    struct State;
    std::shared_ptr<State> state_;
  };

 private:
  friend class Group;
  struct Pool;
  static Pool& pool();
};

// The threads of a count asked for: threads itself when above 0, else one per core.
int threadsFor(int threads);

// The model table of the calling thread, kept with it for the run (about a megabyte, costly
// to make and touch): for work on kept threads whose tables only save time, where what a
// table holds beyond the spline's last answer is built anew by every calculation (and kept
// roots equal fresh ones). The caller sets the spline's last answer it starts from.
ModelTable& keptModelTable();

}  // namespace veldo
