#include "data/DataSetFileIO.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "console/FileSystem.h"
#include "data/DataSetRecords.h"
#include "data/PlateLimits.h"
#include "data/SampleFile.h"
#include "data/Units.h"
#include "forms/LineEditor.h"
#include "text/Words.h"

namespace veldo {

namespace {

constexpr char kBell = '\a';

void pause(FileContext& ctx) { ctx.flags.pauseBeforeMenu = ctx.flags.menuMode; }

// A console line of the file routines: a blank, the bell, then the text.
void fileMessage(FileContext& ctx, std::string_view text) {
  ctx.console.writeLine(std::string(" ") + kBell + std::string(text));
  pause(ctx);
}

template <std::size_t N>
void toUpper(FixedText<N>& t) {
  for (auto& c : t.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// A name that could have been typed: no control characters. Letters of the PC character
// set above 127 (an accented name) are names like any other.
bool printableName(const FixedText<8>& name) {
  return std::all_of(name.c.begin(), name.c.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 32 && u != 127;
  });
}

void cannotOpen(FileContext& ctx) {
  fileMessage(ctx, " CANNOT OPEN FILE \"" + ctx.file.fileName.str() + "\".");
}

void closeFile(FileContext& ctx) {
  ctx.file.unit.close();
  ctx.file.fileOpen = false;
  ctx.file.sharedReadOnly = false;
}

// Writes a fresh file: header and twenty empty slots.
bool initialiseFile(DataSetFile& f) {
  f.dirCount = 0;
  f.chainName.assign("");
  if (!f.unit.writeRecord(1, encodeHeader(f.chainName))) return false;
  const Record empty = encodeEmptySlot();
  for (long r = 2; r <= kInitialRecords; ++r)
    if (!f.unit.writeRecord(r, empty)) return false;
  return f.unit.sync();
}

// Reads header and directory of the file just opened. False when the file is not a data
// set file that can be used as it stands: it is then left exactly as it is.
bool readDirectory(DataSetFile& f) {
  Record rec;
  if (!f.unit.readRecord(1, rec)) return false;
  FixedText<16> chain;
  decodeHeader(rec, chain);
  int count = 0;
  std::array<FixedText<8>, kMaxDataSets> names{};
  std::array<bool, kMaxDataSets> submitted{};
  for (int i = 1; i <= kMaxDataSets; ++i) {
    if (!f.unit.readRecord(part1Record(i), rec)) return false;
    FixedText<8> name;
    std::copy_n(rec.begin(), 8, name.c.begin());
    if (name == kEmptySlotName) break;
    // A slot that claims a data set must hold all four of its records and a name that
    // could have been typed.
    if (!printableName(name) || f.unit.recordCount() < part4Record(i)) return false;
    names[static_cast<std::size_t>(i - 1)] = name;
    submitted[static_cast<std::size_t>(i - 1)] = rec[8] != 0;
    count = i;
  }
  f.chainName = chain;
  f.dirCount = static_cast<std::int16_t>(count);
  for (int i = 0; i < kMaxDataSets; ++i) {
    auto k = static_cast<std::size_t>(i);
    f.dirName[k] = i < count ? names[k] : kEmptySlotName;
    f.dirSubmitted[k] = i < count && submitted[k];
  }
  return true;
}

// A purge moves the last data set into the freed slot with four record copies; until the
// last slot is marked empty, a kill would leave the slot named as the purged set but
// holding the last one's records, or the last set listed twice. So the purge first notes
// what it does in record 63 (one of the odd records the layout never uses, and that
// exists whenever a purge has a set to move), and the next open finishes it.
constexpr long kPurgeNoteRecord = 63;
constexpr std::string_view kPurgeNoteTag = "VELDO PURGE NOTE";

struct PurgeNote {
  int k = 0, n = 0;    // slot freed, slot moved into it
  FixedText<8> moved;  // the name of data set n
};

Record encodePurgeNote(const PurgeNote& note) {
  Record rec{};
  std::copy(kPurgeNoteTag.begin(), kPurgeNoteTag.end(), rec.begin());
  rec[16] = static_cast<std::uint8_t>(note.k);
  rec[17] = static_cast<std::uint8_t>(note.n);
  std::copy_n(note.moved.c.begin(), 8, rec.begin() + 18);
  return rec;
}

bool readPurgeNote(const DirectFile& u, PurgeNote& note) {
  Record rec;
  if (u.recordCount() < kPurgeNoteRecord || !u.readRecord(kPurgeNoteRecord, rec)) return false;
  if (!std::equal(kPurgeNoteTag.begin(), kPurgeNoteTag.end(), rec.begin())) return false;
  note.k = rec[16];
  note.n = rec[17];
  std::copy_n(rec.begin() + 18, 8, note.moved.c.begin());
  return note.k >= 1 && note.k < note.n && note.n <= kMaxDataSets;
}

// Copies data set n onto slot k (part 1, the name, last) and marks slot n empty. Stops at
// the first failure; false then, with readFailed telling a failed read from a failed write.
bool moveSlot(DirectFile& u, int k, int n, bool& marked, bool& readFailed) {
  Record rec;
  auto read = [&](long r) {
    readFailed = !u.readRecord(r, rec);
    return !readFailed;
  };
  const std::array<std::pair<long, long>, 4> copies{{{part2Record(n), part2Record(k)},
                                                     {part3Record(n), part3Record(k)},
                                                     {part4Record(n), part4Record(k)},
                                                     {part1Record(n), part1Record(k)}}};
  for (auto [from, to] : copies)
    if (!read(from) || !u.writeRecord(to, rec)) return false;
  for (long r : {part1Record(n), part2Record(n), part3Record(n)}) {
    if (!read(r)) return false;
    std::copy_n(kEmptySlotName.c.begin(), 8, rec.begin());
    if (!u.writeRecord(r, rec)) return false;
    if (r == part1Record(n)) marked = true;
  }
  return true;
}

// Finishes a purge a kill interrupted, and frees a last slot that repeats an earlier data
// set record for record (what an interrupted purge of an older version leaves). Only a
// file open for writing is repaired; true when the directory must be read again.
bool repairInterruptedPurge(FileContext& ctx) {
  DataSetFile& f = ctx.file;
  DirectFile& u = f.unit;
  if (u.readOnly()) return false;
  bool changed = false;
  PurgeNote note;
  if (readPurgeNote(u, note)) {
    Record rec;
    bool marked = false, readFailed = false;
    if (u.readRecord(part1Record(note.n), rec) &&
        std::equal(note.moved.c.begin(), note.moved.c.end(), rec.begin()))
      moveSlot(u, note.k, note.n, marked, readFailed);
    if (u.writeRecord(kPurgeNoteRecord, Record{}) && u.sync()) changed = true;
    fileMessage(ctx, " FILE " + f.fileName.trimmed() + ": AN INTERRUPTED PURGE WAS COMPLETED");
  }
  if (f.dirCount >= 2) {
    const int last = f.dirCount;
    for (int i = 1; i < last; ++i) {
      if (f.dirName[static_cast<std::size_t>(i - 1)] !=
          f.dirName[static_cast<std::size_t>(last - 1)])
        continue;
      bool same = true;
      for (int part = 0; part < 4 && same; ++part) {
        Record a, b;
        const long ra = part == 3 ? part4Record(i) : part1Record(i) + part;
        const long rb = part == 3 ? part4Record(last) : part1Record(last) + part;
        same = u.readRecord(ra, a) && u.readRecord(rb, b) && a == b;
      }
      if (!same) continue;
      Record rec;
      if (u.readRecord(part1Record(last), rec)) {
        std::copy_n(kEmptySlotName.c.begin(), 8, rec.begin());
        if (u.writeRecord(part1Record(last), rec) && u.sync()) changed = true;
        fileMessage(ctx, " FILE " + f.fileName.trimmed() + ": " +
                             f.dirName[static_cast<std::size_t>(last - 1)].trimmed() +
                             " WAS LISTED TWICE -- THE SECOND COPY IS FREED");
      }
      break;
    }
  }
  return changed;
}

// Opens fileName (already completed) at hostPath, asking to create it when it is not there.
void openResolved(FileContext& ctx, const std::string& hostPath, bool known) {
  DataSetFile& f = ctx.file;
  std::error_code ec;
  const bool exists = known && std::filesystem::exists(hostPath, ec);
  if (exists) {
    f.sharedReadOnly = false;
    if (!f.unit.openExisting(hostPath, ctx.openToRead)) {
      if (!f.unit.inUse()) {
        cannotOpen(ctx);
        return;
      }
      // Another program writes this file: two writers would take the same free slots.
      // BATCH, which stores, does not ask.
      const std::string inUse = " FILE " + f.fileName.trimmed() + " IS IN USE BY ANOTHER PROGRAM";
      if (!ctx.mayCreate || !ctx.console.askYesNo(inUse + ".;OPEN IT TO READ ONLY?")) {
        f.dirCount = 0;
        fileMessage(ctx, inUse + " -- NOT OPENED.");
        return;
      }
      if (!f.unit.openExisting(hostPath, true)) {
        cannotOpen(ctx);
        return;
      }
      f.sharedReadOnly = true;
    }
    if (!readDirectory(f) || (repairInterruptedPurge(ctx) && !readDirectory(f))) {
      f.unit.close();
      f.dirCount = 0;
      fileMessage(ctx, " FILE \"" + f.fileName.trimmed() +
                           "\" IS DAMAGED OR NOT A DATA SET FILE -- NOT OPENED, NOT CHANGED.");
      return;
    }
    f.fileOpen = true;
    return;
  }
  if (!known) {  // a drive that is not mapped
    cannotOpen(ctx);
    return;
  }
  if (!ctx.mayCreate) {
    fileMessage(ctx, " FILE " + f.fileName.trimmed() + " DOES NOT EXIST.");
    f.dirCount = 0;
    return;
  }
  if (!ctx.console.askYesNo("FILE " + f.fileName.str() + " DOES NOT EXIST.;CREATE FILE?")) {
    f.fileOpen = false;
    f.dirCount = 0;
    return;
  }
  if (!f.unit.create(hostPath)) {
    cannotOpen(ctx);
    return;
  }
  ctx.console.writeLine(" CREATING FILE " + f.fileName.str() + "......");
  pause(ctx);
  if (!initialiseFile(f)) {
    // Only our own half-written new file is removed.
    f.unit.close();
    std::filesystem::remove(hostPath, ec);
    f.dirCount = 0;
    cannotOpen(ctx);
    return;
  }
  f.fileOpen = true;
}

// Steps 1 to 6 of opening: returns false when no file is to be opened now.
bool prepareOpen(FileContext& ctx, FixedText<16>& name, bool chain) {
  DataSetFile& f = ctx.file;
  if (chain && !f.fileOpen) {
    closeFile(ctx);
    fileMessage(ctx, "CANNOT CHAIN FILE");
    return false;
  }
  bool refused = false;
  bool completed = false;  // a word of the statement, completed in full already
  if (name.blank()) {
    std::string typed = ctx.prompt.nextWord();
    if (!typed.empty()) {
      for (auto& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      refused = !FLEXT(ctx.console, f.defaultDrive, typed, "VLD", name);
      completed = !refused;
    }
    if (name.blank() && !refused) {
      if (chain)
        ctx.console.write(" CHAINING FROM " + f.fileName.str() + " CHAIN TO?");
      else
        ctx.console.write(" ENTER FILE NAME (name.VLD):");
      ctx.prompt.askFileName(name, "VLD");
    }
  }
  if (refused) {
    pause(ctx);
    return false;
  }
  toUpper(name);
  // Completed once only: a completed name of more than 12 characters without a drive
  // (ABCDEFGHIJ.VLD) would be refused by a second completion.
  if (!name.blank() && !completed) {
    std::string typed = name.trimmed();
    if (!FLEXT(ctx.console, f.defaultDrive, typed, "VLD", name)) {
      pause(ctx);
      return false;  // an illegal name changes nothing, not even the chain
    }
  }
  if (chain) {
    if (!f.fileOpen || !f.unit.writeRecord(1, encodeHeader(name)) || !f.unit.sync()) {
      closeFile(ctx);
      fileMessage(ctx, "CANNOT CHAIN FILE");
      return false;
    }
    f.chainName = name;
  }
  closeFile(ctx);
  f.fileName = name;
  name.assign("");
  if (f.fileName.blank()) {
    f.dirCount = 0;
    return false;
  }
  return true;
}

bool matches(const FixedText<10>& op, std::string_view pattern) {
  return LCUQEQ(op.view(), pattern, 10);
}

// Writes the four records of slot i. The records are written last to first, so that a new
// slot gets its name (part 1) only once the rest of it is on the disk; a failure leaves the
// other data sets untouched, since only the records of slot i are written.
bool storeSlot(FileContext& ctx, int i, bool submit) {
  DirectFile& u = ctx.file.unit;
  const DataSet& ds = ctx.ds;
  return u.writeRecord(part4Record(i), encodePart4(ds)) &&
         u.writeRecord(part3Record(i), encodePart3(ds)) &&
         u.writeRecord(part2Record(i), encodePart2(ds, ctx.flags)) &&
         u.writeRecord(part1Record(i), encodePart1(ds, ctx.flags, submit)) && u.sync();
}

// Reads data set i into copies and takes them over only when all of it was read: a
// damaged data set never leaves a half-fetched record in memory.
bool fetchSlot(FileContext& ctx, int i) {
  DataSet ds = ctx.ds;
  RunFlags flags = ctx.flags;
  Record rec;
  const DirectFile& u = ctx.file.unit;
  if (!u.readRecord(part1Record(i), rec)) return false;
  decodePart1(rec, ds, flags);
  ds.nPointsTotal = std::max(ds.nPointsTotal, ds.nPoints);
  if (!u.readRecord(part2Record(i), rec)) return false;
  decodePart2(rec, ds, flags);
  if (flags.resolutionValid && !flags.modelComputed) flags.resolutionValid = false;
  if (!flags.resolutionValid && flags.equivalenceValid) flags.equivalenceValid = false;
  // A parameter count beyond four would run part 3 past its record.
  if (ds.model.nParams < 0 || ds.model.nParams > kMaxModelParams) return false;
  if (!u.readRecord(part3Record(i), rec)) return false;
  decodePart3(rec, ds, ds.model.nParams);
  if (!u.readRecord(part4Record(i), rec)) return false;
  decodePart4(rec, ds);
  ds.nFlowTotal = std::max(ds.nFlowTotal, ds.nFlow);
  for (const UnitCodeField& unit : kUnitCodeFields)
    if (ds.*unit.code < 1 || ds.*unit.code > 4) ds.*unit.code = 1;
  // Counts outside the tables cannot belong to a stored data set.
  if (ds.nPoints < 0 || ds.nPointsTotal > kMaxPoints || ds.nFlow < 0 || ds.nFlowTotal > kMaxFlow)
    return false;
  ctx.ds = ds;
  ctx.flags = flags;
  return true;
}

}  // namespace

std::int16_t ICAT(FileContext& ctx, const FixedText<8>& name) {
  if (!ctx.file.fileOpen) {
    FixedText<16> blank;
    OPNRFL(ctx, blank, false);
    if (!ctx.file.fileOpen) return 0;
  }
  for (int i = 1; i <= ctx.file.dirCount; ++i)
    if (ctx.file.dirName[static_cast<std::size_t>(i - 1)] == name)
      return static_cast<std::int16_t>(i);
  return 0;
}

bool FILEIO(FileContext& ctx, FixedText<8>& name, const FixedText<10>& operation) {
  enum class Op { Get, Save, Submit, Replace } op;
  if (matches(operation, "Get"))
    op = Op::Get;
  else if (matches(operation, "SAve"))
    op = Op::Save;
  else if (matches(operation, "SUbmit"))
    op = Op::Submit;
  else if (matches(operation, "Replace"))
    op = Op::Replace;
  else {
    fileMessage(ctx, "INVALID OPRAND \"" + operation.str() + "\".");
    return false;
  }
  if (op != Op::Get) {
    name = ctx.ds.dataSetName;
    // Stored under this name the slot would read as empty, and every data set after it
    // would be lost from the directory when the file is next opened.
    if (name == kEmptySlotName) {
      fileMessage(ctx, " " + name.str() + " MARKS AN EMPTY SLOT -- DATA NOT SAVED. RENAME FIRST");
      return false;
    }
    // Nor under a name with control characters: the file would read as damaged.
    if (!printableName(name)) {
      fileMessage(ctx, " ILLEGAL DATA SET NAME -- DATA NOT SAVED. RENAME FIRST");
      return false;
    }
  }
  int i = ICAT(ctx, name);
  DataSetFile& f = ctx.file;
  bool newSlot = false;
  if (!f.fileOpen) return false;
  if (op != Op::Get && f.sharedReadOnly) {
    fileMessage(ctx, " FILE IN USE BY ANOTHER PROGRAM, OPEN TO READ ONLY -- DATA NOT SAVED");
    return false;
  }
  if (op == Op::Get && f.dirCount == 0) {
    fileMessage(ctx, " FILE EMPTY");
    return false;
  }
  if (i == 0) {
    if (op == Op::Get) {
      ctx.console.writeLine(" " + name.str() + " NOT FOUND. TRY ONE OF");
      std::string line = " ";
      for (int k = 1; k <= f.dirCount; ++k) {
        line += " " + f.dirName[static_cast<std::size_t>(k - 1)].str();
        if (k % 5 == 0 || k == f.dirCount) {
          ctx.console.writeLine(line);
          line = " ";
        }
      }
      pause(ctx);
      return false;
    }
    if (f.dirCount >= kMaxDataSets) {
      fileMessage(ctx, " FILE FULL -- DATA NOT SAVED");
      return false;
    }
    ++f.dirCount;
    i = f.dirCount;
    f.dirName[static_cast<std::size_t>(i - 1)] = name;
    newSlot = true;
  } else if (op == Op::Save) {
    fileMessage(ctx, " " + name.str() + " ALREADY PERMANENT. RENAME OR REPLACE");
    return false;
  }
  if (op == Op::Get) {
    if (fetchSlot(ctx, i)) {
      if (!plateWithinLimits(ctx.ds.plate)) {
        useBuiltInLayout(ctx.ds.plate);
        fileMessage(ctx, " PLATE OF " + name.trimmed() +
                             " IS BEYOND ITS LIMITS -- BUILT-IN PLATE LAYOUT USED");
      }
      return true;
    }
    fileMessage(ctx, "READ ERROR IN VLD FILE.");
    return false;
  }
  const bool submit = op == Op::Submit;
  const auto slot = static_cast<std::size_t>(i - 1);
  if (storeSlot(ctx, i, submit)) {
    f.dirSubmitted[slot] = submit;
    return true;
  }
  // A write cut off by a size limit leaves part of a record at the end of the file.
  f.unit.dropPartialRecord();
  // The directory keeps telling what the file holds. Part 1 goes last, so a failed store
  // into a new slot usually leaves the slot empty on the disk; were its name kept here,
  // the next data set stored would land behind an empty slot and be lost on reopening.
  Record rec;
  const bool nameOnDisk = f.unit.readRecord(part1Record(i), rec) &&
                          std::equal(name.c.begin(), name.c.end(), rec.begin());
  if (nameOnDisk) {
    f.dirSubmitted[slot] = rec[8] != 0;
  } else if (newSlot) {
    f.dirName[slot] = kEmptySlotName;
    f.dirSubmitted[slot] = false;
    --f.dirCount;
  }
  fileMessage(ctx, "WRITE ERROR IN VLD FILE.");
  return false;
}

void OPNRFL(FileContext& ctx, FixedText<16>& name, bool chain) {
  if (!prepareOpen(ctx, name, chain)) return;
  const FileSystem& fs = ctx.files ? *ctx.files : ctx.console.files();
  ResolvedPath rp = fs.resolve(ctx.file.fileName.trimmed());
  openResolved(ctx, rp.path.string(), rp.code == fserr::ok);
}

void openSampleFile(FileContext& ctx, FixedText<16>& cmdFile) {
  cmdFile.assign(kSampleFileName);
  if (!prepareOpen(ctx, cmdFile, false)) return;
  FileSystem& fs = ctx.console.files();
  ResolvedPath rp = fs.resolve(ctx.file.fileName.trimmed());
  std::error_code ec;
  if (rp.code == fserr::ok && !std::filesystem::exists(rp.path, ec)) {
    // No sample where it was asked for: the user's own copy of the installed one.
    std::filesystem::path own = userSampleFile(fs);
    if (!own.empty()) {
      openResolved(ctx, own.string(), true);
      return;
    }
  }
  openResolved(ctx, rp.path.string(), rp.code == fserr::ok);
}

void SHWFIL(FileContext& ctx) {
  DataSetFile& f = ctx.file;
  Console& c = ctx.console;
  if (!f.fileOpen) {
    c.message(" NO FILE OPEN!");
    return;
  }
  c.clearScreen();
  c.writeText(2, 5, "FILE \"");
  std::string name = f.fileName.trimmed();
  c.writeText(2, 11, name);
  const int after = 11 + static_cast<int>(name.size());
  if (f.dirCount == 0) {
    c.writeText(2, after, "\" IS EMPTY!");
    c.write("\a");
    c.writeLine("");
    pause(ctx);
    return;
  }
  c.writeText(2, after, "\" CONTAINS THE FOLLOWING DATA SETS:");
  const int rows = (f.dirCount - 1) / 4 + 1;
  bool anySubmitted = false;
  for (int i = 1; i <= f.dirCount; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    std::string num = std::to_string(i);
    std::string cell = std::string(2 - std::min<std::size_t>(2, num.size()), ' ') + num + "  " +
                       f.dirName[k].str() + (f.dirSubmitted[k] ? " * " : "   ") + "   ";
    c.writeText(5 + (i - 1) % rows, 1 + 20 * ((i - 1) / rows), cell);
    anySubmitted = anySubmitted || f.dirSubmitted[k];
  }
  if (anySubmitted)
    c.writeText(12, 7, "\"*\" DENOTES SUBMITTED DATA SET");
  else
    c.writeText(12, 5, " NO DATA SETS SUBMITTED");
  if (f.chainName.blank()) {
    c.writeText(14, 5, "FILE NOT CHAINED");
  } else {
    c.writeText(14, 5, "FILE IS CHAINED TO ");
    c.writeText(14, 24, f.chainName.view());
  }
  c.setCursor(15, 0);
}

void purgeDataSet(FileContext& ctx, int k) {
  DataSetFile& f = ctx.file;
  Console& c = ctx.console;
  if (k < 1 || k > f.dirCount || !f.fileOpen || f.sharedReadOnly) return;
  const auto slotK = static_cast<std::size_t>(k - 1);
  const int n = f.dirCount;
  DirectFile& u = f.unit;
  bool marked = false;  // part 1 of slot N reads empty: the purge has taken effect
  bool ok = true, readFailed = false;
  if (k < n) {
    const PurgeNote note{k, n, f.dirName[static_cast<std::size_t>(n - 1)]};
    ok = u.writeRecord(kPurgeNoteRecord, encodePurgeNote(note)) && u.sync() &&
         moveSlot(u, k, n, marked, readFailed) && u.sync() &&
         u.writeRecord(kPurgeNoteRecord, Record{});
  } else {
    Record rec;
    for (long r : {part1Record(n), part2Record(n), part3Record(n)}) {
      ok = u.readRecord(r, rec);
      readFailed = !ok;
      if (!ok) break;
      std::copy_n(kEmptySlotName.c.begin(), 8, rec.begin());
      ok = u.writeRecord(r, rec);
      if (!ok) break;
      if (r == part1Record(n)) marked = true;
    }
  }
  if (readFailed)
    c.message(" READ ERROR IN PURGE");
  else if (!u.sync() || !ok)
    c.message(" WRITE ERROR IN PURGE");
  // From the moment slot N reads empty the directory must say so, whatever failed after:
  // a directory longer than the file's would put the next data set stored behind an empty
  // slot.
  if (!marked) return;
  const auto slotN = static_cast<std::size_t>(n - 1);
  f.dirName[slotK] = f.dirName[slotN];
  f.dirSubmitted[slotK] = f.dirSubmitted[slotN];
  f.dirName[slotN] = kEmptySlotName;
  f.dirSubmitted[slotN] = false;
  f.dirCount = static_cast<std::int16_t>(n - 1);
}

bool FLEXT(Console& console, char& defaultDrive, std::string_view typed, std::string_view ext,
           FixedText<16>& name) {
  auto printable = [](char ch) {
    auto u = static_cast<unsigned char>(ch);
    return u >= 32 && u <= 126 ? ch : ' ';
  };
  defaultDrive = printable(defaultDrive);
  std::string e(ext.substr(0, 3));
  for (auto& ch : e) ch = printable(ch);
  while (!e.empty() && e.back() == ' ') e.pop_back();

  if (e.empty()) {
    // The default-drive dialog.
    console.write(std::string(" ENTER DEFAULT DRIVE NAME (") + defaultDrive + ":) ");
    FixedText<16> line;
    line.assign("");
    KBDLIN(console, line);
    console.writeLine("");
    const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    if (ch >= 'A' && ch <= 'Z') {
      defaultDrive = ch;
    } else if (ch != ' ') {
      console.writeLine(std::string(" ILLEGAL DEVICE \"") + printable(ch) + "\".");
      console.beep();
    }
    return true;
  }

  std::string s(typed);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  for (auto& ch : s)
    if (ch == ' ') ch = '-';
  auto refuse = [&] {
    // The name as its 16-character field holds it (a longer one in full).
    std::string shown = s;
    if (shown.size() < FixedText<16>::size()) shown.resize(FixedText<16>::size(), ' ');
    console.writeLine(" ILLEGAL FILE NAME: " + shown);
    name.assign("");
    return false;
  };
  const bool hasDrive = s.find(':') != std::string::npos;
  // Twelve characters leave room for the extension. A name that has its extension already
  // (one completed before: a chain name, a name from the file dialog) only has to fit its
  // 16 characters, so that completing a name twice gives the same name.
  const bool hasExt = s.find('.') != std::string::npos;
  if (!hasDrive && !hasExt && s.size() > 12) return refuse();
  if (s.empty()) {
    name.assign("");
    return true;
  }
  if (s.find('.') == std::string::npos) s += "." + e;
  if (defaultDrive != ' ' && !hasDrive) s = std::string(1, defaultDrive) + ":" + s;
  if (s.size() > FixedText<16>::size()) return refuse();
  name.assign(s);
  return true;
}

void FLEXT(Console& console, char& defaultDrive, FixedText<16>& name, std::string_view ext) {
  std::string typed = name.trimmed();
  FLEXT(console, defaultDrive, typed, ext, name);
}

}  // namespace veldo
