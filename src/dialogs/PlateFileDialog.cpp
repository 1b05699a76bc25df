/*
 * Reduces the command word to one letter, asks for a file name with the dialog for that direction
 * and hands both to the plate file routine. An empty word becomes a blank and so beeps like an
 * unknown letter.
 */
#include "dialogs/PlateFileDialog.h"

#include <cctype>

#include "console/Console.h"
#include "dialogs/FileDialogs.h"
#include "forms/InputState.h"

namespace veldo {

void WINDIO(PlateFileContext& ctx, std::string_view operation) {
  Console& con = ctx.kb.console;
  const char op = operation.empty()
                      ? ' '
                      : static_cast<char>(std::toupper(static_cast<unsigned char>(operation[0])));
  if (op != 'R' && op != 'W') {
    con.beep();
    return;
  }
  FileDialogContext dialog{ctx.kb, ctx.defaultDrive};
  FixedText<16> name;
  if (op == 'R') {
    GETFLN(dialog, name, "WND");
  } else {
    con.clearScreen();
    GETFLO(dialog, name, "WND");
  }
  for (char& c : name.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A blank name ends the command before any file is touched.
  if (name.blank()) return;
  plateFileIO(con, ctx.defaultDrive, name, op, ctx.plate, ctx.reserve);
}

}  // namespace veldo
