// SET DIRECTORY: shows the current directory of the default drive (or of the current drive
// when there is no default), lets the user change the default drive, and changes that
// drive's current directory to the path typed. Drives are the letters the file system maps
// (see FileSystem); a name without a leading "." or "\" is taken from the drive's root.
//
// Where we deviate: "/" starts a path from the root as "\" does, since both separate
// directories here; an Esc at the path prompt changes nothing, as an empty answer.

#include <string>

#include "command/RunState.h"
#include "command/ServiceCommands.h"
#include "console/FileSystem.h"
#include "data/DataSetFileIO.h"
#include "forms/LineEditor.h"

namespace veldo {

namespace {

constexpr int kPathLength = 64;

char driveOf(RunState& rs) {
  const char d = rs.file.defaultDrive;
  return d == ' ' || d == 0 ? rs.console.files().currentDrive() : d;
}

void functionFailed(Console& con, int code) {
  con.writeLine(" FUNCTION FAILED:" + std::to_string(code));
  con.beep();
}

}  // namespace

void SHWPTH(RunState& rs, char drive, std::string& path) {
  Console& con = rs.console;
  path.clear();
  const int code = con.files().currentDirectory(drive, path);
  if (code == fserr::ok) {
    con.messageQuiet("CURRENT PATH: " + std::string(1, drive) + ":\\" + path);
  } else if (code == fserr::invalidDrive) {
    con.message("DRIVE " + std::string(1, drive) + " IS INVALID");
  } else {
    functionFailed(con, code);
  }
}

void SETPTH(RunState& rs) {
  Console& con = rs.console;
  std::string shown;
  SHWPTH(rs, driveOf(rs), shown);
  FixedText<16> noName;
  FLEXT(con, rs.file.defaultDrive, noName, "   ");
  con.write("ENTER NEW PATH NAME:");
  // The field starts with the directory just shown, so F3 brings it back for editing.
  FixedText<kPathLength - 1> answer(shown);
  KBDLIN(con, answer);
  con.write("\r\n");
  if (answer[0] == '\x1b' || answer.blank()) return;
  std::string path = answer.trimmed();
  while (!path.empty() && path.front() == ' ') path.erase(path.begin());
  if (const auto blank = path.find(' '); blank != std::string::npos) path.resize(blank);
  if (path.front() != '.' && path.front() != '\\' && path.front() != '/') path.insert(0, "\\");
  const char drive = driveOf(rs);
  const std::string d(1, drive);
  const int code = con.files().changeDirectory(d + ":" + path);
  switch (code) {
    case fserr::ok:
      break;
    case fserr::pathNotFound:
      con.message("DIRECTORY: " + d + ":" + path + " NOT FOUND");
      break;
    case fserr::invalidDrive:
      con.message("DRIVE " + d + " IS INVALID");
      break;
    case fserr::notReady:
      con.message("DRIVE " + d + ": NOT READY");
      break;
    default:
      functionFailed(con, code);
      break;
  }
}

}  // namespace veldo
