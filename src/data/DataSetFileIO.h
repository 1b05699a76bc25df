#pragma once
// The data set file: storing and fetching the current data set (FILEIO), the directory
// (ICAT, SHWFIL), opening and chaining files (OPNRFL), removing a data set, and the
// completion of file names (FLEXT).

#include <cstdint>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "data/DataSet.h"
#include "data/DataSetFile.h"
#include "data/RunFlags.h"
#include "text/FixedText.h"

namespace veldo {

// Where OPNRFL takes a file name from when it is given none. Its screen side is in
// dialogs/ (StatementFileNamePrompt).
struct FileNamePrompt {
  virtual ~FileNamePrompt() = default;
  // The next word of the statement as typed, blank when the statement has no more.
  virtual std::string nextWord() = 0;
  // Asks for the name of a file with default extension ext ("VLD") once the question has
  // been written; leaves name blank when none was given.
  virtual void askFileName(FixedText<16>& name, std::string_view ext) = 0;
};

// What the file routines read and write. The command loop builds one from its run state.
struct FileContext {
  DataSet& ds;
  RunFlags& flags;
  DataSetFile& file;
  Console& console;
  FileNamePrompt& prompt;  // OPNRFL's name when it is given none
  // OPNRFL offers to create a file that does not exist. BATCH never does: a name it takes
  // from a file's header may name anything.
  bool mayCreate = true;
  // OPNRFL opens the file to read only, and so without holding it against other programs
  // (a tool that only fetches).
  bool openToRead = false;
  // Where OPNRFL looks a name up when the console is not the one the names belong to (a
  // quiet console that reads ahead); nullptr: the console's.
  FileSystem* files = nullptr;
};

// operation: a 10-character word matched against "Get", "SAve", "SUbmit", "Replace". For
// the three store operations name is first set to dataSetName. Outcome on the console;
// true when the data set was fetched or stored.
bool FILEIO(FileContext& ctx, FixedText<8>& name, const FixedText<10>& operation);

// Index 1..dirCount of name in the directory, 0 when absent. With no file open it first
// asks for one (OPNRFL with a blank name) and gives 0 if still none is open.
std::int16_t ICAT(FileContext& ctx, const FixedText<8>& name);

// Opens name as the current data set file; with chain it first records name as the
// successor of the file open now. name is blank once the old file is closed.
void OPNRFL(FileContext& ctx, FixedText<16>& name, bool chain);

// The start-up open of the sample file "KELDAR.VLD" (the caller writes the notice before
// it): the one in the working directory (or on the default drive), else the user's own
// copy of the installed sample, made on first use, so that the installed one is never
// written. cmdFile is the caller's file-name operand; it is blank afterwards.
void openSampleFile(FileContext& ctx, FixedText<16>& cmdFile);

// Clears the screen and shows the directory of the open file.
void SHWFIL(FileContext& ctx);

// Removes data set k (1..dirCount) of the open file; the last data set moves into its
// slot. Read and write errors on the console; nothing when k is out of range or the file
// is open to read only. The questions before it are PURGV's (dialogs/PurgeDialog.h).
void purgeDataSet(FileContext& ctx, int k);

// Completes a file name with the default extension ext (3 characters) and the default
// drive; a name that cannot be completed within 16 characters is refused and blanked.
// With a blank ext it runs the default-drive dialog instead.
void FLEXT(Console& console, char& defaultDrive, FixedText<16>& name, std::string_view ext);
// The same for a name of any length as typed (one longer than 16 characters is refused,
// never cut into another name). Returns false when the name was refused (name blank).
bool FLEXT(Console& console, char& defaultDrive, std::string_view typed, std::string_view ext,
           FixedText<16>& name);

}  // namespace veldo
