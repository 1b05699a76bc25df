#pragma once
// Word matching and small text helpers of the command language. Texts are blank-padded
// fixed-length fields; positions are 1-based.

#include <cstdint>
#include <span>
#include <string_view>

#include "text/FixedText.h"

namespace veldo {

// Abbreviation match of n characters against a mixed-case pattern: the upper-case part is
// required, the lower-case tail optional ("EXit" accepts EX, EXI, EXIT). Characters past
// the end of typed or pattern count as blanks.
bool LCUQEQ(std::string_view typed, std::string_view pattern, int n);

// Number of identical leading characters of a and b (b compared in upper case), up to n.
int IDNTCL(std::string_view a, std::string_view b, int n);

// Turns a table of 10-character words into abbreviation patterns: each word keeps one
// character more than it shares with any other word; the rest becomes lower case.
void UNQ10(std::span<FixedText<10>> words);

// Position (1-based) of the first occurrence of pat in str, 0 if none or either is empty.
int IFNDPT(std::string_view str, std::string_view pat);

// Replaces every occurrence of pat in str by rep, shifting the rest of str (characters
// pushed past the end are lost, blanks fill from the end); returns the number replaced.
int IRPLPT(std::span<char> str, std::string_view pat, std::string_view rep);

// The next blank-delimited word of line(pos..end) into word (cut to word.size()), advancing
// pos past the blank that ends it. word is blank when there is none.
void NXTWRD(std::string_view line, int end, int& pos, std::span<char> word);
template <std::size_t N>
void NXTWRD(std::string_view line, int end, int& pos, FixedText<N>& word) {
  NXTWRD(line, end, pos, std::span<char>(word.c));
}

// Reads a field of columns as a number, blanks ignored (the whole field must be a number;
// an all-blank field is 0). Return false when it is not a number.
bool readRealField(std::string_view field, float& value);
bool readIntField(std::string_view field, std::int32_t& value);

}  // namespace veldo
