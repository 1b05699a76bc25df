#pragma once
// Key codes as the PC keyboard reports them: scan code x 256 + character code.
// Extended keys (function keys, cursor pad) have character code 0.

#include <cstdint>

namespace veldo::key {

using Code = std::uint16_t;

constexpr Code make(int scan, int ch) { return static_cast<Code>(scan * 256 + ch); }
constexpr int scanOf(Code k) { return k >> 8; }
constexpr int charOf(Code k) { return k & 0xFF; }

// Scan codes the program branches on (lastKey holds these).
namespace scan {
constexpr int Esc = 1, Backspace = 14, Tab = 15, Enter = 28;
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
              F10 = 68;
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Centre = 76, Right = 77, End = 79,
              Down = 80, PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

constexpr Code Esc = make(scan::Esc, 27);
constexpr Code Enter = make(scan::Enter, 13);
constexpr Code Backspace = make(scan::Backspace, 8);
constexpr Code Tab = make(scan::Tab, 9);
constexpr Code F1 = make(scan::F1, 0), F2 = make(scan::F2, 0), F3 = make(scan::F3, 0),
               F4 = make(scan::F4, 0), F5 = make(scan::F5, 0), F6 = make(scan::F6, 0),
               F7 = make(scan::F7, 0), F8 = make(scan::F8, 0), F9 = make(scan::F9, 0),
               F10 = make(scan::F10, 0);
constexpr Code Home = make(scan::Home, 0), Up = make(scan::Up, 0), PgUp = make(scan::PgUp, 0),
               Left = make(scan::Left, 0), Centre = make(scan::Centre, 0),
               Right = make(scan::Right, 0), End = make(scan::End, 0), Down = make(scan::Down, 0),
               PgDn = make(scan::PgDn, 0), Ins = make(scan::Ins, 0), Del = make(scan::Del, 0);

// Scan codes of the letter keys on the PC keyboard, for Ctrl and Alt combinations.
constexpr int letterScan(char upper) {
  constexpr int table[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  return (upper >= 'A' && upper <= 'Z') ? table[upper - 'A'] : 0;
}
// Ctrl-letter: the letter's scan code and character code 1..26 (Ctrl-C is 3, Ctrl-K is 11).
constexpr Code ctrl(char upper) { return make(letterScan(upper), upper - 'A' + 1); }
// Alt-letter: the letter's scan code and character code 0.
constexpr Code alt(char upper) { return make(letterScan(upper), 0); }

}  // namespace veldo::key
