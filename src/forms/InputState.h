#pragma once
// The state that the keyboard layer, the field editor and the command-line reader keep
// between calls. One Keyboard object lives in the run state; forms and dialogs of every
// subsystem receive it by reference, so a test can make a fresh one over any console.

#include <cstdint>

#include "console/Console.h"
#include "text/FixedText.h"

namespace veldo {

// The field being edited by a form. Set by the field getters, read by EBDLIN.
struct FieldEditor {
  int fieldRow = 0, fieldCol = 0;  // screen position of the field (rows 0..24, columns 0..79)
  bool fieldStrip = false;         // typing goes to a temporary input strip
  bool fieldStripRight = false;    // the strip lies right of the field (else below, one left)
  bool fieldInPlace = false;       // edit the text the field shows (as after F2)
  bool fieldLeftJustify = false;   // left-justify that text first
  int fieldWidth = 0;              // columns the field shows (0: as many as are edited)
  int errorSlot = -1;              // window slot of the open range-error window, -1 when none
};

// The command-line buffer, shared by the typed command line and the menu.
struct CommandLine {
  static constexpr int kLength = 127;
  FixedText<kLength> cmdLine;   // upper case, commas as blanks, THEN as ";"
  std::int16_t cmdWordPos = 1;  // where the next word is looked for (1-based)
  std::int16_t cmdLineLen = 0;  // length without trailing blanks
  std::int16_t cmdStmtEnd = 0;  // last position of the current statement
};

struct Keyboard {
  explicit Keyboard(Console& c) : console(c) {}
  Console& console;
  FieldEditor field;
  CommandLine line;
};

}  // namespace veldo
