// SHOW, PRINTER, READ PLATE and WRITE PLATE.

#include "command/ReportCommands.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <string>

#include "command/CommandLine.h"
#include "command/CommandLoop.h"
#include "command/DataCommands.h"
#include "command/RunState.h"
#include "console/FileSystem.h"
#include "data/DataSetFileIO.h"
#include "data/PlateFile.h"
#include "dialogs/PlateFileDialog.h"
#include "forms/LineEditor.h"
#include "forms/WordReader.h"
#include "report/Listing.h"
#include "report/Sections.h"

namespace veldo {

namespace {

// Cuts blanks at the end only, so a field holding "PRN" and 61 blanks gives "PRN". For an
// all-blank field the search finds nothing and the result is empty, which printerCommand takes as
// no name typed.
std::string trimmed(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can have.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The operand is settled before the listing is opened, so a wrong word leaves the listing channel
// untouched. FORWARD also ends here through the registry, with its own second word still in
// cmdOperand: FORWARD DATA lists the data points.
LoopEntry showCommand(RunState& rs) {
  rs.flags.pauseBeforeMenu = rs.flags.menuMode;
  if (isWord(rs, rs.cmdOperand, "FILE")) {
    FileContext fc = fileContext(rs);
    SHWFIL(fc);
    return LoopEntry::Top;
  }
  enum class What { Short, Data, Model, Equivalence, Resolution } what = What::Short;
  if (rs.cmdOperand.blank())
    what = What::Short;
  else if (isWord(rs, rs.cmdOperand, "DATA"))
    what = What::Data;
  else if (isWord(rs, rs.cmdOperand, "MODEL"))
    what = What::Model;
  else if (isWord(rs, rs.cmdOperand, "EQUIVALENC"))
    what = What::Equivalence;
  else if (isWord(rs, rs.cmdOperand, "RESOLUTION"))
    what = What::Resolution;
  else {
    reportInvalid(rs.console, rs.cmdOperand);
    return LoopEntry::Top;
  }

  ListingContext listing{rs.listing, rs.console};
  ReportContext report{listing, rs.dataSet, rs.flags};
  // Every case below leaves by break, so the SOPTRM after the switch always pairs with this
  // SOPINT; a return inside a case would skip it.
  SOPINT(listing, kListScreen, rs.dataSet.dataSetName.view());
  switch (what) {
    case What::Data:
      allPointsTable(report);
      break;
    case What::Model:
      MODOUT(report);
      // The equivalence part is added only while its flag says the results are valid.
      if (rs.flags.equivalenceValid) PRBOUT(report);
      break;
    case What::Equivalence:
      EQMOUT(report);
      break;
    case What::Resolution:
      RESOUT(report);
      break;
    case What::Short:
      INFOUT(report);
      MODOUT(report);
      break;
  }
  SOPTRM(listing);
  return LoopEntry::Top;
}

// A report written over the data set file in use would destroy its data sets.
bool namesOpenDataSetFile(RunState& rs, const std::string& name) {
  // Printer names are no files to be overwritten, and without an open data set file there is
  // nothing to protect.
  if (!rs.file.fileOpen || FileSystem::isPrinterName(name)) return false;
  const FileSystem& fs = rs.console.files();
  const ResolvedPath report = fs.resolve(name), data = fs.resolve(rs.file.fileName.view());
  if (report.code != fserr::ok || data.code != fserr::ok) return false;
  std::error_code ec;
  // Compares the files themselves, so two spellings of one path still match. With ec the call does
  // not throw; an error, such as a report file that does not exist yet, gives false.
  return std::filesystem::equivalent(report.path, data.path, ec);
}

// Closes the print output that is open, then opens it on printerName.
void openPrinterUnit(RunState& rs) {
  // The old output is closed before the new name is examined, so after a refused or failed open no
  // print output is left and printerOpen stays false.
  if (rs.listing.printOutput) {
    rs.listing.printOutput->close();
    rs.listing.printOutput.reset();
  }
  rs.printerOpen = false;
  std::string why;
  const std::string name = rs.printerName.trimmed();
  if (namesOpenDataSetFile(rs, name)) {
    rs.console.writeLine(std::string(" \a") + "CANNOT OPEN PRINTER/FILE \"" + name +
                         "\": IT IS THE OPEN DATA SET FILE");
    return;
  }
  rs.listing.printOutput = openPrintOutput(rs.console.files(), name, &why);
  rs.printerOpen = rs.listing.printOutput != nullptr;
  if (!rs.printerOpen)
    rs.console.writeLine(std::string(" \a") + "CANNOT OPEN PRINTER/FILE \"" + name + "\": " + why);
}

LoopEntry printerCommand(RunState& rs) {
  const bool is = isWord(rs, rs.cmdOperand, "IS");
  if (is) {
    // Read wider than the 16-character name so that a longer name is refused rather than
    // cut into the name of another file.
    std::array<char, 64> word{};
    word.fill(' ');
    WORDIN(rs.keyboard, std::span<char>(word), false);
    std::string typed = trimmed(std::string_view(word.data(), word.size()));
    if (typed.empty()) {
      rs.console.write(" ENTER NAME OF PRINTER/FILE (" + rs.printerName.trimmed() + "): ");
      FixedText<16> answer;
      KBDLIN(rs.console, answer);
      // Esc counts as an empty answer: the present name is kept and its output is opened anew.
      if (answer[0] == '\x1b') answer.fill(' ');
      typed = upper(answer.trimmed());
    }
    // A name of 17 characters typed on the command line stops here, before printerName or the open
    // output is touched.
    if (typed.size() > FixedText<16>::size()) {
      rs.console.writeLine(" ILLEGAL FILE NAME: " + typed);
      return LoopEntry::Top;
    }
    if (!typed.empty()) rs.printerName.assign(typed);
    openPrinterUnit(rs);
    return LoopEntry::Top;
  }
  // The first report opens the output under the current name; later ones go to the same output
  // until PRINTER IS replaces it.
  if (!rs.printerOpen || !rs.listing.printOutput) {
    openPrinterUnit(rs);
    if (!rs.printerOpen) return LoopEntry::Top;
  }
  ListingContext listing{rs.listing, rs.console};
  ReportContext report{listing, rs.dataSet, rs.flags};
  SOPINT(listing, kListPrint, rs.dataSet.dataSetName.view());
  fullReport(report);
  SOPTRM(listing);
  return LoopEntry::Top;
}

}  // namespace

LoopEntry plateCommand(RunState& rs) {
  // The two reserved values of the file are not used by the program; they are carried
  // from the last READ PLATE to the next WRITE PLATE (0.0 before any file was read).
  PlateFileContext ctx{rs.keyboard, rs.file.defaultDrive, rs.dataSet.plate, rs.plateReserve};
  // The direction comes from cmdWord, so a caller must leave READ or WRITE in it.
  WINDIO(ctx, rs.cmdWord.view());
  return LoopEntry::Top;
}

void registerReportCommands(CommandRegistry& registry) {
  registry.add("SHOW", showCommand);
  registry.add("PRINTER", printerCommand);
}

}  // namespace veldo
