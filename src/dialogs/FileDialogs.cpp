/*
 * Asks for file names on the screen, for reading or for writing, and hands back a blank name
 * whenever the user gives up or a name is refused. The input dialog takes a typed name directly,
 * while a wildcard leads to a directory listing shown page by page, from which one name is picked
 * by moving a highlight. The picker reads the name back from the screen, so the listing must still
 * be displayed when it runs. The listing then puts the drive and directory of the pattern back in
 * front. The output dialog has no browsing but asks before an existing file is overwritten.
 */
#include "dialogs/FileDialogs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "data/DataSetFileIO.h"
#include "forms/Fields.h"
#include "forms/InputState.h"
#include "forms/Keyboard.h"
#include "forms/LineEditor.h"

namespace veldo {

namespace {

bool hasWildcard(const FixedText<16>& name) {
  return name.view().find_first_of("?*") != std::string_view::npos;
}

// Esc in the line editor leaves Esc followed by blanks: no name.
void blankOnEsc(FixedText<16>& name) {
  if (name[0] == '\x1b') name.fill(' ');
}

void upperCase(FixedText<16>& name) {
  for (char& c : name.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Gives exactly three characters, cut or padded with blanks, to fill the gap left for the
// extension in the prompt.
std::string extText(std::string_view ext) {
  std::string e(ext.substr(0, std::min<std::size_t>(ext.size(), 3)));
  e.resize(3, ' ');
  return e;
}

bool blankText(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The drive and directory part of a search pattern ("A:", "DATA\"), which the directory
// search leaves off the names it finds.
std::string directoryPrefix(std::string_view pattern) {
  // The pattern is blank-padded, so it ends at the first blank. "DATA\*.DAT" gives "DATA\",
  // "A:*.DAT" gives "A:", and a pattern without drive or directory gives an empty prefix.
  const auto end = pattern.find(' ');
  pattern = pattern.substr(0, end);
  const auto cut = pattern.find_last_of(":\\/");
  return cut == std::string_view::npos ? std::string() : std::string(pattern.substr(0, cut + 1));
}

// What is said about the name (a refusal by the dialog, what the caller does with the file)
// starts on its own line under the prompts, not after the name where it would run over them.
constexpr int kBelowPrompts = 3;

}  // namespace

void GETFLN(FileDialogContext& ctx, FixedText<16>& name, std::string_view ext) {
  Console& con = ctx.kb.console;
  const bool withExt = !blankText(ext);
  con.clearScreen();
  // A name that already holds a wildcard on entry skips the prompt and goes straight to browsing.
  // One typed at the prompt gets there by falling out of this block.
  if (!hasWildcard(name)) {
    con.writeText(1, 10, " ENTER FILE NAME (name.   ):");
    // The prompt starts at column 10 and has 23 characters before its three blanks, so the
    // extension goes to column 33 and the answer, after "):", to 38.
    con.writeText(1, 33, extText(ext));
    con.writeText(2, 10, "Use \"?\" or \"*\" to select from directory");
    con.setCursor(1, 38);
    KBDLIN(con, name);
    blankOnEsc(name);
    con.setCursor(kBelowPrompts, 0);
    if (!hasWildcard(name)) {
      if (!name.blank()) {
        if (withExt) FLEXT(con, ctx.defaultDrive, name, ext);
        con.writeText(1, 38, name.view());
        con.setCursor(kBelowPrompts, 0);
      }
      return;
    }
  }
  // Directory browsing.
  if (withExt) FLEXT(con, ctx.defaultDrive, name, ext);
  if (name.blank()) return;  // refused by FLEXT
  con.writeText(4, 10, "READY TO SEARCH FOR FILES: ");
  con.writeText(4, 36, name.view());
  con.writeText(5, 10, "EDIT SEARCH PATH AND PRESS <return>");
  GETSTR(ctx.kb, 4, 36, name, FieldEntry::InPlace);
  // Stays false when Esc ends the editing of the pattern, so that case and a listing left without
  // a choice share the exit below, which blanks the name.
  bool ok = false;
  if (con.lastKey != key::scan::Esc) PDIRG(ctx, 5, 4, 70, 22, name, ok);
  con.clearScreen();
  if (!ok) {
    name.fill(' ');
    return;
  }
  if (withExt) FLEXT(con, ctx.defaultDrive, name, ext);
  con.writeText(1, 38, name.view());
  con.setCursor(kBelowPrompts, 0);
}

void GETFLO(FileDialogContext& ctx, FixedText<16>& name, std::string_view ext) {
  Console& con = ctx.kb.console;
  const bool withExt = !blankText(ext);
  if (withExt) {
    std::string e(ext.substr(0, std::min<std::size_t>(ext.size(), 3)));
    con.write(" Enter Output File Name (name." + e + "):");
  } else {
    con.write(" Enter Output File Name (name.ext):");
  }
  int row = 0, col = 0;
  // The start of the answer is remembered so that the completed name can be written over what was
  // typed.
  con.getCursor(row, col);
  KBDLIN(con, name);
  blankOnEsc(name);
  upperCase(name);
  if (name.blank()) return;
  if (withExt) FLEXT(con, ctx.defaultDrive, name, ext);
  if (name.blank()) return;  // refused by FLEXT
  con.writeText(row, col, name.view());
  con.writeLine("");

  const ResolvedPath where = con.files().resolve(name.view());
  std::error_code ec;
  // A path that does not resolve is returned without a question and with the name kept. The error
  // code form of exists does not throw; a failed check counts as no such file.
  if (where.code != fserr::ok || !std::filesystem::exists(where.path, ec)) return;

  con.beep();
  con.write(" FILE EXISTS. DO YOU WANT TO WRITE OVER IT?");
  con.getCursor(row, col);
  bool answer = false;
  // The column is held to kCols - 4 at most, so the answer field does not start too close to the
  // right edge.
  GETANS(ctx.kb, row, std::min(col + 1, kCols - 4), answer);
  con.writeLine("");
  if (!answer) name.fill(' ');
}

void PDIRG(FileDialogContext& ctx, int firstColumn, int firstRow, int lastColumn, int lastRow,
           FixedText<16>& pattern, bool& ok) {
  Console& con = ctx.kb.console;
  FileSystem& fs = con.files();
  ok = false;
  ListedNames listed;
  listed.firstColumn = firstColumn;
  listed.firstRow = firstRow;
  listed.cellWidth = 16;
  // At least one cell per row, which also keeps the divisions by perRow valid. For columns 5 to 70
  // it is 66 / 16 = 4, and with rows 4 to 22 a page holds 4 x 19 = 76 names.
  listed.perRow = std::max(1, (lastColumn - firstColumn + 1) / listed.cellWidth);
  const int perPage = listed.perRow * (lastRow - firstRow + 1);
  const std::string prefix = directoryPrefix(pattern.view());

  std::string found;
  // While more is true, found holds a name that has been read but not yet listed. After a full
  // page of 76 it is the 77th, which the next page starts with.
  bool more = fs.findFirst(pattern.view(), found) == fserr::ok;
  auto listPage = [&] {
    con.fillRect(0, firstRow, kCols - 1, lastRow, 0, con.clearAttribute());
    listed.count = 0;
    while (more && listed.count < perPage) {
      const int r = firstRow + listed.count / listed.perRow;
      const int c = firstColumn + (listed.count % listed.perRow) * listed.cellWidth;
      con.writeText(r, c, found.substr(0, std::min<std::size_t>(found.size(), 16)));
      ++listed.count;
      more = fs.findNext(found) == fserr::ok;
    }
    con.writeText(23, 5, "PRESS \"M\" FOR MORE FILES,");
    con.writeText(23, 31, "\"S\" TO SELECT FILE,");
    con.write(" <ESC> TO QUIT");
  };
  listPage();

  for (;;) {
    const key::Code k = KBDIN(con);
    const int ch = std::toupper(key::charOf(k));
    if (key::scanOf(k) == key::scan::Esc) return;
    if (ch == 'M') {
      if (more) {
        listPage();
      } else {
        con.writeText(24, 5, "NO MORE FILES AVAILABLE - PRESS ANY KEY");
        KBDIN(con);
        // The 39 blanks are the length of the message they wipe out.
        con.writeText(24, 5, std::string(39, ' '));
      }
    } else if (ch == 'S' && listed.count > 0) {
      FixedText<16> picked;
      // Esc in the picker ends the browsing as a whole, with ok still false and the pattern
      // unchanged; it does not return to the listing.
      if (!PIKFIL(ctx, listed, picked)) return;
      // The search gives bare names: keep the drive and directory the pattern named.
      std::string full = prefix + picked.trimmed();
      // A name too long with its prefix is refused, since cutting it to 16 characters would name
      // another file.
      if (full.size() > FixedText<16>::size()) {
        con.message(" ILLEGAL FILE NAME: " + full);
        return;
      }
      pattern.assign(full);
      ok = true;
      return;
    } else {
      con.beep();
    }
  }
}

bool PIKFIL(FileDialogContext& ctx, const ListedNames& listed, FixedText<16>& name) {
  Console& con = ctx.kb.console;
  con.writeText(24, 2, "Use Arrow Keys to Select, <return> to complete selection, <ESC> to abort");
  if (listed.count <= 0) return false;
  int at = 0;
  // Cells are numbered row by row from 0. With four to a row from column 5, row 4, cell 6 is at
  // row 4 + 6 / 4 = 5 and column 5 + 2 x 16 = 37.
  auto cellRow = [&](int i) { return listed.firstRow + i / listed.perRow; };
  auto cellCol = [&](int i) { return listed.firstColumn + (i % listed.perRow) * listed.cellWidth; };
  Attr saved = 0;
  auto highlight = [&](int i) {
    con.setCursor(cellRow(i), cellCol(i));
    // Only one attribute is kept, that of the cell's first character, so the old cell must be
    // unhighlighted before the next one is highlighted.
    saved = con.readAttribute();
    con.paintAttributes(cellRow(i), cellCol(i), listed.cellWidth, con.color(2));
  };
  auto unhighlight = [&](int i) {
    con.paintAttributes(cellRow(i), cellCol(i), listed.cellWidth, saved);
  };
  highlight(at);
  for (;;) {
    const key::Code k = KBDIN(con);
    const int scan = key::scanOf(k);
    int to = at;
    if (scan == key::scan::Esc) {
      unhighlight(at);
      return false;
    }
    if (scan == key::scan::Enter) {
      name.assign(con.readText(cellRow(at), cellCol(at), 16));
      unhighlight(at);
      return true;
    }
    // An arrow must come without a character, because the digits of the numeric keypad share the
    // arrows' scan codes.
    if (key::charOf(k) == 0 && scan == key::scan::Left)
      to = at - 1;
    else if (key::charOf(k) == 0 && scan == key::scan::Right)
      to = at + 1;
    else if (key::charOf(k) == 0 && scan == key::scan::Up)
      to = at - listed.perRow;
    else if (key::charOf(k) == 0 && scan == key::scan::Down)
      to = at + listed.perRow;
    else {
      con.beep();
      continue;
    }
    // Left and Right run on across row ends, from cell 4 to cell 3 for instance, but nothing wraps
    // round the page: with 8 names, Down from cell 6 would be 10 and beeps.
    if (to < 0 || to >= listed.count) {
      con.beep();
      continue;
    }
    unhighlight(at);
    at = to;
    highlight(at);
  }
}

}  // namespace veldo
