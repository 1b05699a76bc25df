// Keys of the desktop window as PC key codes.

#include "console/graphics/WindowKeys.h"

#include <gtest/gtest.h>

#include "console/KeyNames.h"

namespace veldo {
namespace {

TEST(WindowKeys, KeyPressesGiveThePcCodes) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    key::Code expected;
    bool byModifier;
  };
  const Case cases[] = {
      {SDLK_F1, 0, key::F1, false},
      {SDLK_F2, KMOD_LSHIFT, key::make(85, 0), false},
      {SDLK_F10, KMOD_RCTRL, key::make(103, 0), false},
      {SDLK_F1, KMOD_LALT, key::make(104, 0), false},
      {SDLK_F11, 0, key::make(133, 0), false},
      {SDLK_HOME, 0, key::Home, false},
      {SDLK_HOME, KMOD_LCTRL, key::Home, false},  // modified cursor keys: as the terminal
      {SDLK_RIGHT, KMOD_LSHIFT, key::Right, false},
      {SDLK_KP_5, 0, key::Centre, false},  // Num Lock off: the cursor pad
      {SDLK_KP_5, KMOD_NUM, 0, false},     // Num Lock on: the digit comes as text
      {SDLK_KP_3, 0, key::PgDn, false},
      {SDLK_DELETE, 0, key::Del, false},
      {SDLK_RETURN, 0, key::Enter, false},
      {SDLK_KP_ENTER, 0, key::Enter, false},
      {SDLK_RETURN, KMOD_LCTRL, key::make(28, 10), false},
      {SDLK_ESCAPE, 0, key::Esc, false},
      {SDLK_BACKSPACE, 0, key::Backspace, false},
      {SDLK_TAB, 0, key::Tab, false},
      {SDLK_TAB, KMOD_LSHIFT, key::make(15, 0), false},
      {SDLK_k, KMOD_LCTRL, key::ctrl('K'), true},
      {SDLK_c, KMOD_RCTRL, key::ctrl('C'), true},
      {SDLK_w, KMOD_LALT, key::alt('W'), true},
      {SDLK_1, KMOD_LALT, key::make(120, 0), true},
      {SDLK_0, KMOD_LALT, key::make(129, 0), true},
      {SDLK_a, 0, 0, false},
      {SDLK_a, KMOD_LSHIFT, 0, false},
  };
  for (const Case& c : cases) {
    bool byModifier = !c.byModifier;
    EXPECT_EQ(keyFromKeyDown(c.sym, c.mod, byModifier), c.expected) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(byModifier, c.byModifier) << SDL_GetKeyName(c.sym);
  }
}

TEST(WindowKeys, TypedTextGivesCharactersWithTheirKeys) {
  EXPECT_EQ(keysFromText("aB1 "), (std::vector<key::Code>{keyForChar('a'), keyForChar('B'),
                                                          keyForChar('1'), keyForChar(' ')}));
  EXPECT_EQ(keysFromText("\xC3\xA9"), (std::vector<key::Code>{key::make(0, 130)}));  // é
  EXPECT_TRUE(keysFromText("\x01\x7F").empty());      // control characters are keys
  EXPECT_TRUE(keysFromText("\xE2\x82\xAC").empty());  // the euro sign: not a PC character
  EXPECT_EQ(keysFromText("\xFF"
                         "x"),
            (std::vector<key::Code>{keyForChar('x')}));  // bad UTF-8
}

}  // namespace
}  // namespace veldo
