#pragma once
// The console on a character terminal (ncursesw): the grid in colour with the PC frame
// characters as Unicode box drawing, the terminal's keys as PC key codes, the plots of a
// graphics mode as block characters.
//
//   if (terminalAvailable()) {
//     Console console(makeTerminalBackend());
//     ...
//   }
//
// The terminal is always given back in its normal state: when the backend is destroyed
// (EXIT, ProgramStop), on a fatal signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT: restored, then the signal takes its usual course), at exit()
// and on std::terminate. The keyboard is in raw mode, so Ctrl-C arrives as a key (the
// program asks before it ends). A terminal smaller than 80 x 25 gets a notice and the
// program waits until it is enlarged (Ctrl-C or q quits there).

#include <memory>
#include <stdexcept>

#include <chrono>

#include "console/Console.h"

namespace veldo {

class TerminalBackend : public ConsoleBackend {
 public:
  // Takes over the terminal on standard input/output; throws std::runtime_error when it
  // cannot (no terminal, unknown TERM).
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const TextGrid& grid, const Surface* graphics) override;
  key::Code readKey(bool wait) override;
  key::Code readKeyWhileBusy() override;
  void sound(int cycles, int delay) override;
  long hundredthsOfDay() override;
  void sleepHundredths(int n) override;
  void suspend() override;
  void resume() override;
  bool interactive() const override { return true; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::chrono::steady_clock::time_point lastBusyPoll_{};
};

// Whether standard input and output are both terminals.
bool terminalAvailable();
std::unique_ptr<ConsoleBackend> makeTerminalBackend();

// Wall-clock helpers shared by the interactive backends.
long localHundredthsOfDay();
void sleepForHundredths(int n);

}  // namespace veldo
