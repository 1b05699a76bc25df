#pragma once
// The one-line editor used wherever the program reads a line of text: Backspace, Ctrl-U,
// Insert, Del, Right arrow, F3 (recall the previous contents) and F2 x (copy up to x).

#include <span>

#include "console/Console.h"
#include "text/FixedText.h"

namespace veldo {

enum class LineEnd {
  EnterOnly,  // Enter ends the line
  CursorPad,  // the cursor-pad keys (scan codes 71..81) end it too; the cursor blinks
};

// Edits line (line.size() characters, kept from the previous call so that F3 recalls it)
// from the cursor. Esc makes line Esc followed by blanks. On Enter the cursor returns to
// the field start and the rest of the line is blanked.
void KBDLIN(Console& console, std::span<char> line, LineEnd end = LineEnd::EnterOnly);
template <std::size_t N>
void KBDLIN(Console& console, FixedText<N>& line, LineEnd end = LineEnd::EnterOnly) {
  KBDLIN(console, std::span<char>(line.c), end);
}

}  // namespace veldo
