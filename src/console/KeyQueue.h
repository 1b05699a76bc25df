#pragma once
// The keys of a test or a script, in the order they are pressed. A key is either typed
// when the program waits for one (the usual case: it is seen only by a waiting read) or
// typed ahead (already in the keyboard buffer: a read without waiting takes it, and the
// Ctrl-K polling of a computation consumes it).
//
// Polling loops that never wait (a blinking cursor) would spin forever on a queue that
// only hands keys to waiting reads, so after many empty polls in a row the next key is
// handed out as if the user had typed it then.

#include <cstddef>
#include <deque>

#include "console/Keys.h"

namespace veldo {

class KeyQueue {
 public:
  static constexpr int kIdlePolls = 100000;

  void push(key::Code k, bool typedAhead = false) { keys_.push_back({k, typedAhead}); }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void clear() { keys_.clear(); }

  // A waiting read: the next key whatever it is; 0 when there is none left.
  key::Code take() {
    idlePolls_ = 0;
    if (keys_.empty()) return 0;
    const key::Code k = keys_.front().code;
    keys_.pop_front();
    return k;
  }
  // A read without waiting: a typed-ahead key, or any key once the program has polled
  // long enough without waiting.
  key::Code poll() {
    if (keys_.empty()) return 0;
    if (keys_.front().typedAhead || ++idlePolls_ > kIdlePolls) return take();
    return 0;
  }
  // Ctrl-K polling during a computation: a typed-ahead key, or a Ctrl-K next in line
  // (pressed while the computation runs).
  key::Code pollWhileBusy() {
    if (keys_.empty()) return 0;
    if (keys_.front().typedAhead || key::charOf(keys_.front().code) == 11) return take();
    return 0;
  }

 private:
  struct Entry {
    key::Code code;
    bool typedAhead;
  };
  std::deque<Entry> keys_;
  int idlePolls_ = 0;
};

}  // namespace veldo
