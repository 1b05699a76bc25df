#pragma once
// Reading a command: the command word and its operands from the next statement, and the
// vocabulary of command words with their abbreviation patterns.

#include <array>
#include <string_view>

#include "forms/WordReader.h"
#include "text/FixedText.h"
#include "text/Words.h"

namespace veldo {

struct RunState;

constexpr int kCommandWordCount = 46;
constexpr int kCommandWordSlots = 50;  // HELP shows all 50 slots, the last four blank
using CommandWords = std::array<FixedText<10>, kCommandWordSlots>;

// The vocabulary in upper case, table order (EDIT first, DIRECTORY last).
CommandWords makeCommandWords();
// Number (1..46) of a vocabulary word given in upper case ("GET", "EQUIVALENC"), 0 if none.
int commandWordNumber(std::string_view upperWord);
// The stored pattern of a word (after UNQ10 at start-up), e.g. "EXit".
const FixedText<10>& commandPattern(const RunState& rs, std::string_view upperWord);
// Whether a typed word (10 characters) is an accepted form of a vocabulary word.
bool isWord(const RunState& rs, const FixedText<10>& typed, std::string_view upperWord);

// Reads the next command into rs.cmdWord, rs.cmdOperand, rs.cmdName, rs.cmdFile: the first
// word of the next statement and its second word, which goes to cmdFile when it has the
// form of a file name ([d:]name.ext, name 1..8, extension up to 3) and otherwise to
// cmdOperand (10 characters) and cmdName (8).
void COMEIN(RunState& rs);

// The file-name rule of COMEIN, on a 16-character word.
bool looksLikeFileName(const FixedText<16>& word);

}  // namespace veldo
