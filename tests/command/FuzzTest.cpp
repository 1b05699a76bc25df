// Random keys into the command loop: it never crashes or hangs, and nothing but EXIT, Ctrl-C
// or the end of the keys ends it.

#include <gtest/gtest.h>

#include <random>

#include "CommandFixture.h"

namespace veldo {
namespace {

// Random command words, letters and control keys go into a command loop in which six commands are
// stubs. For each of eight seeds the whole input is queued first, then the loop is run and
// restarted until the queue is empty. A count of the keys queued is kept alongside, so the end can
// show that the loop read exactly that many.
class CommandFuzzTest : public test::CommandTest {};

TEST_F(CommandFuzzTest, RandomLinesAndKeys) {
  for (const char* w : {"GET", "SAVE", "SHOW", "FORWARD", "HELP", "FIX"}) stub(w);
  static const char* fragments[] = {"SHOW",       "sh",
                                    "E",          "EX",
                                    "EXI",        "N",
                                    "NO",         "DATA",
                                    "THEN",       ";",
                                    ",",          " ",
                                    "  ",         "GET",
                                    "KELDAR.VLD", "A:X.Y",
                                    "12",         "SAVE",
                                    "YES",        "FORWARD",
                                    "LIMITS",     "TOOLONGNAME.VLD",
                                    "COM",        "MENU",
                                    "H",          "fix",
                                    "~",          "\x7f"};
  static const key::Code keys[] = {key::Esc, key::F2,        key::F3,        key::Ins,
                                   key::Del, key::Left,      key::Right,     key::ctrl('U'),
                                   key::Up,  key::Backspace, key::ctrl('C'), key::Tab};
  int total = 0;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kind(0, 9);
    int typed = 0;
    while (typed < 2000) {
      const int k = kind(rng);
      // Out of ten draws, on average six type a fragment, two press Enter, one types a capital
      // letter and one presses a special key.
      if (k < 6) {
        const std::string f =
            fragments[std::uniform_int_distribution<std::size_t>(0, std::size(fragments) - 1)(rng)];
        mem->type(f);
        // Text counts by its characters, as each is read as one key: "KELDAR.VLD" adds 10. The
        // last fragment may carry the count past 2000.
        typed += static_cast<int>(f.size());
      } else if (k < 8) {
        mem->type("\n");
        ++typed;
      } else if (k < 9) {
        mem->type(
            std::string(1, static_cast<char>(std::uniform_int_distribution<int>('A', 'Z')(rng))));
        ++typed;
      } else {
        mem->press(keys[std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(rng)]);
        ++typed;
      }
    }
    total += typed;
    // A run ended by EXIT or Ctrl-C starts again on the keys that are left.
    for (;;) {
      const ProgramStop s = runLoop();
      // Status 3 means the keys ran out.
      if (s.status == 3) break;
      EXPECT_TRUE(s.stopText == "EXIT" || s.stopText == "CONTROL-C EXIT") << s.stopText;
    }
    EXPECT_EQ(mem->pendingKeys(), 0u);
    // The unfinished line is dropped so that the next seed starts on an empty one.
    rs->keyboard.line = CommandLine{};
  }
  // Eight seeds of at least 2000 keys give 16000 as the lower bound.
  EXPECT_GE(total, 16000);
  EXPECT_EQ(mem->keysRead, total);
}

}  // namespace
}  // namespace veldo
