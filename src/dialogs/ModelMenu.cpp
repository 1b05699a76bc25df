/*
 * Runs a full-screen menu as a key loop: the model code becomes a line number, the arrows move
 * that number and redraw the list, and a digit picks a model and leaves at once. The caller's code
 * is written on each move, so the loop ends without a separate commit.
 */
#include "dialogs/ModelMenu.h"

#include <string>

#include "console/Console.h"
#include "forms/Fields.h"
#include "forms/Keyboard.h"

namespace veldo {

namespace {

std::string menuLine(int k) {
  std::string n = std::to_string(k);
  // The number is right-aligned in columns 5 to 9, so the description starts at column 15.
  std::string line = "     " + std::string(5 - n.size(), ' ') + n + "     " +
                     std::string(kModels[static_cast<std::size_t>(k - 1)].description);
  line.resize(80, ' ');
  return line;
}

void drawModelMenu(Console& console, int current) {
  console.clearScreen();
  for (int k = 1; k <= kModelCount; ++k) console.writeText(2 * k, 0, menuLine(k));
  if (current >= 1) HILITE(console, menuLine(current), current);
}

}  // namespace

void TIPEIO(Console& console, FixedText<4>& modelCode) {
  int cursor = modelNumber(modelCode);
  drawModelMenu(console, cursor);
  for (;;) {
    console.writeText(22, 20, "Enter new Choice of Model Type: ");
    int ch = 0, scan = 0;
    KBDIN(console, ch, scan);
    if (scan == key::scan::Up || scan == key::scan::Down) {
      // An unknown code has no line; the arrows then start from the first or last model.
      int next = scan == key::scan::Up ? (cursor == 0 ? 1 : cursor - 1)
                                       : (cursor == 0 ? kModelCount : cursor + 1);
      // The list does not wrap: Up on model 1 gives 0, which beeps and leaves cursor and code as
      // they were.
      if (next < 1 || next > kModelCount) {
        console.beep();
        continue;
      }
      cursor = next;
      modelCode.assign(kModels[static_cast<std::size_t>(cursor - 1)].code);
      drawModelMenu(console, cursor);
      continue;
    }
    if (scan == key::scan::Esc || scan == key::scan::End || scan == key::scan::Enter) return;
    // Key '3' takes entry 2 of kModels.
    if (ch >= '1' && ch <= '0' + kModelCount) {
      modelCode.assign(kModels[static_cast<std::size_t>(ch - '1')].code);
      return;
    }
    console.beep();
  }
}

}  // namespace veldo
