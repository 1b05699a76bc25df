// Random keys into the line editor and the field getters: no crash, no hang, no window left
// open, and the cursor always on the grid.

#include <gtest/gtest.h>

#include <random>

#include "FormsFixture.h"
#include "forms/Fields.h"
#include "forms/LineEditor.h"
#include "forms/WordReader.h"

namespace veldo {
namespace {

// Draws 0 to 9: half the keys are printable characters, a tenth control characters 1 to 31, a
// tenth Enter, and 7 to 9 pick from the table of special keys. The frequent Enter lets many calls
// finish normally.
key::Code randomKey(std::mt19937& rng) {
  static const key::Code special[] = {
      key::F1,        key::F2,           key::F3,          key::F4,        key::F9,
      key::F10,       key::Home,         key::Up,          key::PgUp,      key::Left,
      key::Centre,    key::Right,        key::End,         key::Down,      key::PgDn,
      key::Ins,       key::Del,          key::Esc,         key::Enter,     key::Backspace,
      key::Tab,       key::alt('W'),     key::ctrl('U'),   key::ctrl('A'), key::ctrl('B'),
      key::ctrl('K'), key::make(0, 127), key::make(0, 200)};
  std::uniform_int_distribution<int> kind(0, 9);
  const int k = kind(rng);
  if (k < 5) return key::make(30, std::uniform_int_distribution<int>(32, 126)(rng));
  if (k < 6) return key::make(0, std::uniform_int_distribution<int>(1, 31)(rng));
  if (k < 7) return key::Enter;
  return special[std::uniform_int_distribution<std::size_t>(0, std::size(special) - 1)(rng)];
}

class FuzzTest : public test::FormsTest {
 protected:
  void fill(std::mt19937& rng, int n) {
    for (int i = 0; i < n; ++i) {
      key::Code k = randomKey(rng);
      // Replacing the key rather than skipping it keeps the count at exactly n, which the final
      // check of keysRead relies on.
      if (key::charOf(k) == 3) k = key::ctrl('D');  // Ctrl-C has its own tests
      mem->press(k);
    }
  }
  void checkCursor() {
    int r = 0, c = 0;
    con->getCursor(r, c);
    // Row kRows, one below the last, is accepted too; the column has no such allowance.
    ASSERT_TRUE(r >= 0 && r <= kRows) << r;
    ASSERT_TRUE(c >= 0 && c < kCols) << c;
  }
};

TEST_F(FuzzTest, RandomKeysIntoLineEditorAndFieldGetters) {
  int calls = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    // All keys of a seed are queued before any getter is picked, so the loop has no exit of its
    // own and ends when a wait finds the queue empty.
    fill(rng, 2500);
    std::uniform_int_distribution<int> pick(0, 6), rowPick(0, 24), colPick(0, 79);
    // These live across the calls of one seed, so each getter starts from whatever an earlier one
    // left behind.
    FixedText<127> line;
    float value = 1;
    std::int16_t ivalue = 1;
    FixedText<12> text;
    bool answer = false;
    try {
      for (;;) {
        const int row = rowPick(rng), col = colPick(rng);
        const int which = pick(rng);
        ++calls;
        switch (which) {
          case 0:
            con->setCursor(row, col);
            KBDLIN(*con, line, seed % 2 ? LineEnd::CursorPad : LineEnd::EnterOnly);
            break;
          case 1:
            // The width runs from 1 to 20: column 5 gives 6, column 79 gives 20.
            GETFPN(kb, row, col, value, 1 + col % 20, 0, 100);
            break;
          case 2:
            GETFPN(kb, row, col, value, 8, -1, 1, FieldEntry::InPlace);
            break;
          case 3:
            GETINT(kb, row, col, ivalue, 6, 1, 50, FieldEntry::StripRight);
            break;
          case 4:
            GETSTR(kb, row, col, text);
            break;
          case 5:
            GETANS(kb, row, col, answer);
            break;
          case 6:
            WORDIN(kb, text, true);
            break;
        }
        checkCursor();
        ASSERT_EQ(kb.field.errorSlot, -1);
        ASSERT_EQ(con->freeSlot(), 0) << "a window was left open";
      }
    } catch (const ProgramStop& s) {
      EXPECT_EQ(s.status, 3) << s.stopText;
    }
    // A getter cut short by the end of the keys may leave its error window: close it.
    if (kb.field.errorSlot >= 0) con->closeWindow(kb.field.errorSlot);
    // Without this reset the next seed would fail the check for -1 after its first call.
    kb.field.errorSlot = -1;
    mem->clearKeys();
  }
  // The count runs on over all seeds, so 15000 means that no queued key was left unread.
  EXPECT_EQ(mem->keysRead, 6 * 2500);
  // Guards against a getter that swallows the whole queue in a few calls.
  EXPECT_GT(calls, 100);
}

}  // namespace
}  // namespace veldo
