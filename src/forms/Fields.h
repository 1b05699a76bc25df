#pragma once
// The field editor of the forms: editing one field (real, integer, text, yes/no) with
// range checks and the range-error window, and writing values into fields in the
// program's compact number format.
//
// After a getter returns, console.lastKey tells the form which key ended the field
// (Up, Down, PgUp, PgDn, Esc, function keys; 0 or Enter's code when Enter ended it).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "forms/InputState.h"
#include "text/FieldText.h"
#include "text/FixedText.h"

namespace veldo {

enum class FieldEntry {
  Strip,       // typing replaces the field (through the input strip on the text screen)
  InPlace,     // edit the value the field shows, left-justified first
  StripRight,  // as Strip, with the strip to the right of the field on the same row
};

// Paints the non-blank part of the 80-character text on row 2 x line with screenColors(2)
// and writes "Press <return> to keep present Type or" at row 20, column 17.
void HILITE(Console& console, std::string_view text, int line);

// Edits one field of str.size() characters at the cursor. Returns the scan code of the key
// that ended the edit, 0 for Enter. str holds what was typed (or the edited field text).
int EBDLIN(Keyboard& kb, std::span<char> str);

// Edits the text of a field in place at (row, col); ends on Esc, Enter, Up, Down, End
// (lastKey keeps the key), Ctrl-A (lastKey 1024) and Ctrl-B (lastKey 2048).
void STREFS(Console& console, int row, int col, std::span<char> str);

// Field getters. row, col: screen position of the field; width: its width in columns.
// An empty answer keeps the value; vmax <= vmin means no range.
void GETFPN(Keyboard& kb, int row, int col, float& value, int width, float vmin, float vmax,
            FieldEntry entry = FieldEntry::Strip);
void GETINT(Keyboard& kb, int row, int col, std::int16_t& ivalue, int width, int imin, int imax,
            FieldEntry entry = FieldEntry::Strip);
void GETSTR(Keyboard& kb, int row, int col, std::span<char> text,
            FieldEntry entry = FieldEntry::Strip);
template <std::size_t N>
void GETSTR(Keyboard& kb, int row, int col, FixedText<N>& text,
            FieldEntry entry = FieldEntry::Strip) {
  GETSTR(kb, row, col, std::span<char>(text.c), entry);
}
// Yes/no field of 3 characters; the strip is always right of the field.
void GETANS(Keyboard& kb, int row, int col, bool& answer);

// Write a value into the field at (row, col).
void FPNOUT(Console& console, int row, int col, float value, int width,
            FieldAlign align = FieldAlign::Right);
void INTOUT(Console& console, int row, int col, int ivalue, int width);
void NOYES(Console& console, int row, int col, bool answer);  // "YES" or "NO "

}  // namespace veldo
