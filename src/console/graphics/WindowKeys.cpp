#include "console/graphics/WindowKeys.h"

#include "console/Cp437.h"
#include "console/KeyNames.h"

namespace veldo {

namespace {

// PC scan codes of the shifted, Ctrl and Alt forms of F1..F10 start here.
constexpr int kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;

key::Code functionKey(int n, bool shift, bool ctrl, bool alt) {
  if (n <= 10) {
    const int base = alt ? kAltF1 : ctrl ? kCtrlF1 : shift ? kShiftF1 : key::scan::F1;
    return key::make(base + n - 1, 0);
  }
  // F11 and F12 of the enhanced keyboard.
  const int base = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
  return key::make(base + n - 11, 0);
}

// The scan code of a cursor-pad key, 0 for other keys. With Num Lock on the keypad types
// digits (they arrive as text).
int padScan(SDL_Keycode sym, bool numLock) {
  switch (sym) {
    case SDLK_HOME:
      return key::scan::Home;
    case SDLK_UP:
      return key::scan::Up;
    case SDLK_PAGEUP:
      return key::scan::PgUp;
    case SDLK_LEFT:
      return key::scan::Left;
    case SDLK_RIGHT:
      return key::scan::Right;
    case SDLK_END:
      return key::scan::End;
    case SDLK_DOWN:
      return key::scan::Down;
    case SDLK_PAGEDOWN:
      return key::scan::PgDn;
    case SDLK_INSERT:
      return key::scan::Ins;
    case SDLK_DELETE:
      return key::scan::Del;
    default:
      break;
  }
  if (numLock) return 0;
  switch (sym) {
    case SDLK_KP_7:
      return key::scan::Home;
    case SDLK_KP_8:
      return key::scan::Up;
    case SDLK_KP_9:
      return key::scan::PgUp;
    case SDLK_KP_4:
      return key::scan::Left;
    case SDLK_KP_5:
      return key::scan::Centre;
    case SDLK_KP_6:
      return key::scan::Right;
    case SDLK_KP_1:
      return key::scan::End;
    case SDLK_KP_2:
      return key::scan::Down;
    case SDLK_KP_3:
      return key::scan::PgDn;
    case SDLK_KP_0:
      return key::scan::Ins;
    case SDLK_KP_PERIOD:
      return key::scan::Del;
    default:
      return 0;
  }
}

// Decodes UTF-8 text into code points (invalid bytes are skipped).
std::vector<char32_t> decodeUtf8(const char* s) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    char32_t cp = 0;
    int extra = 0;
    if (*p < 0x80)
      cp = *p;
    else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      extra = 3;
    } else {
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (*p & 0x3F);
    }
    if (ok) out.push_back(cp);
  }
  return out;
}

}  // namespace

key::Code keyFromKeyDown(SDL_Keycode sym, Uint16 mod, bool& byModifier) {
  const bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT;
  byModifier = false;
  if (sym >= SDLK_F1 && sym <= SDLK_F10)
    return functionKey(static_cast<int>(sym - SDLK_F1) + 1, shift, ctrl, alt);
  if (sym == SDLK_F11 || sym == SDLK_F12)
    return functionKey(sym == SDLK_F11 ? 11 : 12, shift, ctrl, alt);
  // The cursor pad with Shift, Ctrl or Alt counts as the plain key, as from the terminal.
  if (const int scan = padScan(sym, (mod & KMOD_NUM) != 0)) return key::make(scan, 0);
  if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
    return ctrl ? key::make(key::scan::Enter, 10) : key::Enter;
  if (sym == SDLK_ESCAPE) return key::Esc;
  if (sym == SDLK_BACKSPACE) return ctrl ? key::make(key::scan::Backspace, 127) : key::Backspace;
  if (sym == SDLK_TAB) return shift ? key::make(key::scan::Tab, 0) : key::Tab;
  if ((ctrl || alt) && sym >= SDLK_a && sym <= SDLK_z) {
    const char upper = static_cast<char>('A' + (sym - SDLK_a));
    byModifier = true;
    return alt ? key::alt(upper) : key::ctrl(upper);
  }
  if (alt && sym >= SDLK_0 && sym <= SDLK_9) {
    // Alt-1 .. Alt-9, Alt-0 of the top row: scan codes 120 to 129.
    const int n = sym == SDLK_0 ? 10 : static_cast<int>(sym - SDLK_0);
    byModifier = true;
    return key::make(119 + n, 0);
  }
  return 0;
}

std::vector<key::Code> keysFromText(const char* utf8) {
  std::vector<key::Code> keys;
  for (char32_t cp : decodeUtf8(utf8)) {
    if (cp < 32 || cp == 127) continue;  // control keys come as key presses
    if (cp < 128) {
      keys.push_back(keyForChar(static_cast<char>(cp)));
    } else if (const int pc = unicodeToCp437(cp); pc >= 0) {
      keys.push_back(key::make(0, pc));
    }
  }
  return keys;
}

}  // namespace veldo
