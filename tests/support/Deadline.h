#pragma once
// Runs a piece of a test in a child process and gives it a time budget, so that a test of
// "this ends" fails instead of hanging the test run when the code loops for ever.
//
//   EXPECT_EQ(runWithin(1.0, [&] { run("BATCH"); return said("ENDED"); }), Outcome::Passed);
//
// The child's own checks are reported through its exit status: the function returns true
// when they held. What the child changes in memory is lost; files it writes remain.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <ostream>
#include <thread>

namespace veldo::test {

enum class Outcome { Passed, Failed, TimedOut };

inline std::ostream& operator<<(std::ostream& os, Outcome o) {
  return os << (o == Outcome::Passed ? "passed" : o == Outcome::Failed ? "failed" : "timed out");
}

// seconds: wall-clock budget of the child.
inline Outcome runWithin(double seconds, const std::function<bool()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return Outcome::Failed;
  if (pid == 0) {
    bool ok = false;
    try {
      ok = body();
    } catch (...) {
      ok = false;
    }
    std::_Exit(ok ? 0 : 1);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return Outcome::TimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Passed : Outcome::Failed;
}

}  // namespace veldo::test
