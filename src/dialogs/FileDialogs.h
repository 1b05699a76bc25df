#pragma once
// The file-name dialogs: the input dialog with directory browsing (GETFLN, which lists the
// files matching a pattern with PDIRG and lets the user pick one with PIKFIL) and the
// output dialog with the overwrite question (GETFLO). File names are 16 characters,
// extensions 3 characters in upper case. Rows and columns count from 0.

#include <string>
#include <string_view>
#include <vector>

#include "text/FixedText.h"

namespace veldo {

struct Keyboard;

struct FileDialogContext {
  Keyboard& kb;        // keys, the line and field editors, and the console
  char& defaultDrive;  // default drive of the file names (blank when none)
};

// Asks for the name of an existing file; ext (may be blank) is the default extension.
// A name holding "?" or "*" browses the directory. name is blank when none was given.
void GETFLN(FileDialogContext& ctx, FixedText<16>& name, std::string_view ext);

// Asks for the name of a file to write; when it exists, asks whether to overwrite it.
// name is blank when none was given or overwriting was refused.
void GETFLO(FileDialogContext& ctx, FixedText<16>& name, std::string_view ext);

// Lists the files matching pattern in the rectangle (firstColumn, firstRow)..(lastColumn,
// lastRow), pages on M, selects on S, quits on Esc. ok tells whether a file was picked;
// pattern then holds its name.
void PDIRG(FileDialogContext& ctx, int firstColumn, int firstRow, int lastColumn, int lastRow,
           FixedText<16>& pattern, bool& ok);

// Where PDIRG has listed the names of the current page: cells of cellWidth columns from
// (firstColumn, firstRow), perRow cells to a row, count names in all.
struct ListedNames {
  int firstColumn = 5, firstRow = 4, cellWidth = 16, perRow = 4, count = 0;
};
// Moves a highlight over the listed names with the arrow keys; Enter takes the 16
// characters under it from the screen into name (returns true), Esc returns false.
bool PIKFIL(FileDialogContext& ctx, const ListedNames& listed, FixedText<16>& name);

}  // namespace veldo
