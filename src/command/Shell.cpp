// SHELL: operating-system commands, one a line, until EXIT.
//
// On a terminal the terminal is handed to the dialogue for its whole length: the banner and
// the prompt go to standard output, the lines come from standard input, and each command
// runs on the terminal as it is. Without a terminal (a script, the window) the dialogue goes
// through the screen and the keys: the lines are read as every line of the program is, and
// a command's output is shown on the screen when it has ended. A line is handed to the
// user's interpreter as one argument (interpreter -c line); DOS alone runs the interpreter
// interactively, which needs a terminal.
//
// Where we deviate: the line keeps its case (commands and file names on this system are
// case-sensitive), and only the words DOS and EXIT are recognised in any case; an empty line
// shows the prompt again instead of starting an interactive interpreter; the interpreter is
// the user's (SHELL, else /bin/sh), so it is always found.

#include <string>

#include "command/RunState.h"
#include "command/ServiceCommands.h"
#include "console/FileSystem.h"
#include "forms/LineEditor.h"

namespace veldo {

namespace {

constexpr std::string_view kBanner =
    "Quenwold Limited DOS SHELL (Use \"EXIT\" to return to calling program)";
constexpr std::size_t kDirectoryField = 64;
constexpr std::size_t kShellLineLength = 80;

// The first word of the line in upper case.
std::string firstWord(std::string_view line) {
  std::string w;
  for (char c : line) {
    if (c == ' ' || c == '\t') break;
    w.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return w;
}

// Output of a command for the screen: line ends as the console takes them, tabs to the
// next multiple of 8, other control characters left out.
std::string forScreen(std::string_view text) {
  std::string s;
  std::size_t col = 0;
  for (char c : text) {
    if (c == '\n') {
      s += "\r\n";
      col = 0;
    } else if (c == '\t') {
      do {
        s.push_back(' ');
        ++col;
      } while (col % 8 != 0);
    } else if (static_cast<unsigned char>(c) >= 32 || c < 0) {
      s.push_back(c);
      ++col;
    }
  }
  return s;
}

}  // namespace

void runShell(RunState& rs) {
  Console& con = rs.console;
  FileSystem& files = con.files();
  const bool onTerminal = con.hasTerminal();
  auto out = [&](std::string_view text) {
    if (onTerminal)
      con.terminalWrite(text);
    else
      con.write(text);
  };
  auto failed = [&] {
    constexpr std::string_view text = "\r\nexecution of command.com failed.\r\n";
    if (onTerminal)
      con.terminalWriteError(text);
    else
      con.write(text);
  };
  if (onTerminal) con.releaseTerminal();
  for (;;) {
    std::string dir;
    files.currentDirectory(0, dir);
    std::string prompt = std::string(1, files.currentDrive()) + ":\\" + dir + "=>";
    if (dir.size() < kDirectoryField) prompt.append(kDirectoryField - dir.size(), ' ');
    out("\r\n" + std::string(kBanner) + "\r\n" + prompt + "\r\n");

    std::string line;
    if (onTerminal) {
      if (!con.terminalReadLine(line)) break;  // end of input leaves the shell
    } else {
      FixedText<kShellLineLength> typed;
      KBDLIN(con, typed);
      con.write("\r\n");
      if (typed[0] == '\x1b') break;  // Esc leaves the shell as EXIT does
      line = typed.trimmed();
    }
    if (line.size() > kShellLineLength) line.resize(kShellLineLength);
    const std::size_t from = line.find_first_not_of(' ');
    if (from == std::string::npos) continue;
    line.erase(0, from);
    const std::string word = firstWord(line);
    if (word == "EXIT") break;
    if (word == "DOS") {
      if (!onTerminal) {
        out("\r\n AN INTERACTIVE SHELL NEEDS A TERMINAL: ENTER ONE COMMAND A LINE\r\n");
      } else if (con.runProgram(files.shellCommand("")) < 0) {
        failed();
      }
      continue;
    }
    const std::vector<std::string> argv = files.shellCommand(line);
    if (onTerminal) {
      if (con.runProgram(argv) < 0) failed();
    } else {
      std::string output;
      const int status = con.runProgramCollecting(argv, output);
      out(forScreen(output));
      if (status < 0) failed();
    }
  }
  if (onTerminal) con.reclaimTerminal();
}

}  // namespace veldo
