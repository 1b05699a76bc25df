/*
 * Checks the text form of a plot plate in both directions, first as plain string conversion and
 * then through the commands that ask for a file name. The first tests pass strings straight to
 * plateFileText and readPlateFileText. The later ones run on a CommandHarness: keys are queued in
 * mem, the command word is set in rs, plateCommand runs, and then the screen, the files and
 * rs->dataSet.plate are examined. Keys have to be queued before the call, because the command
 * reads them while it runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "CommandHarness.h"
#include "command/ReportCommands.h"
#include "data/PlateFile.h"

namespace veldo::test {
namespace {

// The layout is by column: a heading line, then the number of border lines in five columns with
// two logical letters directly behind it, then three lines of six numbers, each 12 columns wide
// with four decimals. The WRITE tests expect this text too, so changing a default of PlotPlate
// means changing it here.
const std::string kBuiltInPlateFile =
    " VELDO WINDOW PARAMETERS:\n"
    "    5FF\n"
    "      0.1000     14.9000      0.1000      8.9000      1.5000     14.5000\n"
    "      5.0000      8.5000      0.2000      0.0000      0.0000      0.0100\n"
    "      3.0000      5.0000     10.0000     14.0000      5.5000      7.0000\n";

TEST(PlateFileText, BuiltInPlate) {
  EXPECT_EQ(plateFileText(PlotPlate{}, PlateFileReserve{}), kBuiltInPlateFile);
}

TEST(PlateFileText, ReadsAnyHeadingAndEveryFieldInItsColumns) {
  // The sample also mixes line ends: the third line ends in a carriage return and line feed, and
  // the last has no line end at all. Both have to be read like the others.
  const std::string text =
      "anything at all\n"
      "    3TT\n"
      "      0.2000     10.0000      0.3000      7.5000      1.0000      9.0000\r\n"
      "      4.0000      7.0000      0.1500      1.2500     -2.5000      0.0200\n"
      "      2.0000      3.5000      6.0000      8.0000      4.0000      6.5000";
  PlotPlate p;
  PlateFileReserve r;
  ASSERT_TRUE(readPlateFileText(text, p, r));
  EXPECT_EQ(p.borderLines, 3);
  EXPECT_TRUE(p.draftCopy);
  EXPECT_TRUE(p.labelPlate);
  EXPECT_FLOAT_EQ(p.borderLeft, 0.2f);
  EXPECT_FLOAT_EQ(p.dataRight, 9.0f);
  EXPECT_FLOAT_EQ(p.titleBlockSize, 0.15f);
  // The two reserved numbers stand fourth and fifth on the fourth line, between the title block
  // size and the border spacing, so a reader that skipped them would put 1.25 into the spacing.
  EXPECT_FLOAT_EQ(r.reserved1, 1.25f);
  EXPECT_FLOAT_EQ(r.reserved2, -2.5f);
  EXPECT_FLOAT_EQ(p.borderSpacing, 0.02f);
  EXPECT_FLOAT_EQ(p.modelTop, 6.5f);
  // Written back, the reserved values come with it.
  PlotPlate q;
  PlateFileReserve s;
  ASSERT_TRUE(readPlateFileText(plateFileText(p, r), q, s));
  EXPECT_EQ(plateFileText(q, s), plateFileText(p, r));
  // Fields the file does not hold are left alone.
  EXPECT_EQ(p.plateLabel, PlotPlate{}.plateLabel);
}

TEST(PlateFileText, AFailedReadKeepsTheFieldsReadBeforeIt) {
  // Values are stored one by one as they are read, and a failure does not undo them. In the third
  // case 0.3 is already in borderLeft when XX stops the read. In the last case 2 is stored, but
  // the X ends the read before the third line, so borderLeft keeps its default 0.1.
  struct Case {
    std::string text;
    float borderLeft;  // after the read
    int borderLines;
  } cases[] = {
      {"", 0.1f, 5},
      {" H\n    7FF\n", 0.1f, 7},                        // ends after line 2
      {" H\n    7FF\n      0.3000      XX\n", 0.3f, 7},  // bad second value
      {" H\n   12FF\n      0.3000\n", 0.1f, 5},          // beyond 0..9 lines
      {" H\n    2FX\n      0.3000\n", 0.1f, 2},          // not a logical
  };
  for (const Case& c : cases) {
    PlotPlate p;
    PlateFileReserve r;
    EXPECT_FALSE(readPlateFileText(c.text, p, r)) << c.text;
    EXPECT_FLOAT_EQ(p.borderLeft, c.borderLeft) << c.text;
    EXPECT_EQ(p.borderLines, c.borderLines) << c.text;
  }
}

// A plate file is only text: any number can stand in it. The limits a plate read from one
// must keep: coordinates 0 to 100 inches, title block 0 to 0.5 of the border, border
// spacing 0 to 1 inch.
TEST(PlateFileText, ValuesBeyondThePlateLimitsAreRefused) {
  // Only the third and fourth lines vary; the rest is valid, so a refusal can come only from the
  // value under test.
  auto file = [](const std::string& line3, const std::string& line4) {
    return " H\n    5FF\n" + line3 + "\n" + line4 +
           "\n      3.0000      5.0000     10.0000     14.0000      5.5000      7.0000\n";
  };
  const std::string line3 =
      "      0.1000     14.9000      0.1000      8.9000      1.5000     14.5000";
  const std::string line4 =
      "      5.0000      8.5000      0.2000      0.0000      0.0000      0.0100";
  // 3.4028e+38 still fits into a float, so it has to be refused by the limit of 100 and not by an
  // overflow while converting.
  struct Case {
    std::string text;
    bool accepted;
  } cases[] = {
      {file("      0.1000        1e30      0.1000      8.9000      1.5000     14.5000", line4),
       false},
      {file("      0.1000  3.4028e+38      0.1000      8.9000      1.5000     14.5000", line4),
       false},
      {file("      0.1000    100.0001      0.1000      8.9000      1.5000     14.5000", line4),
       false},
      {file("     -0.0100     14.9000      0.1000      8.9000      1.5000     14.5000", line4),
       false},
      {file(line3, "      5.0000      8.5000      0.5001      0.0000      0.0000      0.0100"),
       false},
      {file(line3, "      5.0000      8.5000      0.2000      0.0000      0.0000      1.0001"),
       false},
      // At the limits, and reserved values of any size: accepted.
      {file("      0.0000    100.0000      0.0000      8.9000      1.5000     14.5000",
            "      5.0000      8.5000      0.5000       1e+30      -1e+30      1.0000"),
       true},
  };
  for (const Case& c : cases) {
    PlotPlate p;
    PlateFileReserve r;
    EXPECT_EQ(readPlateFileText(c.text, p, r), c.accepted) << c.text;
    EXPECT_LE(p.borderRight, 100.0f) << c.text;  // a refused value is never taken
    EXPECT_LE(p.titleBlockSize, 0.5f) << c.text;
    EXPECT_LE(p.borderSpacing, 1.0f) << c.text;
  }
}

using PlateCommand = CommandHarness;

TEST_F(PlateCommand, WritePlateAsksForTheNameAndWritesTheFile) {
  rs->cmdWord.assign("WRITE");
  // The name is typed in lower case and without an extension, yet the file is looked for as
  // PLATE1.WND.
  mem->type("a:plate1\n");
  plateCommand(*rs);
  EXPECT_EQ(row(0).substr(0, 35), " Enter Output File Name (name.WND):");
  EXPECT_EQ(readFile("PLATE1.WND"), kBuiltInPlateFile);
}

TEST_F(PlateCommand, OverwriteOnlyWhenTheUserSaysYes) {
  writeFile("OLD.WND", "old contents\n");
  rs->cmdWord.assign("WRITE");
  mem->type("A:OLD\n\n");  // Enter keeps the answer no
  plateCommand(*rs);
  EXPECT_GE(findRow(" FILE EXISTS. DO YOU WANT TO WRITE OVER IT?"), 0);
  EXPECT_EQ(readFile("OLD.WND"), "old contents\n");
  EXPECT_GE(mem->beeps(), 1);

  mem->type("A:OLD\nY\n");
  plateCommand(*rs);
  EXPECT_EQ(readFile("OLD.WND"), kBuiltInPlateFile);
}

TEST_F(PlateCommand, ReadPlate) {
  writeFile("MINE.WND",
            "x\n    2TF\n"
            "      0.5000     11.0000      0.5000      8.0000      2.0000     10.0000\n"
            "      5.5000      7.5000      0.2500      0.0000      0.0000      0.0300\n"
            "      3.0000      5.0000      7.0000      9.0000      5.7500      7.0000\n");
  rs->cmdWord.assign("READ");
  mem->type("A:MINE\n");
  plateCommand(*rs);
  EXPECT_EQ(row(1, 10, 28), " ENTER FILE NAME (name.WND):");
  // The prompt is 28 characters long and starts in column 10, so the name begins in column 38; the
  // extension has been added to what was typed.
  EXPECT_EQ(row(1, 38, 10), "A:MINE.WND");
  EXPECT_EQ(rs->dataSet.plate.borderLines, 2);
  EXPECT_TRUE(rs->dataSet.plate.draftCopy);
  EXPECT_FALSE(rs->dataSet.plate.labelPlate);
  EXPECT_FLOAT_EQ(rs->dataSet.plate.modelBottom, 5.75f);
}

TEST_F(PlateCommand, ReadPlateOfAMissingFileCreatesNothing) {
  rs->cmdWord.assign("READ");
  mem->type("A:NOSUCH\n");
  // No key is queued for the message window, so the wait may end in ProgramStop. The message and
  // the absence of a new file are checked either way.
  try {
    plateCommand(*rs);
  } catch (const ProgramStop&) {  // the message window waits for a key
  }
  EXPECT_GE(findRow(" CANNOT OPEN FILE."), 10);
  EXPECT_FALSE(exists("NOSUCH.WND"));
}

TEST_F(PlateCommand, ReadPlateOfADamagedFileSaysSo) {
  writeFile("BAD.WND", " VELDO WINDOW PARAMETERS:\n    4FF\n   garbage\n");
  rs->cmdWord.assign("READ");
  // The blank after the name is the key for the message window, so plateCommand returns normally.
  // The message is looked for in the transcript, which does not depend on the window still being
  // on the screen.
  mem->type("A:BAD\n ");
  plateCommand(*rs);
  EXPECT_NE(mem->transcript.find(" CANNOT READ FILE"), std::string::npos);
  EXPECT_EQ(rs->dataSet.plate.borderLines, 4);  // read before the bad line
  EXPECT_FLOAT_EQ(rs->dataSet.plate.borderLeft, 0.1f);
}

TEST_F(PlateCommand, EscInTheDialogReadsNothing) {
  rs->cmdWord.assign("READ");
  mem->press(key::Esc);
  plateCommand(*rs);
  // Esc has been consumed and borderLines still has its default 5.
  EXPECT_EQ(mem->pendingKeys(), 0u);
  EXPECT_EQ(rs->dataSet.plate.borderLines, 5);
}

TEST_F(PlateCommand, ThroughTheReadAndWriteCommands) {
  registerDataCommands(registry);  // READ and WRITE hand PLATE on to the plate file
  rs->dataSet.plate.borderLines = 3;
  run("WRITE PLATE\nA:CMD\n");
  ASSERT_TRUE(exists("CMD.WND"));
  // Changing 3 to 8 between the two commands shows that the 3 found afterwards came from the file.
  rs->dataSet.plate.borderLines = 8;
  run("READ PLATE\nA:CMD\n");
  EXPECT_EQ(rs->dataSet.plate.borderLines, 3);
}

TEST_F(PlateCommand, OtherOperationBeeps) {
  rs->cmdWord.assign("XPLATE");
  plateCommand(*rs);
  EXPECT_EQ(mem->beeps(), 1);
}

}  // namespace
}  // namespace veldo::test
