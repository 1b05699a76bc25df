/*
 * Turns SIGINT on an interactive backend into a process-wide latch; once the handler has set it,
 * breakLatched() stays true until the process ends.
 */
#include <signal.h>

#include "console/Console.h"

namespace veldo {

namespace {

volatile sig_atomic_t gBreakLatch = 0;

extern "C" void latchBreak(int) { gBreakLatch = 1; }

}  // namespace

void Console::installBreakHandler() {
  if (!backend_->interactive()) return;
  struct sigaction sa {};
  sa.sa_handler = latchBreak;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
}

bool Console::breakLatched() { return gBreakLatch != 0; }

}  // namespace veldo
