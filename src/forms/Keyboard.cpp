#include "forms/Keyboard.h"

#include <string>

namespace veldo {

namespace {

// The software cursor of the graphics screens: while no key is waiting, a "_" at the cursor
// during odd tenths of a second and the cell as it was during even ones (five blinks a
// second). Should no key come for a long time (or never, at the end of a script), the mark
// stays on and the wait blocks, so that the wait ends like any other.
constexpr int kBlinkPollsBeforeBlocking = 6000;  // 2/100 s each: two minutes
constexpr int kBlinkPollHundredths = 2;

key::Code waitWithBlinkingCursor(Console& console) {
  int row = 0, col = 0;
  console.getCursor(row, col);
  const bool onGrid = row >= 0 && row < kRows && col >= 0 && col < kCols;
  const Cell under = console.readCell();
  const Cell mark{'_', under.attr};
  bool shown = false;
  auto show = [&](bool on) {
    if (!onGrid || on == shown) return;
    console.setCursor(row, col);
    console.writeCell(on ? mark : under);
    shown = on;
  };
  key::Code k = 0;
  try {
    for (int polls = 0; k == 0; ++polls) {
      k = console.keyNoWait();
      if (k != 0) break;
      if (polls >= kBlinkPollsBeforeBlocking) {
        show(true);
        k = console.waitKey();
        break;
      }
      int hoursMinutes = 0, secondsHundredths = 0;
      console.getTime(hoursMinutes, secondsHundredths);
      show((secondsHundredths & 0xFF) / 10 % 2 == 1);
      console.backend().sleepHundredths(kBlinkPollHundredths);
    }
  } catch (...) {
    show(false);
    throw;
  }
  show(false);
  console.setCursor(row, col);
  return k;
}

}  // namespace

key::Code KBDIN(Console& console, KeyWait wait) {
  for (;;) {
    const key::Code k =
        wait == KeyWait::BlinkingCursor ? waitWithBlinkingCursor(console) : console.waitKey();
    if (key::charOf(k) != 3) return k;
    if (console.askYesNo("EXIT TO SYSTEM - are you sure?")) {
      console.setCursor(kRows - 1, 0);
      console.stop("CONTROL-C EXIT");
    }
  }
}

void KBDIN(Console& console, int& ch, int& scan, KeyWait wait) {
  const key::Code k = KBDIN(console, wait);
  ch = key::charOf(k);
  scan = key::scanOf(k);
  console.lastKeyCode = k;
  console.lastKey = scan;
}

int KBDEMT(Console& console, std::array<int, kMaxWaitingKeys>& scans,
           std::array<int, kMaxWaitingKeys>& chars) {
  int n = 0;
  while (n < kMaxWaitingKeys) {
    const key::Code k = console.keyNoWait();
    if (k == 0) break;
    scans[n] = key::scanOf(k);
    chars[n] = key::charOf(k);
    ++n;
  }
  return n;
}

int IFAX(Console& console, int scan) {
  std::array<int, kMaxWaitingKeys> scans{}, chars{};
  const int n = KBDEMT(console, scans, chars);
  int count = 1;
  for (int i = 0; i < n; ++i)
    if (scans[i] == scan) ++count;
  return count;
}

int KEYFIG(int scan) {
  switch (scan) {
    case key::scan::Up:
      return 1;
    case key::scan::Left:
      return 2;
    case key::scan::Right:
      return 3;
    case key::scan::Down:
      return 4;
    case key::scan::End:
    case key::scan::Esc:
      return 5;
    default:
      return 0;
  }
}

void KEYHOL(Console& console) {
  console.write("\r\n PRESS ANY KEY TO CONTINUE...");
  int row = 0, col = 0;
  console.getCursor(row, col);
  int ch = 0;
  KBDIN(console, ch, console.lastKey);
  console.writeText(row, 0, std::string(40, ' '));
  console.setCursor(row, 0);
}

}  // namespace veldo
