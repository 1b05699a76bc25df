#pragma once
// The in-memory console with the keyboard state of the forms.

#include <gtest/gtest.h>

#include <string>

#include "../console/ConsoleFixture.h"
#include "forms/InputState.h"

namespace veldo::test {

class FormsTest : public ConsoleTest {
 protected:
  Keyboard kb{*con};
  int waits_ = 0;

  // Captures the screen at the n-th wait for a key from now (1 = the next one).
  void captureAtWaitNumber(int n) {
    waits_ = 0;
    mem->onWait = [this, n](const TextGrid& g) {
      if (++waits_ == n) captured = std::make_unique<TextGrid>(g);
    };
  }

  std::string row(int r, int c = 0, int n = kCols) const { return con->readText(r, c, n); }
  // Runs f; a wait with no keys left ends it (the memory console throws ProgramStop).
  template <typename F>
  bool runsOutOfKeys(F f) {
    try {
      f();
    } catch (const ProgramStop& s) {
      return s.status == 3;
    }
    return false;
  }
};

}  // namespace veldo::test
