#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CommandHarness.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/FileNamePrompt.h"

namespace veldo::test {
namespace {

class FileDialogs : public CommandHarness {
 protected:
  FileDialogContext dialog() { return FileDialogContext{rs->keyboard, rs->file.defaultDrive}; }

  // Runs the input dialog until it has the name or the keys run out (the screen then shows
  // where it waits).
  bool input(FixedText<16>& name, std::string_view ext) {
    FileDialogContext ctx = dialog();
    try {
      GETFLN(ctx, name, ext);
    } catch (const ProgramStop&) {
      return false;
    }
    return true;
  }
  // The dialog from the start, name blank, with the keys that keys() types.
  bool input(FixedText<16>& name, std::string_view ext, const std::function<void()>& keys) {
    name.fill(' ');
    mem->clearKeys();
    keys();
    return input(name, ext);
  }
  void makeFiles(std::initializer_list<std::string> names) {
    for (const auto& n : names) writeFile(n, "x");
  }
};

TEST_F(FileDialogs, InputPromptAndCompletedName) {
  FixedText<16> name;
  mem->type("keldar\n");
  ASSERT_TRUE(input(name, "VLD"));
  EXPECT_EQ(row(1, 10, 28), " ENTER FILE NAME (name.VLD):");
  EXPECT_EQ(row(2, 10, 39), "Use \"?\" or \"*\" to select from directory");
  EXPECT_EQ(name.trimmed(), "keldar.VLD");
  EXPECT_EQ(row(1, 38, 10), "keldar.VLD");
  // What the caller writes next starts under the prompts.
  int r = 0, c = 0;
  con->getCursor(r, c);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(c, 0);
}

TEST_F(FileDialogs, ARefusedNameIsSaidUnderThePrompts) {
  FixedText<16> name;
  mem->type("abcdefghijklm\n");  // longer than a name and its extension
  ASSERT_TRUE(input(name, "VLD"));
  EXPECT_TRUE(name.blank());
  EXPECT_EQ(row(2, 10, 39), "Use \"?\" or \"*\" to select from directory");
  EXPECT_EQ(row(3, 0, 33), " ILLEGAL FILE NAME: abcdefghijklm");
}

TEST_F(FileDialogs, EscGivesABlankName) {
  FixedText<16> name{"OLD.VLD"};
  mem->press(key::Esc);
  ASSERT_TRUE(input(name, "VLD"));
  EXPECT_TRUE(name.blank());
}

TEST_F(FileDialogs, WildcardSearchListsTheMatchingFiles) {
  makeFiles({"A1.VLD", "A2.VLD", "AB.VLD", "B.VLD", "A9.WND"});
  FixedText<16> name;
  mem->type("A:A*\n");  // the name; then the search path is edited and kept with Enter
  mem->type("\n");
  EXPECT_FALSE(input(name, "VLD"));  // waits for M, S or Esc
  EXPECT_EQ(row(4, 5, 16).substr(0, 6), "A1.VLD");
  EXPECT_EQ(row(4, 21, 6), "A2.VLD");
  EXPECT_EQ(row(4, 37, 6), "AB.VLD");
  EXPECT_EQ(row(5, 5, 20), std::string(20, ' '));  // B.VLD and A9.WND do not match
  EXPECT_EQ(row(23, 5, 25), "PRESS \"M\" FOR MORE FILES,");
  EXPECT_EQ(row(23, 31, 33), "\"S\" TO SELECT FILE, <ESC> TO QUIT");
}

TEST_F(FileDialogs, TheSearchPathIsShownForEditing) {
  FixedText<16> name{"A*"};  // a name holding a wildcard goes straight to the search
  mem->type("\n");
  EXPECT_FALSE(input(name, "VLD"));
  EXPECT_EQ(row(1, 10, 8), "        ");  // no name prompt
  // The listing has overwritten rows 4 and 5 with the (empty) result; the prompt row stays.
  EXPECT_EQ(row(23, 5, 25), "PRESS \"M\" FOR MORE FILES,");
}

TEST_F(FileDialogs, SearchPromptBeforeTheListing) {
  FixedText<16> name;
  mem->type("Z?\n");
  EXPECT_FALSE(input(name, "VLD"));  // waits in the search-path editor
  EXPECT_EQ(row(4, 10, 26), "READY TO SEARCH FOR FILES:");
  EXPECT_EQ(row(4, 36, 6), "Z?.VLD");  // the pattern stands from column 36
  EXPECT_EQ(row(5, 10, 35), "EDIT SEARCH PATH AND PRESS <return>");
}

TEST_F(FileDialogs, SelectWithTheArrowKeys) {
  makeFiles({"A1.VLD", "A2.VLD", "A3.VLD", "A4.VLD", "A5.VLD", "A6.VLD"});
  // Each run starts the dialog afresh with the keys up to the point to look at.
  auto toA6 = [&] {
    mem->type("A:A*\n\nS");
    mem->press(key::Down);   // A5 (the row below A1)
    mem->press(key::Right);  // A6
  };
  FixedText<16> name;
  EXPECT_FALSE(input(name, "VLD", toA6));
  EXPECT_EQ(row(24, 2, 72),
            "Use Arrow Keys to Select, <return> to complete selection, <ESC> to abort");
  EXPECT_EQ(con->grid().cells[5][21].attr, con->color(2));  // A6 highlighted
  EXPECT_NE(con->grid().cells[5][5].attr, con->color(2));
  EXPECT_NE(con->grid().cells[4][5].attr, con->color(2));
  const int beepsBefore = mem->beeps();
  ASSERT_TRUE(input(name, "VLD", [&] {
    toA6();
    mem->press(key::Right);  // there is no seventh name
    mem->press(key::Enter);
  }));
  EXPECT_EQ(mem->beeps() - beepsBefore, 1);
  EXPECT_EQ(name.trimmed(), "A:A6.VLD");
}

TEST_F(FileDialogs, APickedNameKeepsTheDriveOfThePattern) {
  makeFiles({"Z1.WND"});
  FixedText<16> name;
  mem->type("A:Z*\n\nS\n");
  ASSERT_TRUE(input(name, "WND"));
  EXPECT_EQ(name.trimmed(), "A:Z1.WND");
}

TEST_F(FileDialogs, PagesOfSeventySixNamesAndTheEndOfTheList) {
  for (int i = 0; i < 80; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "F%02d.VLD", i);
    writeFile(n, "x");
  }
  FixedText<16> name;
  EXPECT_FALSE(input(name, "VLD", [&] { mem->type("A:F*\n\n"); }));
  EXPECT_EQ(row(4, 5, 7), "F00.VLD");
  EXPECT_EQ(row(22, 53, 7), "F75.VLD");  // 19 rows of 4
  EXPECT_FALSE(input(name, "VLD", [&] { mem->type("A:F*\n\nM"); }));
  EXPECT_EQ(row(4, 5, 7), "F76.VLD");
  EXPECT_EQ(row(4, 53, 7), "F79.VLD");
  EXPECT_EQ(row(5, 5, 7), "       ");  // the rest of the page is cleared
  EXPECT_FALSE(input(name, "VLD", [&] { mem->type("A:F*\n\nMM"); }));
  EXPECT_EQ(row(24, 5, 39), "NO MORE FILES AVAILABLE - PRESS ANY KEY");
  const int beeps = mem->beeps();
  ASSERT_TRUE(input(name, "VLD", [&] {
    mem->type("A:F*\n\nMM X");  // the key for the message, then one that is not M, S or Esc
    mem->press(key::Esc);
  }));
  EXPECT_EQ(mem->beeps() - beeps, 1);
  EXPECT_TRUE(name.blank());
}

TEST_F(FileDialogs, OutputDialogOfANewFile) {
  FileDialogContext ctx = dialog();
  FixedText<16> name;
  mem->type("new\n");
  GETFLO(ctx, name, "DAT");
  EXPECT_EQ(name.trimmed(), "NEW.DAT");
  EXPECT_NE(mem->transcript.find(" Enter Output File Name (name.DAT):"), std::string::npos);
  EXPECT_EQ(mem->beeps(), 0);

  mem->type("x\n");
  GETFLO(ctx, name, "");
  EXPECT_NE(mem->transcript.find(" Enter Output File Name (name.ext):"), std::string::npos);
  EXPECT_EQ(name.trimmed(), "X");
}

TEST_F(FileDialogs, OutputDialogOfAnExistingFileAsks) {
  writeFile("HAVE.DAT", "keep");
  FileDialogContext ctx = dialog();
  FixedText<16> name;
  mem->type("A:HAVE\nNO\n");
  GETFLO(ctx, name, "DAT");
  EXPECT_TRUE(name.blank());
  EXPECT_EQ(mem->beeps(), 1);
  mem->type("A:HAVE\nYES\n");
  GETFLO(ctx, name, "DAT");
  EXPECT_EQ(name.trimmed(), "A:HAVE.DAT");
}

TEST_F(FileDialogs, AsTheDataSetFileDialog) {
  StatementFileNamePrompt prompt(rs->keyboard, rs->file.defaultDrive);
  FixedText<16> name;
  mem->type("sample\n");
  prompt.askFileName(name, "VLD");
  EXPECT_EQ(name.trimmed(), "sample.VLD");
}

}  // namespace
}  // namespace veldo::test
