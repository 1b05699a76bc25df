#pragma once
// Keys by character and by name, for typed text in tests and the key notation of scripts.

#include <optional>
#include <string>
#include <string_view>

#include "console/Keys.h"

namespace veldo {

// The key that types character c on a PC keyboard (US layout): its scan code and c.
// Newline and carriage return are Enter, tab is Tab, 8 and 127 are Backspace, 27 is Esc,
// a control character 1..26 is that Ctrl-letter.
key::Code keyForChar(char c);

// A key by its name as scripts write it between braces: Esc, Enter, Tab, Backspace, F1..F10,
// Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Ctrl-X, Alt-X (X a letter).
// Case does not matter. Nothing for an unknown name.
std::optional<key::Code> keyByName(std::string_view name);

// A readable name of a key ("F3", "Ctrl-K", "a") for messages and transcripts.
std::string keyName(key::Code k);

}  // namespace veldo
