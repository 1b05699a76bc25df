#pragma once
// The PC character set of the text grid and its Unicode equivalents, for terminals,
// transcripts and screen dumps.

#include <string>

namespace veldo {

// The Unicode character a grid character shows as (0 shows as a blank).
char32_t cp437ToUnicode(unsigned char c);
// The same as UTF-8.
std::string cp437ToUtf8(unsigned char c);
// The grid character for a Unicode character typed or pasted; -1 when the PC set lacks it.
int unicodeToCp437(char32_t u);
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t u);

}  // namespace veldo
