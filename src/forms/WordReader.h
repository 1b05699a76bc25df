#pragma once
// Reading the words of the current statement from the command-line buffer. A line may hold
// several statements separated by ";" or THEN; a new line is read when none is left.

#include <cstdint>
#include <span>

#include "forms/InputState.h"
#include "text/FixedText.h"

namespace veldo {

// The next word of the current statement into word (word.size() characters). With
// newStatement it first moves to the next statement, reading a new line when none is left;
// a statement taken from a line already read is echoed after the prompt.
void WORDIN(Keyboard& kb, std::span<char> word, bool newStatement);
template <std::size_t N>
void WORDIN(Keyboard& kb, FixedText<N>& word, bool newStatement) {
  WORDIN(kb, std::span<char>(word.c), newStatement);
}

// The next word as a real: 0 with the value; 1 when there is no further word; -1 when it
// is not a number (value 0 in both).
int JNUMIN(Keyboard& kb, float& value);
// The same for a 16-bit integer.
int INUMIN(Keyboard& kb, std::int16_t& ivalue);

}  // namespace veldo
