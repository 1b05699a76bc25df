// The Ctrl-K poll over a keyboard that is costly to ask (a terminal, a window): asked only
// now and then while polls come fast, at every poll while they come slowly, and a Ctrl-K
// is seen within a bounded number of polls either way.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "console/Console.h"
#include "console/KeyNames.h"
#include "console/MemoryBackend.h"

namespace veldo::test {
namespace {

// A keyboard outside memory: counts how often a poll asks it, and has a Ctrl-K waiting
// once `pressed` is set.
class CostlyKeyboard : public MemoryBackend {
 public:
  key::Code readKeyWhileBusy() override {
    ++asked;
    if (!pressed) return 0;
    pressed = false;
    return keyForChar(11);
  }
  bool keysInMemory() const override { return false; }
  long asked = 0;
  bool pressed = false;
};

struct StopPoll : ::testing::Test {
  StopPoll() {
    auto b = std::make_unique<CostlyKeyboard>();
    keys = b.get();
    console = std::make_unique<Console>(std::move(b));
  }
  CostlyKeyboard* keys;
  std::unique_ptr<Console> console;
};

TEST_F(StopPoll, FastPollsAskTheKeyboardSeldomAndStillSeeTheKey) {
  console->LKILL(1);
  constexpr long kPolls = 200000;
  for (long i = 0; i < kPolls; ++i) ASSERT_FALSE(console->LKILL(0));
  EXPECT_LT(keys->asked, kPolls / 100) << "a fast loop should not ask the keyboard at every poll";
  EXPECT_GT(keys->asked, 0);
  keys->pressed = true;
  long polls = 0;
  while (!console->LKILL(0)) ASSERT_LT(++polls, 2000) << "the stop was not seen";
  EXPECT_TRUE(console->LKILL(0)) << "the stop stays requested";
}

TEST_F(StopPoll, SlowPollsAskAtEveryPoll) {
  console->LKILL(1);
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    ASSERT_FALSE(console->LKILL(0));
  }
  EXPECT_EQ(keys->asked, 20);
  keys->pressed = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  EXPECT_TRUE(console->LKILL(0)) << "seen at the next poll";
}

TEST_F(StopPoll, DisarmedPollsNeverAsk) {
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(console->LKILL(0));
  EXPECT_EQ(keys->asked, 0);
}

TEST(StopPollInMemory, ScriptedCtrlKIsSeenAtTheNextPoll) {
  auto b = std::make_unique<MemoryBackend>();
  MemoryBackend& mem = *b;
  Console console(std::move(b));
  console.LKILL(1);
  for (int i = 0; i < 5000; ++i) ASSERT_FALSE(console.LKILL(0));
  mem.type("\x0b");  // a Ctrl-K next in the script
  EXPECT_TRUE(console.LKILL(0));
}

}  // namespace
}  // namespace veldo::test
