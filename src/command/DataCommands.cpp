// GET SAVE REPLACE SUBMIT NEXT OPEN CLOSE PURGE RENAME, EDIT UNITS, CONVERT, and the
// exchange of data sets with text files (READ, WRITE).

#include "command/DataCommands.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <sstream>

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/CommandRegistry.h"
#include "command/ReportCommands.h"
#include "command/RunState.h"
#include "console/FileService.h"
#include "console/FileSystem.h"
#include "data/DataSetOps.h"
#include "data/DataSetText.h"
#include "data/Units.h"
#include "dialogs/PurgeDialog.h"
#include "dialogs/UnitForm.h"
#include "forms/Answers.h"
#include "forms/LineEditor.h"
#include "report/Listing.h"
#include "report/Sections.h"

namespace veldo {

FileContext fileContext(RunState& rs) {
  return FileContext{rs.dataSet, rs.flags, rs.file, rs.console, rs.filePrompt};
}

namespace {

template <std::size_t N>
void toUpper(FixedText<N>& t) {
  for (auto& c : t.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void pause(RunState& rs) { rs.flags.pauseBeforeMenu = rs.flags.menuMode; }

// Asks for a data set name on the console line; false when none was given.
bool askDataSetName(RunState& rs) {
  rs.console.writeLine("");
  rs.console.write(" ENTER 8-CHARACTER DATA SET NAME:");
  FixedText<8> line;
  KBDLIN(rs.console, line);
  rs.console.writeLine("");
  if (line[0] == 27) line.assign("");
  toUpper(line);
  rs.cmdName = line;
  return !line.blank();
}

// A second word longer than a data set name would name another data set once cut to
// eight characters: it is refused instead.
bool nameTooLong(RunState& rs) {
  if (rs.cmdOperand[8] == ' ') return false;
  rs.console.writeLine(" ILLEGAL DATA SET NAME: " + rs.cmdOperand.trimmed());
  pause(rs);
  return true;
}

// GET from the point where the results flags are cleared.
LoopEntry fetch(RunState& rs) {
  rs.flags.invalidateResults();
  FileContext ctx = fileContext(rs);
  FILEIO(ctx, rs.cmdName, rs.cmdWord);
  if (rs.dataSet.dataSetName == rs.cmdName) {
    ListingContext lc{rs.listing, rs.console};
    ReportContext rc{lc, rs.dataSet, rs.flags};
    SOPINT(lc, kListScreen, rs.dataSet.dataSetName.view());
    INFOUT(rc);
    MODOUT(rc);
    SOPTRM(lc);
    pause(rs);
  }
  return LoopEntry::Top;
}

LoopEntry getCommand(RunState& rs) {
  if (rs.cmdName.blank()) {
    if (rs.file.fileOpen) {
      FileContext ctx = fileContext(rs);
      SHWFIL(ctx);
      if (rs.file.dirCount == 0) return LoopEntry::Top;
    }
    if (!askDataSetName(rs)) return LoopEntry::Top;
  } else if (nameTooLong(rs)) {
    return LoopEntry::Top;
  }
  return fetch(rs);
}

LoopEntry storeCommand(RunState& rs) {
  FileContext ctx = fileContext(rs);
  FILEIO(ctx, rs.cmdName, rs.cmdWord);
  return LoopEntry::Top;
}

// NEXT's fetch of data set nextSetIndex.
LoopEntry nextFetch(RunState& rs) {
  DataSetFile& f = rs.file;
  if (rs.nextSetIndex == 100) rs.nextSetIndex = f.dirCount;
  rs.cmdWord.assign("GET");
  if (f.fileOpen && f.dirCount > 0 && rs.nextSetIndex >= 1 && rs.nextSetIndex <= f.dirCount) {
    rs.cmdName = f.dirName[static_cast<std::size_t>(rs.nextSetIndex - 1)];
    return fetch(rs);
  }
  rs.console.message("NOT AVAILABLE");
  rs.nextSetIndex = static_cast<std::int16_t>(std::clamp<int>(rs.nextSetIndex, 0, f.dirCount + 1));
  return LoopEntry::Top;
}

LoopEntry nextCommand(RunState& rs) {
  FileContext ctx = fileContext(rs);
  if (rs.cmdOperand.view().substr(0, 4) == "    ") {
    ++rs.nextSetIndex;
    if (!rs.file.fileOpen) {
      rs.nextSetIndex = 1;
      OPNRFL(ctx, rs.cmdFile, false);
    }
    return nextFetch(rs);
  }
  if (isWord(rs, rs.cmdOperand, "IS")) {
    std::int16_t n = 0;
    if (INUMIN(rs.keyboard, n) == 0) {
      rs.nextSetIndex = n;
      return nextFetch(rs);
    }
    SHWFIL(ctx);
    if (rs.file.fileOpen && rs.file.dirCount > 0) {
      rs.console.writeLine("");
      rs.console.writeLine("");
      rs.console.write(" ENTER NUMBER OF NEXT DATA SET (I):");
      std::int16_t unused = 0;
      I2IN(rs.console, rs.nextSetIndex, unused);
      return nextFetch(rs);
    }
    return LoopEntry::Top;
  }
  if (isWord(rs, rs.cmdOperand, "FILE")) {
    WORDIN(rs.keyboard, rs.cmdOperand, false);
    if (!isWord(rs, rs.cmdOperand, "IS")) rs.cmdFile = rs.file.chainName;
    OPNRFL(ctx, rs.cmdFile, true);
    rs.nextSetIndex = 0;
    return LoopEntry::Top;
  }
  reportInvalid(rs.console, rs.cmdOperand);
  return LoopEntry::Top;
}

LoopEntry openCommand(RunState& rs) {
  FileContext ctx = fileContext(rs);
  if (!rs.cmdOperand.blank()) {
    if (rs.cmdOperand[8] != ' ') {
      // Cut to eight characters it would open another file.
      rs.console.writeLine(" ILLEGAL FILE NAME: " + rs.cmdOperand.trimmed());
      pause(rs);
      return LoopEntry::Top;
    }
    rs.cmdFile.assign(rs.cmdName.view());
  }
  OPNRFL(ctx, rs.cmdFile, false);
  rs.nextSetIndex = 0;
  return LoopEntry::Top;
}

LoopEntry renameCommand(RunState& rs) {
  if (rs.cmdName.blank()) {
    if (!askDataSetName(rs)) return LoopEntry::Top;
  } else if (nameTooLong(rs)) {
    return LoopEntry::Top;
  }
  rs.dataSet.dataSetName = rs.cmdName;
  return LoopEntry::Top;
}

// The second word of the current statement as typed (upper case, any length), or empty: a
// text file may have a long name or a path, which the 16-character word cannot hold.
std::string typedSecondWord(const RunState& rs) {
  const CommandLine& L = rs.keyboard.line;
  const std::string_view line = L.cmdLine.view();
  // After the word, the next word is looked for one past the blank that ended it.
  const int end = std::min<int>(L.cmdWordPos - 2, static_cast<int>(line.size()));
  if (end <= 0 || line[static_cast<std::size_t>(end - 1)] == ' ') return {};
  int start = end;
  while (start > 0 && line[static_cast<std::size_t>(start - 1)] != ' ') --start;
  std::string word(
      line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  // It must be the word COMEIN took as the second one (not the command word itself).
  const std::string file = rs.cmdFile.trimmed(), operand = rs.cmdOperand.trimmed();
  const bool same = (!file.empty() && word.compare(0, file.size(), file) == 0) ||
                    (!operand.empty() && word.compare(0, operand.size(), operand) == 0);
  return same ? word : std::string();
}

// A name that only a host path can be: longer than a DOS name, or with directories.
bool isHostPath(std::string_view name) {
  return name.size() > 12 || name.find_first_of("/\\") != std::string_view::npos;
}

// A host path as a program file name: ".TXT" when its last part has no extension, and the
// default drive in front of a relative path.
std::string textPath(const RunState& rs, std::string name) {
  const auto slash = name.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last.find('.') == std::string::npos) name += ".TXT";
  const bool absolute = name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':');
  if (!absolute && rs.file.defaultDrive != ' ' && rs.file.defaultDrive != 0)
    name = std::string(1, rs.file.defaultDrive) + ":" + name;
  return name;
}

// The text file of READ and WRITE: cmdFile, or the second word taken as a name, or asked.
// Text files take any name the system takes (long names, directories, absolute paths); the
// 8.3 rule is for data set files.
bool textFileName(RunState& rs, bool forWriting, std::string& programName) {
  if (const std::string typed = typedSecondWord(rs); isHostPath(typed)) {
    programName = textPath(rs, typed);
    return true;
  }
  if (rs.cmdFile.blank() && !rs.cmdOperand.blank()) {
    if (rs.cmdOperand[8] != ' ') {
      rs.console.writeLine(" ILLEGAL FILE NAME: " + rs.cmdOperand.trimmed());
      pause(rs);
      return false;
    }
    rs.cmdFile.assign(rs.cmdName.view());
  }
  FixedText<16> name = rs.cmdFile;
  if (name.blank()) {
    rs.console.write(forWriting ? " ENTER NAME OF TEXT FILE TO WRITE (name.TXT):"
                                : " ENTER NAME OF TEXT FILE TO READ (name.TXT):");
    FixedText<34> asked;  // what the rest of the line holds
    KBDLIN(rs.console, asked);
    rs.console.writeLine("");
    if (asked[0] == 27) return false;
    toUpper(asked);
    if (isHostPath(asked.trimmed())) {
      programName = textPath(rs, asked.trimmed());
      return true;
    }
    name.assign(asked.trimmed().substr(0, 16));
  }
  toUpper(name);
  if (name.blank()) return false;
  std::string typed = name.trimmed();
  if (!FLEXT(rs.console, rs.file.defaultDrive, typed, "TXT", name) || name.blank()) {
    pause(rs);
    return false;
  }
  programName = name.trimmed();
  return true;
}

LoopEntry readCommand(RunState& rs, const CommandRegistry& registry) {
  if (isWord(rs, rs.cmdOperand, "PLATE")) return plateCommand(rs);
  std::string name;
  if (!textFileName(rs, false, name)) return LoopEntry::Top;
  pause(rs);
  ResolvedPath rp = rs.console.files().resolve(name);
  // Only a plain file is read (a FIFO would wait for a writer for ever), and not more of it
  // than the longest text the reader takes could fill.
  constexpr std::size_t kMaxTextBytes = std::size_t(256) << 20;
  std::optional<std::string> bytes;
  if (rp.code == fserr::ok) bytes = readFile(rp.path, kMaxTextBytes + 1);
  if (!bytes || bytes->size() > kMaxTextBytes) {
    rs.console.writeLine(" CANNOT OPEN FILE \"" + name + "\".");
    return LoopEntry::Top;
  }
  std::istringstream in(std::move(*bytes));
  DataSet ds;
  RunFlags flags = rs.flags;
  TextReadResult r = readDataSetText(in, rs.dataSet, ds, flags);
  if (!r.ok) {
    rs.console.writeLine(" " + name + " LINE " + std::to_string(r.line) + ": " + r.error);
    rs.console.writeLine(" DATA SET NOT READ; THE DATA IN MEMORY ARE UNCHANGED.");
    return LoopEntry::Top;
  }
  if (r.plainTable && !r.hasName) ds.dataSetName.assign(rp.path.stem().string().substr(0, 8));
  toUpper(ds.dataSetName);
  rs.dataSet = ds;
  rs.flags = flags;
  rs.console.writeLine(" DATA SET " + ds.dataSetName.trimmed() + " READ FROM " + name + " (" +
                       std::to_string(ds.nPointsTotal) + " POINTS)");
  // What the table gave and what READ assumed, each on a line of its own.
  // A note longer than the line after the console's blank is cut where it would wrap.
  for (const std::string& note : r.notes)
    rs.console.writeLine(" " + (note.size() > 78 ? note.substr(0, 75) + "..." : note));
  if (r.plainTable) {
    // A bare table describes little of the test: the description form follows.
    if (const CommandHandler* h = registry.find("EDIT DATA PARAMETERS")) {
      rs.cmdWord.assign("EDIT");
      (*h)(rs);
    }
    return LoopEntry::ResultsInvalid;
  }
  // The program's own format carries the results and which of them are current, as a data
  // set file does: they stay as read, as after GET.
  return LoopEntry::Top;
}

LoopEntry writeCommand(RunState& rs) {
  if (isWord(rs, rs.cmdOperand, "PLATE")) return plateCommand(rs);
  std::string name;
  if (!textFileName(rs, true, name)) return LoopEntry::Top;
  pause(rs);
  ResolvedPath rp = rs.console.files().resolve(name);
  if (rp.code != fserr::ok) {
    rs.console.writeLine(" CANNOT OPEN FILE \"" + name + "\".");
    return LoopEntry::Top;
  }
  std::error_code ec;
  if (std::filesystem::exists(rp.path, ec)) {
    rs.console.beep();
    rs.console.write(" FILE EXISTS. DO YOU WANT TO WRITE OVER IT?");
    FixedText<3> yn;
    KBDLIN(rs.console, yn);
    rs.console.writeLine("");
    if (!LANSW(rs.console, yn.view().substr(0, 2))) return LoopEntry::Top;
  }
  std::ostringstream text;
  writeDataSetText(rs.dataSet, rs.flags, text);
  if (!replaceFile(rp.path, text.str())) {
    rs.console.writeLine(" CANNOT WRITE FILE \"" + name + "\".");
    return LoopEntry::Top;
  }
  rs.console.writeLine(" DATA SET " + rs.dataSet.dataSetName.trimmed() + " WRITTEN TO " + name);
  return LoopEntry::Top;
}

// EDIT: the sub-word decides; DATA and MODEL are carried out by the handlers registered as
// "EDIT DATA" and "EDIT MODEL".
LoopEntry editCommand(RunState& rs, const CommandRegistry& registry) {
  if (rs.cmdOperand.view().substr(0, 4) == "    ") {
    rs.console.write("\r\n\a" + rs.cmdWord.trimmed());
    int row = 0, col = 0;
    rs.console.getCursor(row, col);
    rs.console.setCursor(row, col + 1);
    rs.console.write("WHAT? ");
    FixedText<10> answer;
    KBDLIN(rs.console, answer);
    rs.console.writeLine("");
    if (answer[0] == 27) return LoopEntry::Top;
    toUpper(answer);
    rs.cmdOperand = answer;
  }
  for (std::string_view sub : {"DATA", "MODEL", "UNITS"}) {
    if (!isWord(rs, rs.cmdOperand, sub)) continue;
    std::string key = "EDIT " + std::string(sub);
    if (const CommandHandler* h = registry.find(key)) return (*h)(rs);
    rs.console.writeLine(" " + key + " IS NOT AVAILABLE YET");
    return LoopEntry::Top;
  }
  reportInvalid(rs.console, rs.cmdOperand);
  return LoopEntry::Top;
}

}  // namespace

void registerDataCommands(CommandRegistry& registry) {
  registry.add("GET", getCommand);
  registry.add("SAVE", storeCommand);
  registry.add("REPLACE", storeCommand);
  registry.add("SUBMIT", [](RunState& rs) {
    rs.flags.equivRequested = isWord(rs, rs.cmdOperand, "EQUIVALENC");
    return storeCommand(rs);
  });
  registry.add("NEXT", nextCommand);
  registry.add("OPEN", openCommand);
  registry.add("CLOSE", [](RunState& rs) {
    rs.file.unit.close();  // and with it the file's lock
    rs.file.fileOpen = false;
    rs.file.sharedReadOnly = false;
    rs.nextSetIndex = 0;
    return LoopEntry::Top;
  });
  registry.add("PURGE", [](RunState& rs) {
    FileContext ctx = fileContext(rs);
    PURGV(ctx);
    return LoopEntry::Top;
  });
  registry.add("RENAME", renameCommand);
  registry.add("EDIT", [&registry](RunState& rs) { return editCommand(rs, registry); });
  registry.add("EDIT UNITS", [](RunState& rs) {
    UNITFS(rs.console, rs.dataSet);
    return LoopEntry::ResultsInvalid;
  });
  registry.add("CONVERT", [](RunState& rs) {
    CNVUNT(rs.dataSet, true);
    UNITFS(rs.console, rs.dataSet);
    CNVUNT(rs.dataSet, false);
    return LoopEntry::Top;
  });
  registry.add("READ", [&registry](RunState& rs) { return readCommand(rs, registry); });
  registry.add("WRITE", writeCommand);

  StartupHooks& s = registry.startup;
  s.builtInDataSet = [](RunState& rs) { rs.dataSet = makeDefaultDataSet(); };
  s.checkModelType = [](RunState& rs) {
    FixedText<80> text;
    TIPEIO(text, rs.dataSet.model.modelCode, rs.flags);
  };
  s.askDataDrive = [](RunState& rs) {
    FixedText<16> blank;
    FLEXT(rs.console, rs.file.defaultDrive, blank, "   ");
  };
  s.openSampleFile = [](RunState& rs) {
    FileContext ctx = fileContext(rs);
    openSampleFile(ctx, rs.cmdFile);
  };
  s.showDirectory = [](RunState& rs) {
    FileContext ctx = fileContext(rs);
    SHWFIL(ctx);
  };
}

}  // namespace veldo
