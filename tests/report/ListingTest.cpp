#include <gtest/gtest.h>

#include <string>

#include "ReportHarness.h"

namespace veldo::test {
namespace {

const std::string kHeading1 =
    "        --------------------     DEFAULT      -------------------- PAGE 1";

TEST(PrintPageHeading, ColumnsOfNameAndPageNumber) {
  EXPECT_EQ(printPageHeading("DEFAULT", 1), kHeading1);
  const std::string h = printPageHeading("WELL12345", 12);  // the name is cut to 8
  EXPECT_EQ(h.substr(33, 8), "WELL1234");
  EXPECT_EQ(h.substr(h.size() - 7), " PAGE12");
  EXPECT_EQ(h.size(), 73u);
}

TEST(PrintListing, PagesOf48LinesWithHeadingsAndFormFeeds) {
  ReportHarness h;
  h.openPrint("DEFAULT");
  for (int i = 1; i <= 50; ++i) SOPOUT(h.listing, "LINE " + std::to_string(i), 78);
  SOPTRM(h.listing);

  std::string want = kHeading1 + "\n\n\n\n";
  for (int i = 1; i <= 48; ++i) want += " LINE " + std::to_string(i) + "\n";
  want += "\n\n\n\f";
  want += "        --------------------     DEFAULT      -------------------- PAGE 2\n\n\n\n";
  want += " LINE 49\n LINE 50\n";
  // SOPTRM: 2 lines + 2 = 4, so 48 - 4 + 1 = 45 filler lines, then the end of the page.
  for (int i = 0; i < 45; ++i) want += "  \n";
  want += "\n\n\n\f";
  EXPECT_EQ(h.print->text, want);
  EXPECT_EQ(h.channel.listPage, 3);
}

TEST(PrintListing, EndingExactlyAtThePageLengthWritesNoFillers) {
  ReportHarness h;
  h.openPrint();
  for (int i = 0; i < 48; ++i) SOPOUT(h.listing, "X", 1);
  const std::size_t before = h.print->text.size();
  SOPTRM(h.listing);
  EXPECT_EQ(h.print->text.substr(before), "\n\n\n\f");
  // No second heading was started by the last line.
  EXPECT_EQ(h.print->text.find("PAGE 2"), std::string::npos);
}

TEST(PrintListing, EndWithoutLinesOnlyEndsThePage) {
  ReportHarness h;
  h.openPrint();
  SOPTRM(h.listing);  // listLines is still the page length from SOPINT
  EXPECT_EQ(h.print->text, "\n\n\n\f");
}

TEST(PrintListing, LineLengths) {
  struct Case {
    std::string line;
    int length;
    std::string printed;
  } cases[] = {
      {" ", 1, "  "},                       // a blank of length 1: two blanks
      {std::string(80, ' '), 80, " "},      // all blank: one blank
      {"ABC   ", 0, " "},                   // length 0 writes nothing after the blank
      {"ABC   DEF", 5, " ABC"},             // trailing blanks of the first 5 dropped
      {"  INDENTED  ", 12, "   INDENTED"},  // leading blanks kept
      {std::string(140, 'W'), 140, " " + std::string(132, 'W')},  // at most 132
  };
  for (const Case& c : cases) {
    ReportHarness h;
    h.openPrint();
    SOPOUT(h.listing, c.line, c.length);
    ASSERT_EQ(h.printLines().size(), 5u) << c.printed;
    EXPECT_EQ(h.printLines()[4], c.printed) << "length " << c.length;
  }
}

TEST(PrintListing, WriteErrorIsReportedAndTheLineNotCounted) {
  ReportHarness h;
  h.openPrint();
  SOPOUT(h.listing, "FIRST", 78);
  const auto lines = h.channel.listLines;
  h.print->failAfterBytes(static_cast<long>(h.print->text.size()));
  SOPOUT(h.listing, "SECOND", 78);
  EXPECT_EQ(h.channel.listLines, lines);
  EXPECT_NE(h.keys.transcript.find(" WRITE ERROR IN SOPOUT"), std::string::npos);
  EXPECT_EQ(h.print->text.find("SECOND"), std::string::npos);
}

TEST(PrintListing, NoPrintOutputOpenIsAWriteError) {
  ReportHarness h;
  SOPINT(h.listing, kListPrint, "DEFAULT");
  SOPOUT(h.listing, "LOST", 78);
  EXPECT_NE(h.keys.transcript.find(" WRITE ERROR IN SOPOUT"), std::string::npos);
}

// A screen listing with its first page (22 lines) full: the next line waits for a key.
void fillFirstScreenPage(ReportHarness& h) {
  SOPINT(h.listing, kListScreen, "DEFAULT");
  for (int i = 1; i <= 22; ++i) SOPOUT(h.listing, "LINE " + std::to_string(i), 78);
}

TEST(ScreenListing, TwentyTwoLinesWithoutPromptThenPromptAndGoOnOverIt) {
  ReportHarness h;
  h.console.clearScreen();
  fillFirstScreenPage(h);
  EXPECT_EQ(h.keys.keysRead, 0);
  EXPECT_EQ(h.row(21).substr(0, 8), " LINE 22");

  h.keys.type("x");
  SOPOUT(h.listing, "LINE 23", 78);
  EXPECT_EQ(h.keys.keysRead, 1);
  EXPECT_NE(h.keys.transcript.find(" PRESS ANY KEY TO CONTINUE..."), std::string::npos);
  // The 23rd line stands where the empty line of the prompt was; the prompt is gone.
  EXPECT_EQ(h.row(22).substr(0, 8), " LINE 23");
  EXPECT_EQ(h.row(23), std::string(80, ' '));
  EXPECT_EQ(h.row(21).substr(0, 8), " LINE 22");
  SOPOUT(h.listing, "LINE 24", 78);
  EXPECT_EQ(h.row(23).substr(0, 8), " LINE 24");
}

TEST(ScreenListing, PromptAtTheBottomScrollsAndTheListingGoesOnBelowTheLastLine) {
  ReportHarness h;
  h.console.clearScreen();
  for (int i = 0; i < 10; ++i) h.console.writeLine("EARLIER");
  fillFirstScreenPage(h);
  h.keys.type(" ");
  SOPOUT(h.listing, "LINE 23", 78);
  int row = 0, col = 0;
  h.console.getCursor(row, col);
  // LINE 22 directly above LINE 23, whatever the scrolling did.
  EXPECT_EQ(h.row(row - 1).substr(0, 8), " LINE 23");
  EXPECT_EQ(h.row(row - 2).substr(0, 8), " LINE 22");
}

TEST(ScreenListing, EscAtThePromptDropsTheRestUntilTheNextListing) {
  ReportHarness h;
  h.console.clearScreen();
  fillFirstScreenPage(h);
  h.keys.press(key::Esc);
  SOPOUT(h.listing, "LINE 23", 78);
  SOPOUT(h.listing, "LINE 24", 78);
  EXPECT_EQ(h.console.lastKey, key::scan::Esc);
  EXPECT_EQ(h.keys.transcript.find("LINE 23"), std::string::npos);
  EXPECT_EQ(h.keys.transcript.find("LINE 24"), std::string::npos);
  SOPTRM(h.listing);

  SOPINT(h.listing, kListScreen, "DEFAULT");
  EXPECT_EQ(h.console.lastKey, 0);
  SOPOUT(h.listing, "AGAIN", 78);
  EXPECT_NE(h.keys.transcript.find(" AGAIN"), std::string::npos);
}

TEST(ScreenListing, TrmWritesNothingOnTheScreen) {
  ReportHarness h;
  h.console.clearScreen();
  SOPINT(h.listing, kListScreen, "DEFAULT");
  SOPOUT(h.listing, "ONE", 78);
  const std::string before = h.keys.transcript;
  SOPTRM(h.listing);
  EXPECT_EQ(h.keys.transcript, before);
}

}  // namespace
}  // namespace veldo::test
