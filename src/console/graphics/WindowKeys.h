#pragma once
// The keys of the desktop window as PC key codes (scan code x 256 + character), the same
// codes the terminal delivers.

#include <SDL.h>

#include <vector>

#include "console/Keys.h"

namespace veldo {

// The PC key of a key press, or 0 when the key types a character that arrives as text
// (letters, digits, punctuation without Ctrl or Alt). byModifier is set for Ctrl and Alt
// combinations, whose character the desktop may also send as text.
key::Code keyFromKeyDown(SDL_Keycode sym, Uint16 modifiers, bool& byModifier);

// The PC keys of typed text (UTF-8): ASCII with the scan code of its key on a US keyboard,
// other characters of the PC character set with scan code 0; control characters and
// characters the PC set lacks are left out.
std::vector<key::Code> keysFromText(const char* utf8);

}  // namespace veldo
