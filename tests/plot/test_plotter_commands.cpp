// PLOT, PLOT PLATE, PLOTTER IS and SET PLOTTER typed at the command line: the plotter menu,
// the plot file dialog, the serial plotter's port or dump file, PLOTTHEM.BAT, and the
// failures that end a plot cleanly.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "PlotterCommandFixture.h"
#include "console/FileService.h"
#include "device/Plotters.h"
#include "forms/DefaultsFile.h"

namespace veldo {
namespace {

using test::PlotterCommandTest;

Plotters& plotters(RunState& rs) { return static_cast<Plotters&>(*rs.pen.plotter); }

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(PlotterCommandTest, PlotterIsShowsTheMenuAndKeepsTheChoiceInTheDefaultsFile) {
  run("PLOTTER IS\nAN");  // PostScript, not rotated
  EXPECT_TRUE(shown("CURRENT SUPPORTED PLOTTERS ARE AS FOLLOWS:"));
  EXPECT_TRUE(shown("9 - GEOSOFT Neutral plot file"));
  EXPECT_TRUE(shown("<esc> - Null Device - Abort Plot"));
  EXPECT_TRUE(shown("Rotate before before plotting?"));
  EXPECT_EQ(plotters(*rs).selected, 10);
  EXPECT_FALSE(plotters(*rs).streams.rotatePlot);
  Defaults stored;
  ASSERT_TRUE(GTIXDF(*con, stored, DefaultsIO::Read));
  EXPECT_EQ(stored.plotterType, 10);
}

TEST_F(PlotterCommandTest, SetPlotterIsTheSameDialog) {
  run("SET PLOTTER\n3");
  EXPECT_TRUE(shown("CURRENT SUPPORTED PLOTTERS ARE AS FOLLOWS:"));
  EXPECT_EQ(plotters(*rs).selected, 3);
}

TEST_F(PlotterCommandTest, PostScriptRotationAsksThePaperWidth) {
  mem->type("PLOTTER IS\nAY");
  mem->type("11\n");  // the inch field, then End in the centimetre field
  mem->press(key::End);
  run("");
  EXPECT_TRUE(shown("Paper width required for rotation:"));
  EXPECT_TRUE(shown("Width is          inches or          cm"));
  EXPECT_TRUE(plotters(*rs).streams.rotatePlot);
  EXPECT_FLOAT_EQ(plotters(*rs).streams.paperWidth, 11.0f);
}

TEST_F(PlotterCommandTest, PlotPlateToAPostScriptFile) {
  plotPlate();
  run("AN"
      "PLATE\n");  // the menu on the first plot, then the file name
  EXPECT_TRUE(shown(" ENTER NAME OF PLOT FILE (name.PS ):"));
  const std::string ps = file("PLATE.PS");
  EXPECT_EQ(ps.rfind("%!PS-Adobe-1.0\n%%Title: Quenwold Plot\n", 0), 0u);
  EXPECT_TRUE(endsWith(ps, " showpage\n%%Trailer\n% End of PostScript file.\n"));
  EXPECT_NE(ps.find("   (Time \\(min\\)) s\n"), std::string::npos);  // an axis title
  EXPECT_FALSE(rs->dataSet.plate.plateEdited);
  EXPECT_FALSE(con->graphicsMode());  // the screen took no part
  // The selection lasts: the next plot asks only for the file.
  run("PLOT\nSECOND\n");
  EXPECT_TRUE(exists("SECOND.PS"));
}

TEST_F(PlotterCommandTest, BlankFileNameRepeatsTheQuestion) {
  run("PLOTTER IS\n6PLOT\n\n X\n");
  EXPECT_TRUE(shown("FILE NAME CANNOT BE BLANK"));
  EXPECT_TRUE(exists("X.SCR")) << mem->transcript;
}

TEST_F(PlotterCommandTest, FileThatCannotBeOpenedGoesToNulOnEsc) {
  mem->type("PLOTTER IS\n6PLOT\nNODIR\\X\n");
  mem->press(key::Esc);
  run("");
  EXPECT_TRUE(shown(" CANNOT OPEN FILE."));
  EXPECT_TRUE(shown(" PLEASE WAIT WHILE PLOT IS WRITTEN TO \"NUL\"."));
  EXPECT_FALSE(exists("NUL"));
  EXPECT_FALSE(exists("NODIR"));
  run("PLOT\nGOOD\n");  // the program goes on, and so does the selection
  EXPECT_TRUE(exists("GOOD.SCR"));
}

TEST_F(PlotterCommandTest, AnotherKeyAfterAFailedOpenAsksAgain) {
  run("PLOTTER IS\n6PLOT\nNODIR\\X\n AGAIN\n");
  EXPECT_TRUE(exists("AGAIN.SCR"));
}

TEST_F(PlotterCommandTest, EscInTheMenuPlotsToNoDevice) {
  mem->type("PLOT\n");
  mem->press(key::Esc);
  run("");
  EXPECT_FALSE(shown("ENTER NAME OF PLOT FILE"));
  EXPECT_EQ(rs->pen.activePlotter, 0);  // forgotten after the plot
  run("PLOT\n6Y\n");                    // the next plot asks again
  EXPECT_TRUE(exists("Y.SCR"));
}

TEST_F(PlotterCommandTest, SerialPlotterWithoutAPortWritesTheDumpFile) {
  // The port advice, then the port window: PLOT becomes the dump file PLOT.DMP.
  mem->type("PLOTTER IS\n2 ");
  mem->type("PLOT            \n");
  run("PLOT\nPLOT\n");
  EXPECT_TRUE(shown("EDIT PORT NAME FOR PLOTTER"));
  EXPECT_EQ(plotters(*rs).portName.trimmed(), "P:PLOT.DMP");  // on the default drive
  EXPECT_EQ(plotters(*rs).plotterPort, 99);
  EXPECT_TRUE(shown(" LAST PLOT FILE WRITTEN WAS P:PLOT.DMP"));
  const std::string dump = file("PLOT.DMP");
  EXPECT_EQ(dump.rfind("IN;IP;SC;LT;SP1;", 0), 0u);
  EXPECT_TRUE(endsWith(dump, "LT;PU;SP0;AF;\n"));
  Defaults stored;
  ASSERT_TRUE(GTIXDF(*con, stored, DefaultsIO::Read));
  EXPECT_EQ(stored.plotterType, 2);
  EXPECT_EQ(stored.rasterParams[0], 'P' | (':' << 8));  // the port name's first characters
}

TEST_F(PlotterCommandTest, ARememberedSerialPlotterIsUsedWithoutAsking) {
  rs->defaults.defaultsLoaded = true;
  rs->defaults.plotterType = 2;
  rs->defaults.rasterParams = {'P' | ('L' << 8), 'O' | ('T' << 8), ' ' | (' ' << 8), 0x2020,
                               0x2020};
  run("PLOT\nP:PLOT\n");
  EXPECT_FALSE(shown("CURRENT SUPPORTED PLOTTERS"));
  EXPECT_FALSE(shown("EDIT PORT NAME FOR PLOTTER"));
  EXPECT_EQ(file("PLOT.DMP").rfind("IN;IP;SC;LT;SP1;", 0), 0u);
}

TEST_F(PlotterCommandTest, PlotCallFilesAreListedInPlotthemBat) {
  run("PLOTTER IS\n3PLOT\nONE\n ");  // the box about PLOTTHEM
  EXPECT_TRUE(shown("Use MS/DOS Command \"PLOTTHEM\""));
  EXPECT_EQ(file("PLOTTHEM.BAT"), "PC P:ONE.PLT        X.OPT\nPLOT X.OPT\nDEL X.OPT\n");
  run("PLOT\nTWO\n");
  EXPECT_EQ(file("PLOTTHEM.BAT"),
            "PC P:ONE.PLT        X.OPT\nPLOT X.OPT\nDEL X.OPT\n"
            "PC P:TWO.PLT        X.OPT\nPLOT X.OPT\nDEL X.OPT\n");
  EXPECT_NE(file("ONE.PLT").find(", 3\n"), std::string::npos);
}

TEST_F(PlotterCommandTest, AnExistingPlotthemBatIsReplacedOrAppendedTo) {
  { std::ofstream(drive / "PLOTTHEM.BAT") << "OLD\n"; }
  run("PLOTTER IS\n4PLOT\nB\nA ");
  EXPECT_TRUE(shown("FILE PLOTTHEM.BAT ALREADY EXISTS."));
  EXPECT_EQ(file("PLOTTHEM.BAT"), "OLD\nPLOT P:B.PLT         /B\nDEL P:B.OPT\n");
  const std::string binary = file("B.PLT");
  EXPECT_EQ(binary.substr(0, 7), "102758\x1a");
}

TEST_F(PlotterCommandTest, AFileThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  run("PLOTTER IS\nAN");
  {
    test::ScopedFailingWrites full;  // the disk is full
    run("PLOT\nFULL\n ");
  }
  EXPECT_TRUE(shown("ERROR CLOSING THE \".PS\" FILE"));
  EXPECT_FALSE(exists("FULL.PS"));
  run("PLOT\nFINE\n");
  EXPECT_TRUE(exists("FINE.PS"));
}

TEST_F(PlotterCommandTest, CtrlKEndsThePlotCleanlyAndTheProgramGoesOn) {
  mem->type("PLOTTER IS\nANPLOT\nHALF\n");
  mem->press(key::ctrl('K'));  // pressed while the plot is drawn
  run("PLOT\nWHOLE\n");
  const std::string half = file("HALF.PS"), whole = file("WHOLE.PS");
  EXPECT_TRUE(endsWith(half, "% End of PostScript file.\n"));  // the plot was ended
  EXPECT_LT(half.size(), whole.size());
  EXPECT_TRUE(endsWith(whole, "% End of PostScript file.\n"));
}

TEST_F(PlotterCommandTest, LeavingTheProgramInTheMiddleOfAPlotEndsThePlotFile) {
  // The Draftmaster's dump file asks for the paper size once the file is begun; the user
  // leaves the program there with Ctrl-C and Y.
  mem->type("PLOTTER IS\n7 ");
  mem->type("DRAFT           \n");
  mem->type("PLOT\nDRAFT\n");
  mem->press(key::ctrl('C'));
  mem->type("Y");
  const ProgramStop stop = runLoop();
  EXPECT_EQ(stop.stopText, "CONTROL-C EXIT");
  EXPECT_TRUE(shown("PLEASE ENTER PAPER SIZE"));
  rs.reset();  // the end of the run
  const std::string dump = file("DRAFT.DMP");
  EXPECT_NE(dump.find(".Y;SP1;"), std::string::npos);
  EXPECT_TRUE(endsWith(dump, "LT;PU;SP0;AF;\n")) << dump;
}

TEST_F(PlotterCommandTest, ThePrinterFileQuestionNamesTheLastFileOnlyOnceThereIsOne) {
  run("PLOTTER IS\n81N4PLOT\nDOT\n ");  // low density, narrow paper, into a file
  EXPECT_TRUE(exists("DOT.PRN"));
  EXPECT_FALSE(shown("LAST PLOT FILE WRITTEN WAS"));
  run("PLOT\nDOT2\n ");
  EXPECT_TRUE(shown(" LAST PLOT FILE WRITTEN WAS P:DOT.PRN"));
  EXPECT_TRUE(exists("DOT2.PRN"));
}

TEST_F(PlotterCommandTest, OtherWordsAfterPlotAreRefused) {
  run("PLOT XYZ\n");
  EXPECT_TRUE(shown("XYZ"));
  EXPECT_TRUE(shown("IS INVALID"));
}

}  // namespace
}  // namespace veldo
