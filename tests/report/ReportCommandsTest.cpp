/*
 * Runs the PRINTER and SHOW commands as a user would type them and checks the files, the screen
 * and the transcript they leave behind. PRINTER IS chooses and opens the output, and a later
 * PRINTER writes a report to it, so the order of the two matters in these tests. SHOW writes to
 * the screen, where page prompts and message windows take keys from the same queue as the command
 * line. The spooler test works below the commands, directly on a ListingChannel, to see where one
 * print job ends and the next begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommandHarness.h"
#include "ReportHarness.h"
#include "data/DataSetOps.h"

namespace veldo::test {
namespace {

using PrinterCommand = CommandHarness;
using ShowCommand = CommandHarness;

// Cuts a report at its form feeds. A form feed at the very end adds no empty page, while text
// after the last one still counts as a page: "a\fb\f" and "a\fb" both give a and b.
std::vector<std::string> pagesOf(const std::string& text) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
    pages.push_back(text.substr(start, ff - start));
    start = ff + 1;
  }
  if (start < text.size()) pages.push_back(text.substr(start));
  return pages;
}

TEST_F(PrinterCommand, FullReportToAFileInNumberedPagesWithFormFeeds) {
  rs->dataSet = makeDefaultDataSet();
  // Fixed observations keep the 58 rows, and with them the page break, independent of the built-in
  // table.
  useGoldenObservations(rs->dataSet);
  run("PRINTER IS A:REPORT.TXT");
  EXPECT_TRUE(rs->printerOpen);
  EXPECT_EQ(rs->printerName.trimmed(), "A:REPORT.TXT");
  run("PRINTER");

  const std::string text = readFile("REPORT.TXT");
  ASSERT_FALSE(text.empty()) << mem->transcript;
  EXPECT_EQ(text.back(), '\f');
  const auto pages = pagesOf(text);
  // Built-in data set: description (15), model (9), table (4 + 58 rows + 1), resolution (1).
  ASSERT_EQ(pages.size(), 2u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const auto lines = splitLines(pages[p]);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], printPageHeading("DEFAULT", static_cast<int>(p + 1)));
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    // 48 lines of the listing (the last page: its lines and the fillers, 47), then the
    // three empty lines before the form feed.
    const std::size_t body = lines.size() - 4 - 3;
    // Page 1 takes 15 + 9 lines and then 4 + 20 of the table, 48 in all. Page 2 holds the repeated
    // heading, 38 rows, the closing line and the resolution line, 44 together; the end of the
    // listing adds 48 - (44 + 2) + 1 = 3 fillers, which makes 47.
    EXPECT_EQ(body, p + 1 < pages.size() ? 48u : 47u) << "page " << p + 1;
    EXPECT_EQ(lines[lines.size() - 1], "");
    EXPECT_EQ(lines[lines.size() - 3], "");
  }
  const auto page1 = splitLines(pages[0]);
  EXPECT_EQ(page1[5], "                             DATA SET: DEFAULT");
  // Skips the 4 lines of the page heading and the 15 of the description; the model's name is the
  // second line of its section.
  EXPECT_EQ(page1[4 + 15 + 1], "                Hantush, 1960: Confined Leaky Aquifer");
  // The table goes on over the page break with its heading again.
  const auto page2 = splitLines(pages[1]);
  EXPECT_EQ(page2[5], "         No.       TIME            DRAWDOWN (feet)           DIFFERENCE");
  EXPECT_NE(pages[1].find("         CURRENT RESOLUTION MATRIIX NOT AVAILABLE"), std::string::npos);
  // No leftover temporary files beside the report.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(PrinterCommand, TheUnitStaysOpenAndTheNextReportFollows) {
  run("PRINTER IS A:TWO.PRN");
  run("PRINTER");
  const std::string first = readFile("TWO.PRN");
  // A new name between the two reports makes the second heading differ from the first, so a
  // repeated copy of the first report would be noticed.
  rs->dataSet.dataSetName.assign("SECOND");
  run("PRINTER");
  const std::string both = readFile("TWO.PRN");
  ASSERT_GT(both.size(), first.size());
  EXPECT_EQ(both.substr(0, first.size()), first);
  // The second report numbers its pages from 1 with its own name.
  EXPECT_EQ(both.substr(first.size(), 80).substr(0, printPageHeading("SECOND", 1).size()),
            printPageHeading("SECOND", 1));
}

TEST_F(PrinterCommand, IsWithoutANameAsksForOne) {
  run("PRINTER IS");
  EXPECT_NE(mem->transcript.find(" ENTER NAME OF PRINTER/FILE (PRN): "), std::string::npos);
  // The answer is read on the same line; no keys are left: the prompt waits.
  mem->type("a:asked.txt\n");
  rs->cmdOperand.assign("IS");
  // The handler is called directly here. With the line length and statement end at zero it finds
  // no name behind IS and has to prompt, which takes the queued answer.
  rs->keyboard.line.cmdLineLen = 0;
  rs->keyboard.line.cmdStmtEnd = 0;
  const CommandHandler* h = registry.find("PRINTER");
  ASSERT_NE(h, nullptr);
  (*h)(*rs);
  EXPECT_EQ(rs->printerName.trimmed(), "A:ASKED.TXT");
  EXPECT_TRUE(rs->printerOpen);
}

TEST_F(PrinterCommand, ANameLongerThanItsFieldIsRefusedNotCut) {
  run("PRINTER IS VERYLONGREPORTNAME.TXT");
  EXPECT_NE(mem->transcript.find(" ILLEGAL FILE NAME: VERYLONGREPORTNAME.TXT"), std::string::npos);
  EXPECT_EQ(rs->printerName.trimmed(), "PRN");
  EXPECT_FALSE(rs->printerOpen);
  // These are the first 15 characters of the typed name. A file of that name would mean that the
  // name had been cut and opened after all.
  EXPECT_FALSE(exists("VERYLONGREPORTN"));
}

TEST_F(PrinterCommand, AnUnmappedDriveCannotBeOpened) {
  run("PRINTER IS Q:OUT.TXT");
  EXPECT_FALSE(rs->printerOpen);
  EXPECT_NE(mem->transcript.find("CANNOT OPEN PRINTER/FILE \"Q:OUT.TXT\""), std::string::npos);
  run("PRINTER");  // opens Q:OUT.TXT again, fails again, prints nothing
  EXPECT_FALSE(rs->printerOpen);
}

TEST_F(PrinterCommand, TheOpenDataSetFileIsNotOverwritten) {
  writeFile("DATA.VLD", "data sets");
  rs->file.fileOpen = true;
  rs->file.fileName.assign("A:DATA.VLD");
  // The name is typed in lower case while the open file is recorded in upper case, so the
  // comparison must ignore case. The PRINTER that follows must leave the file alone as well.
  run("PRINTER IS A:data.vld");
  EXPECT_FALSE(rs->printerOpen);
  EXPECT_NE(mem->transcript.find("IT IS THE OPEN DATA SET FILE"), std::string::npos);
  run("PRINTER");
  EXPECT_EQ(readFile("DATA.VLD"), "data sets");
}

TEST_F(PrinterCommand, ThePrinterWithoutASpoolerIsReported) {
  run("PRINTER");  // PRN; the test environment has no PATH, so no lp or lpr
  EXPECT_FALSE(rs->printerOpen);
  EXPECT_NE(mem->transcript.find("CANNOT OPEN PRINTER/FILE \"PRN\""), std::string::npos);
}

TEST(PrinterSpooler, EachReportIsOnePrintJob) {
  // The process id in the directory name keeps test runs at the same time apart.
  const auto dir =
      std::filesystem::temp_directory_path() / ("veldo-spool-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "bin");
  {
    std::ofstream lp(dir / "bin" / "lp");
    lp << "#!/bin/sh\n/bin/cat > \"" << (dir / "job").string() << ".$$\"\n";
  }
  std::filesystem::permissions(dir / "bin" / "lp", std::filesystem::perms::owner_all);
  auto mem = std::make_unique<MemoryBackend>();
  Console console(
      std::move(mem),
      std::make_unique<FileSystem>(FileSystem::mapEnvironment({{"PATH", (dir / "bin").string()}})));
  ListingChannel channel;
  std::string why;
  channel.printOutput = openPrintOutput(console.files(), "lpt1", &why);
  ASSERT_NE(channel.printOutput, nullptr) << why;
  ListingContext listing{channel, console};
  for (const char* name : {"FIRST", "SECOND"}) {
    SOPINT(listing, kListPrint, name);
    SOPOUT(listing, std::string("REPORT OF ") + name, 78);
    // SOPTRM closes the job while the channel stays open for the next SOPINT. The job files are
    // read right after the loop, so the spooler must have finished by the time SOPTRM returns.
    SOPTRM(listing);
  }
  std::vector<std::string> jobs;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) {
      std::ifstream in(e.path());
      std::ostringstream text;
      text << in.rdbuf();
      jobs.push_back(text.str());
    }
  // A directory lists its files in no fixed order. The headings are alike up to the name, so
  // sorting puts FIRST before SECOND.
  std::sort(jobs.begin(), jobs.end());
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].substr(0, 73), printPageHeading("FIRST", 1));
  EXPECT_NE(jobs[0].find(" REPORT OF FIRST\n"), std::string::npos);
  EXPECT_EQ(jobs[1].substr(0, 73), printPageHeading("SECOND", 1));
  EXPECT_EQ(jobs[1].back(), '\f');
  std::filesystem::remove_all(dir);
}

TEST_F(PrinterCommand, AFileThatCannotBeReplacedKeepsItsReportsAndSaysSo) {
  run("PRINTER IS A:SUB.TXT");
  run("PRINTER");
  const std::string first = readFile("SUB.TXT");
  // The file's directory goes away: the next report cannot be put on the disk.
  const auto sub = dir / "sub";
  std::filesystem::create_directories(sub);
  // The output is put in place while its directory exists and the directory is removed afterwards,
  // so the error appears when the report is written.
  rs->listing.printOutput = std::make_unique<FilePrintOutput>(sub / "R.TXT");
  std::filesystem::remove_all(sub);
  run("PRINTER");
  EXPECT_NE(mem->transcript.find(" WRITE ERROR IN SOPOUT"), std::string::npos);
  EXPECT_EQ(readFile("SUB.TXT"), first);
}

TEST_F(ShowCommand, ShortListOnTheScreen) {
  run("SHOW");
  EXPECT_GE(findRow("DATA SET: DEFAULT"), 0);
  EXPECT_GE(findRow("MODEL PARAMETERS:"), 0);
  EXPECT_EQ(findRow("DIFFERENCE"), -1);
}

TEST_F(ShowCommand, KeepsItsOutputVisibleInMenuMode) {
  for (bool menu : {true, false}) {
    rs->flags.menuMode = menu;
    // The flag starts with the opposite of the expected value, so SHOW has to set it in menu mode
    // and clear it outside.
    rs->flags.pauseBeforeMenu = !menu;
    rs->cmdOperand.assign("MODEL");
    (*registry.find("SHOW"))(*rs);
    EXPECT_EQ(rs->flags.pauseBeforeMenu, menu);
  }
}

TEST_F(ShowCommand, EachForm) {
  struct Case {
    std::string line, shown, notShown;
  } cases[] = {
      {"SHOW MODEL", "MODEL PARAMETERS:", "DATA SET:"},
      {"SHOW RESOLUTION", "CURRENT RESOLUTION MATRIIX NOT AVAILABLE", "MODEL PARAMETERS:"},
      {"SHOW EQUIVALENCE", "EQUIVALENCE NOT ANALYZED", "MODEL PARAMETERS:"},
      {"SHOW XYZ", "\"\aXYZ       \" IS INVALID", "MODEL PARAMETERS:"},
      {"SHOW FILE", "NO FILE OPEN!", "MODEL PARAMETERS:"},
  };
  for (const Case& c : cases) {
    // The cases share one transcript; without clearing it, text from an earlier case would break
    // the notShown check.
    mem->transcript.clear();
    run(c.line);  // a message window waits for a key: the run stops there
    EXPECT_NE(mem->transcript.find(c.shown), std::string::npos) << c.line;
    EXPECT_EQ(mem->transcript.find(c.notShown), std::string::npos) << c.line;
  }
}

TEST_F(ShowCommand, DataPagesThroughTheWholeTable) {
  rs->dataSet = makeDefaultDataSet();
  useGoldenObservations(rs->dataSet);
  // Each screen page holds the 4 heading lines and 18 rows, so three pages show 54 rows and the
  // last 4 come after the third key.
  run("SHOW DATA\n   ");  // three page prompts
  EXPECT_EQ(mem->pendingKeys(), 0u);
  EXPECT_NE(mem->transcript.find("         58    1485.0             3.17"), std::string::npos);
}

TEST_F(ShowCommand, ModelWithEquivalenceAddsTheBounds) {
  rs->flags.equivalenceValid = true;
  run("SHOW MODEL");
  EXPECT_NE(mem->transcript.find("PARAMETER BOUNDS FROM EQUIVALENCE ANALYSIS"), std::string::npos);
}

}  // namespace
}  // namespace veldo::test
