#include "command/CommandLoop.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <exception>
#include <string>

#include "command/CommandLine.h"
#include "command/RunState.h"
#include "forms/DefaultsFile.h"
#include "forms/Keyboard.h"
#include "text/Words.h"

#ifndef VELDO_VERSION
#define VELDO_VERSION "unknown"
#endif

namespace veldo {

namespace {

constexpr std::array<Attr, 7> kColourSet{0x30, 0x2F, 0x1F, 0x60, 0x5F, 0x74, 0x4A};
constexpr std::array<Attr, 7> kMonochromeSet{0x07, 0x70, 0x07, 0x07, 0x07, 0x70, 0x70};

std::string twoColumns(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", v);
  return buf;
}

// One branch of the dispatch: the word as its handler is registered, and whether the
// operand check applies to it.
struct Branch {
  std::string_view name;
  bool afterOperandCheck;
};

// The fixed order in which the command word is tried; the first match is carried out.
constexpr std::array<Branch, 33> kDispatchOrder{{
    {"HELP", false},    {"READ", false},    {"WRITE", false},   {"NEXT", false},
    {"MODEL", false},   {"GET", false},     {"INVERT", false},  {"INTERPRET", false},
    {"MASK", false},    {"ANALYZE", false}, {"PRINTER", false}, {"OPEN", false},
    {"CLOSE", false},   {"SHOW", false},    {"BATCH", false},   {"EDIT", false},
    {"CONVERT", false}, {"RENAME", false},  {"PLOTTER", false}, {"ASSIGN", false},
    {"VIEW", false},    {"SET", false},     {"SUBMIT", false},  {"SAVE", true},
    {"SHELL", true},    {"PURGE", true},    {"REPLACE", true},  {"FIX", true},
    {"EXIT", true},     {"FORWARD", true},  {"COMMAND", true},  {"MENU", true},
    {"TRANSFER", true},
}};

const FixedText<10> kTransferPattern{"TRANsfer"};

bool matches(const RunState& rs, std::string_view name) {
  if (name == "TRANSFER") return LCUQEQ(rs.cmdWord.view(), kTransferPattern.view(), 10);
  return LCUQEQ(rs.cmdWord.view(), commandPattern(rs, name).view(), 10);
}

// The operand check of the commands tried after SUBMIT: a second word is reported unless it
// is blank in its first four characters or begins with NO or YE (FORWARD LIMITS is fine).
void checkOperand(RunState& rs, std::string_view name) {
  const std::string_view op = rs.cmdOperand.view();
  if (op.substr(0, 4) == "    ") return;
  if (op.substr(0, 2) == "NO" || op.substr(0, 2) == "YE") return;
  if (name == "FORWARD" && LCUQEQ(op, "LIMITS    ", 10)) return;
  reportInvalid(rs.console, rs.cmdOperand);
}

}  // namespace

void reportInvalid(Console& console, const FixedText<10>& word) {
  console.writeLine(std::string(" \"\a") + word.str() + "\" IS INVALID");
}

void VERSION(Console& console) {
  console.writeLine(" This program is designed to interpret well discharge test data  ");
  console.writeLine(" for the following aquifers:");
  console.writeLine("   * Theis (1935) full pen. confined isotropic");
  console.writeLine("   * Hantush (1960) full pen. confined leaky isotropic");
  console.writeLine("   * Hantush (1964) part pen. confined leaky anisotropic");
  console.writeLine("   * Neuman (1975) part pen. unconfined anisotropic");
  console.writeLine("");
  console.writeLine(" VELDO - well discharge test interpretation");
  console.writeLine("");
  console.writeLine(" Version " VELDO_VERSION);
  console.writeLine("");
  console.writeLine("");
}

void INIT(RunState& rs) {
  Console& console = rs.console;
  Defaults& d = rs.defaults;
  // Ctrl-C typed reaches the program as a key (the terminal is in raw mode) and KBDIN asks
  // about it; a break sent to the process is only latched, at the user's own keyboard.
  console.installBreakHandler();
  d.defaultsLoaded = false;
  if (GTIXDF(console, d, DefaultsIO::Read)) {
    console.writeLine(" Defaults found on main hard disk in " + defaultsFilePath(console) + " :");
    console.writeLine(std::string(" COLOR: ") + (d.colorMonitor ? "Y" : "N") + " SCREEN:" +
                      twoColumns(d.screenType) + " PLOTTER:" + twoColumns(d.plotterType));
    console.write(" PRESS \"?\" TO IGNORE DEFAULTS, ANY OTHER KEY TO KEEP:");
    int ch = 0;
    KBDIN(console, ch, console.lastKey);
    console.write("\r\n");
    if (ch == '?') d.defaultsLoaded = false;
  }
  if (!d.defaultsLoaded) {
    console.write(" PRESS \"C\" FOR COLOR MONITOR, ANY OTHER KEY FOR MONOCHROME:");
    int ch = 0;
    KBDIN(console, ch, console.lastKey);
    console.write("\r\n");
    d.colorMonitor = std::toupper(ch) == 'C';
  }
  console.screenColors = d.colorMonitor ? kColourSet : kMonochromeSet;
  console.setClearAttribute(console.screenColors[0]);
  if (!d.defaultsLoaded && !GTIXDF(console, d, DefaultsIO::Write))
    console.writeLine(" DEFAULTS FILE COULD NOT BE WRITTEN: " + defaultsFilePath(console));
}

void VELDO(RunState& rs, const CommandRegistry& registry) {
  Console& console = rs.console;
  const StartupHooks& hooks = registry.startup;
  rs.helpFileName.assign("VELDO.HLP");
  if (hooks.builtInDataSet) hooks.builtInDataSet(rs);
  if (hooks.checkModelType) {
    hooks.checkModelType(rs);
    if (!rs.flags.modelValid) {
      rs.dataSet.model.modelCode.assign("TH35");
      rs.dataSet.model.nParams = 2;
    }
  }
  rs.printerName.assign("PRN");
  console.clearScreen();
  // The program starts in the menu; without one (or with --command) in command mode.
  rs.flags.menuMode = registry.menu != nullptr && !rs.startInCommandMode;
  INIT(rs);
  UNQ10(std::span<FixedText<10>>(rs.commandWords.data(), kCommandWordCount));
  if (hooks.prepareMenu) hooks.prepareMenu(rs);
  rs.listing.listUnit = kListScreen;
  rs.printerOpen = false;
  rs.plotToScreen = true;
  console.clearScreen();
  VERSION(console);
  console.writeLine(" IF YOU WANT DATA FILES TO DEFAULT TO ANOTHER DRIVE,");
  console.writeLine(" ENTER DRIVE LETTER (A-D), OTHERWISE, JUST PRESS <RETURN>");
  console.writeLine("");
  if (hooks.askDataDrive) hooks.askDataDrive(rs);
  // veldo FILE.VLD opens that file instead of the sample; veldo FILE.csv reads it after.
  std::string upperFile = rs.startupFile;
  for (char& c : upperFile) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool ownFile =
      upperFile.size() > 4 && upperFile.compare(upperFile.size() - 4, 4, ".VLD") == 0;
  const bool textFile = !upperFile.empty() && !ownFile;
  rs.cmdFile.assign(ownFile ? upperFile : "KELDAR.VLD");
  console.writeLine("");
  console.writeLine("");
  console.writeLine(" For your convenience, we will now OPEN file " + rs.cmdFile.trimmed() +
                    " ...");
  if (ownFile) {
    rs.cmdOperand.fill(' ');
    registry.run("OPEN", rs);
  } else if (hooks.openSampleFile) {
    hooks.openSampleFile(rs);
  }
  KEYHOL(console);
  if (hooks.showDirectory) hooks.showDirectory(rs);
  KEYHOL(console);
  rs.flags.pauseBeforeMenu = false;
  LoopEntry entry = LoopEntry::ResultsInvalid;
  if (textFile) {
    // As if typed on the command line: READ and the file's name.
    CommandLine& line = rs.keyboard.line;
    line.cmdLine.assign("READ " + upperFile);
    line.cmdLineLen = static_cast<std::int16_t>(line.cmdLine.trimmed().size());
    line.cmdStmtEnd = 0;
    line.cmdWordPos = 1;
    rs.flags.invalidateResults();
    console.write("\r\n COMMAND?");
    COMEIN(rs);
    entry = dispatch(rs, registry);
  }
  commandLoop(rs, registry, entry);
}

void commandLoop(RunState& rs, const CommandRegistry& registry, LoopEntry entry) {
  Console& console = rs.console;
  for (;;) {
    if (entry == LoopEntry::ResultsInvalid) rs.flags.invalidateResults();
    rs.cmdName.fill(' ');
    rs.cmdFile.fill(' ');
    rs.flags.equivRequested = false;
    if (rs.flags.pauseBeforeMenu && console.lastKey != key::scan::Esc) KEYHOL(console);
    console.lastKey = 0;
    rs.menuDataSetName = rs.dataSet.dataSetName;
    if (rs.flags.menuMode && registry.menu) registry.menu(rs);
    console.write("\r\n COMMAND?");
    COMEIN(rs);
    rs.flags.pauseBeforeMenu = false;
    try {
      entry = dispatch(rs, registry);
    } catch (const std::exception& e) {
      // A command that fails in a way nobody foresaw must not end the run: say so and go on.
      console.writeLine(std::string(" COMMAND FAILED: ") + e.what());
      entry = LoopEntry::Top;
    }
  }
}

LoopEntry dispatch(RunState& rs, const CommandRegistry& registry) {
  for (const Branch& b : kDispatchOrder) {
    if (!matches(rs, b.name)) continue;
    if (b.afterOperandCheck) checkOperand(rs, b.name);
    if (const CommandHandler* h = registry.find(b.name)) return (*h)(rs);
    rs.console.writeLine(" " + std::string(b.name) + " IS NOT AVAILABLE YET");
    rs.flags.pauseBeforeMenu = rs.flags.menuMode;  // chosen in the menu: let it be read
    return LoopEntry::Top;
  }
  reportInvalid(rs.console, rs.cmdWord);
  return LoopEntry::Top;
}

}  // namespace veldo
