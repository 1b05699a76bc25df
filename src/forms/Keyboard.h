#pragma once
// Reading keys: one key with its scan code (Ctrl-C asks whether to leave the program),
// draining the keyboard buffer, movement-key repeat counts, the cursor-key mapping of
// the forms, and the "hold" prompt.

#include <array>

#include "console/Console.h"
#include "forms/InputState.h"

namespace veldo {

enum class KeyWait {
  Plain,           // the text cursor as it is
  BlinkingCursor,  // a blinking "_" at the cursor while waiting (graphics screens)
};

// Waits for one key: ch is its character code (0 for extended keys), scan its scan code.
// console.lastKey and console.lastKeyCode are updated as well, so callers may pass
// console.lastKey as scan. Ctrl-C opens "EXIT TO SYSTEM - are you sure?"; yes ends the
// run with the stop text "CONTROL-C EXIT" (ProgramStop), no waits for the next key.
void KBDIN(Console& console, int& ch, int& scan, KeyWait wait = KeyWait::Plain);
// The same, returning the full key code (scan x 256 + character).
key::Code KBDIN(Console& console, KeyWait wait = KeyWait::Plain);

constexpr int kMaxWaitingKeys = 20;
// Takes every key waiting in the keyboard buffer, at most 20, without waiting.
// Returns n, the number taken; scans[0..n-1] and chars[0..n-1] hold them.
int KBDEMT(Console& console, std::array<int, kMaxWaitingKeys>& scans,
           std::array<int, kMaxWaitingKeys>& chars);

// Repeat count of a movement key: 1 + the number of waiting keys with this scan code.
// Every waiting key is taken and discarded.
int IFAX(Console& console, int scan);

// 1 Up, 2 Left, 3 Right, 4 Down, 5 End or Esc, 0 any other scan code.
int KEYFIG(int scan);

// An empty line, " PRESS ANY KEY TO CONTINUE...", one key (lastKey updated), then
// columns 0..39 of that row are blanked.
void KEYHOL(Console& console);

}  // namespace veldo
