#pragma once
// The service commands that do not touch the data: HELP with the help file, SET DIRECTORY
// (and the SET word that also leads to the plotter dialog), and SHELL.

#include <string>
#include <string_view>

#include "console/FixedText.h"

namespace veldo {

struct RunState;
class CommandRegistry;
class FileSystem;

// Shows the vocabulary (topic blank) or the help file's entry of one command word; topic is
// the command's second word, fileName the help file's name (VELDO.HLP).
void HELP(RunState& rs, FixedText<10> topic, const FixedText<16>& fileName);
// The help file to read: fileName in the working directory, else the installed copy; empty
// when there is neither.
std::string helpFilePath(const FileSystem& fs, const FixedText<16>& fileName);

// The SET DIRECTORY dialog: the current path, the default drive, the new path.
void SETPTH(RunState& rs);
// Shows the current directory of drive in a message box; path is returned holding it.
void SHWPTH(RunState& rs, char drive, std::string& path);

// The command shell: one operating-system command per line until EXIT.
void runShell(RunState& rs);

// HELP, SET and SHELL.
void registerServiceCommands(CommandRegistry& registry);

}  // namespace veldo
