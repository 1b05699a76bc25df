#pragma once
// Menu mode: a bar of categories on the top row, the commands of the current category in a
// framed box, and under it the command line the highlighted entry stands for. Choosing an
// entry leaves its command text in the command-line buffer as if it had been typed.
//
// The menu is built from one definition text, parsed once at start-up (SEGMFS): categories
// separated by "!", each its title and its items separated by ";". In an item "_" is a blank,
// "(...)" a note shown but not entered, "[...]" an operand asked for when the line is
// chosen, and "WORD: a, b, c" stands for one line per alternative. Positions in the text
// count from 1, as the parsing rules count them.
//
// Where we deviate: the first item of a category starts right after the blank that ends its
// title (menuGroupStart + menuTitleLen), the position MAKOPT reads the items from; an Esc at
// the operand prompt counts as an empty answer instead of entering an Esc character.

#include <array>
#include <cstdint>
#include <string_view>

#include "text/FixedText.h"

namespace veldo {

struct RunState;
class CommandRegistry;

constexpr int kMenuTextLength = 1200;
constexpr int kMaxMenuGroups = 16;
constexpr int kMaxMenuItems = 10;
constexpr int kMaxMenuLines = 10;
constexpr int kMenuLineLength = 60;

// The built-in definition (without the blanks that fill it to 1200 characters).
extern const std::string_view kBuiltInMenuText;

// The parsed definition. Indices are 0-based; the positions held are 1-based.
struct MenuDefinition {
  FixedText<kMenuTextLength> menuText{kBuiltInMenuText};
  // Position of a category's first character.
  std::array<std::int16_t, kMaxMenuGroups> menuGroupStart{};
  std::array<std::int16_t, kMaxMenuGroups> menuGroupLen{};  // characters of its text
  std::int16_t menuGroupCount = 0;
  std::array<std::int16_t, kMaxMenuGroups> menuTitleLen{};  // title length + 1 (its blank)
  std::int16_t menuTitleTotal = 0;                          // sum of menuTitleLen + 1
  // [item][category]; 0: none.
  std::array<std::array<std::int16_t, kMaxMenuGroups>, kMaxMenuItems> menuItemLen{};
};

// The menu lines of the category on show, and where the menu stands between calls.
struct MenuState {
  MenuDefinition def;
  std::array<FixedText<kMenuLineLength>, kMaxMenuLines> menuLines;
  int menuLineCount = 0;
  int menuLineWidth = 0;  // longest line without trailing blanks
  int menuBoxLeft = 0;    // screen column of the lines
  int category = 1;       // current category, 1-based
  int line = 1;           // current line of it, 1-based
  FixedText<60> operand;  // the last operand typed at the prompt (F3 recalls it)
};

// Parses menuText into the other fields of the definition.
void SEGMFS(MenuDefinition& def);
// Adds the menu line or lines of item (1-based) of category (1-based) to state's lines; the
// command-line buffer of rs is the work space.
void MAKOPT(RunState& rs, int category, int item);
// Shows the menu until an entry is chosen; on return the screen is clear, lastKey is 0 and
// the command text waits in the command-line buffer as the next statement.
void MENUFS(RunState& rs);
// Moves through the lines of the current category; line (1-based) in and out. Returns with
// lastKey 0 when a line was chosen, else with lastKey Left or Right.
void PIKOPT(RunState& rs, int& line);

// Makes the menu the program's start: SEGMFS at start-up, MENUFS in the loop.
void registerMenu(CommandRegistry& registry);

}  // namespace veldo
