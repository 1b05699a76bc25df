// The command streams of the plotters and plot files, byte for byte, for one small known
// plot: a move to (1, 2), draws to (3, 2), (3, 4) and (1, 4), a text at (1, 1) at 0 degrees
// and one at (2, 1) at 90 degrees, 0.2 inch high. The expected bytes are written out from
// the devices' formats by hand.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "PlotterBench.h"

namespace veldo {
namespace {

using test::PlotterBench;

// Puts a newline after each string, the last one included, so an empty string in the list stands
// for an empty line; the AutoCAD tests end a LINE that way.
std::string lines(std::initializer_list<std::string_view> ls) {
  std::string s;
  for (auto l : ls) (s += l) += '\n';
  return s;
}

TEST(PlotStreams, Calcomp) {
  PlotterBench b(1);
  b.smallPlot();
  // Heights: H = 0.2 x 254 = 50.8 -> 51, W = 0.2 x 224.44 = 44.9 -> 45.
  EXPECT_EQ(b.bytes, lines({" \x01PF1", " H  254/  508K", " I  762/  508K", " I  762/ 1016K",
                            " I  254/ 1016K", " H  254/  254K", " Z   51,    0,   45", " BAB",
                            " H  508/  254K", " Z   51,   90,   45", " Bf(x)", " F0\x03\r"}));
}

// At 0.02 inch the width is 0.02 x 224.44 = 4.49, cut to 4. No Z or B line follows then; the pen
// goes to the start of the text, draws to the same point and moves there again.
TEST(PlotStreams, CalcompTextTooSmallIsADot) {
  PlotterBench b(1);
  PLOTXY(b.dc, 0, 1, pen::Begin);
  b.text(1, 1, 0.02f, "AB", 0);  // W = 4.5 -> 4: a dot
  PLOTXY(b.dc, 0, 0, pen::End);
  EXPECT_EQ(b.bytes,
            lines({" \x01PF1", " H  254/  254K", " I  254/  254K", " H  254/  254K", " F0\x03\r"}));
}

// One inch is 1021 units, so (3, 4) gives 3063, 4084. SI takes width before height, in
// centimetres, and DI takes the run and rise of the angle on a scale of 127. The byte 3 after the
// characters ends the label.
TEST(PlotStreams, HpglSmallPlotterDumpFile) {
  PlotterBench b(2);
  b.smallPlot();
  // Texts: height 0.508 cm, width 0.57 x 0.508 = 0.290 cm.
  EXPECT_EQ(b.bytes,
            "IN;IP;SC;LT;SP1;PA,PU,  1021,  2042;PA,PD,  3063,  2042;PA,PD,  3063,  4084;"
            "PA,PD,  1021,  4084;\n"
            "PA,PU,  1021,  1021;SI 0.29, 0.51;DI 127,   0;\n"
            "LBAB\x03PA,PU,  2042,  1021;SI 0.29, 0.51;DI   0, 127;\n"
            "LBf(x)\x03LT;PU;SP0;AF;\n");
  EXPECT_EQ(b.extensions, (std::vector<std::string>{"DMP"}));
}

TEST(PlotStreams, HpglLargePlotterDumpFileAsksThePaperSize) {
  PlotterBench b(7);
  // The answer is queued before the plot begins, so that it is waiting when the paper size is
  // asked for.
  b.keys->type("17,11\n");
  PLOTXY(b.dc, 0, 1, pen::Begin);
  // The origin lies at P1 here, not at zero: x = 1021 - 8678.5 = -7657.5 and y = 2042 - 5615.5 =
  // -3573.5, both cut toward zero in the expected bytes.
  PLOTXY(b.dc, 1, 2, pen::Move);
  PLOTXY(b.dc, 0, 0, pen::End);
  // P1 = (-17 x 1021 / 2, -11 x 1021 / 2) = (-8678.5, -5615.5), truncated.
  EXPECT_EQ(b.bytes, "\x1b.Y;SP1;\x1b.YSP1;PA,PU, -7657, -3573;LT;PU;SP0;AF;\n");
  // The 25 rows of 80 columns are joined into one string, so the check does not depend on the row
  // where the origin is shown.
  std::string screen;
  for (int r = 0; r < 25; ++r) screen += b.console.readText(r, 0, 80);
  EXPECT_NE(screen.find("ORIGIN:   -8678   -5615"), std::string::npos);
}

// The plotter counts 1000 units to the inch. The typed "eh" reaches the header in capitals, U and
// D carry the pen state, and each text follows a U move to its start. X and Y in the S command are
// run and rise.
TEST(PlotStreams, HoustonInstruments) {
  PlotterBench b(5);
  b.keys->type("eh\n");
  b.smallPlot();
  // S = 0.2 / 0.007 = 28.6 -> 29.
  EXPECT_EQ(b.bytes,
            lines({";:A P1 EH H  EC1 ", " U  1000, 2000 ", " D  3000, 2000 ", " D  3000, 4000 ",
                   " D  1000, 4000 ", " U  1000, 1000 ", "S(S 29,NI,G0,X  127,Y    0)AB_ ",
                   " U  2000, 1000 ", "S(S 29,NI,G0,X    0,Y  127)f(x)_ ", " P0 X @"}));
}

// For (1, 2) the line holds y = 2 and 11 - 1 = 10, then the pen code 3 for a move, 2 for a draw or
// 4 for a text. The quarter turn also takes 90 from the text angles: 0 becomes -90 and 90 becomes
// 0.
TEST(PlotStreams, PlotCallVersion1) {
  PlotterBench b(3);
  b.smallPlot();
  // y, then 11 - x, on the page turned by a quarter turn; text width 0.88888 x 0.2.
  EXPECT_EQ(b.bytes, lines({" 2.000,10.000, 3", " 2.000, 8.000, 2", " 4.000, 8.000, 2",
                            " 4.000,10.000, 2", " 1.000,10.000, 4, 0.178, -90.0,\"AB\"",
                            " 1.000, 9.000, 4, 0.178,   0.0,\"f(x)\""}));
  EXPECT_EQ(b.extensions, (std::vector<std::string>{"PLT"}));
}

// Gives the four bytes of a single, lowest first. Shifting the bit pattern instead of copying
// memory keeps the result the same on hosts of either byte order: 1.0 is 0x3F800000 and gives 00
// 00 80 3F.
std::string real(float v) {
  const auto u = std::bit_cast<std::uint32_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
          static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
}

TEST(PlotStreams, PlotCallVersion2Binary) {
  PlotterBench b(4);
  b.smallPlot();
  // Seven bytes and 249 zeros make a header of 256 bytes, after which the records follow without
  // separators.
  std::string expected = "102758\x1a";
  expected.append(249, '\0');
  // 1.0, 2.0, 3.0, 4.0 as IEEE singles, least significant byte first.
  const std::string one("\0\0\x80\x3f", 4), two("\0\0\0\x40", 4), three("\0\0\x40\x40", 4),
      four("\0\0\x80\x40", 4), zero("\0\0\0\0", 4);
  // A record starts with its code byte, 2 for a move and 1 for a draw, followed by x and y. The
  // constants above need their explicit length of 4, because a string built from the bare literal
  // would end at the first zero byte.
  expected += "\x02" + one + two;
  expected += "\x01" + three + two;
  expected += "\x01" + three + four;
  expected += "\x01" + one + four;
  // A text record is code 4, x, y, width, angle, a length byte and the characters. The length
  // stands in a literal of its own: in "\x02AB" the letters A and B would be read as further hex
  // digits. The product is formed in float because its exact bits are compared.
  expected += "\x04" + one + one + real(0.88888f * 0.2f) + zero +
              "\x02"
              "AB";
  expected += "\x04" + two + one + real(0.88888f * 0.2f) + real(90.0f) +
              "\x04"
              "f(x)";
  EXPECT_EQ(b.bytes, expected);
  EXPECT_EQ(b.extensions, (std::vector<std::string>{"BNY"}));
}

// The empty line ends the LINE command before the first TEXT. A TEXT line carries position,
// height, angle and characters in one go, so no empty line follows it.
TEST(PlotStreams, AutoCadScript) {
  PlotterBench b(6);
  b.smallPlot();
  EXPECT_EQ(b.bytes, lines({"LINE", "1.000,2.000", "3.000,2.000", "3.000,4.000", "1.000,4.000", "",
                            "TEXT 1.000,1.000 0.200 0.0 AB", "TEXT 2.000,1.000 0.200 90.0 f(x)"}));
}

TEST(PlotStreams, AutoCadScriptFourLinesThenAnEmptyLineAtTheNextMove) {
  PlotterBench b(6);
  PLOTXY(b.dc, 0, 1, pen::Begin);
  PLOTXY(b.dc, 1, 1, pen::Move);
  PLOTXY(b.dc, 2, 1, pen::Draw);
  PLOTXY(b.dc, 2, 2, pen::Draw);
  // Checked in the middle of the plot: the empty line is not there yet, as a further draw could
  // still extend the line.
  EXPECT_EQ(b.bytes, lines({"LINE", "1.000,1.000", "2.000,1.000", "2.000,2.000"}));
  PLOTXY(b.dc, 5, 5, pen::Move);
  // The move to (5, 5) is followed by no draw, so neither a LINE nor its point is expected, and
  // the end of the plot adds no second empty line.
  PLOTXY(b.dc, 0, 0, pen::End);
  EXPECT_EQ(b.bytes, lines({"LINE", "1.000,1.000", "2.000,1.000", "2.000,2.000", ""}));
}

// Two 16-bit integers, least significant byte first.
std::string record(int a, int b) {
  std::string s;
  for (int v : {a, b}) {
    // The value must fit in 16 signed bits. Going on to the unsigned type makes the shift below
    // bring in zeros: -32767 is 0x8001 and gives the bytes 01 80.
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    s += static_cast<char>(u & 0xFF);
    s += static_cast<char>(u >> 8);
  }
  return s;
}

std::string neutralHeader(int minX, int maxX, int minY, int maxY) {
  // Five records, 20 bytes, come before the first point. The last two hold the extent of the plot
  // in file units, x before y, with the minimum first in each.
  return record(-32767, 32767) + record(3, 0) + record(0, 1) + record(minX, maxX) +
         record(minY, maxY);
}

TEST(PlotStreams, NeutralFileOfOneLine) {
  PlotterBench b(9);
  PLOTXY(b.dc, 0, 1, pen::Begin);
  PLOTXY(b.dc, 0, 0, pen::Move);
  PLOTXY(b.dc, 1, 1, pen::Draw);
  PLOTXY(b.dc, 0, 0, pen::End);
  // One inch is 508 file units. A pair starting with -32767 is a command, not a point: with 3 it
  // announces that the next point is a move, and with 999 it ends the file. Points without it are
  // draws.
  EXPECT_EQ(b.bytes, neutralHeader(0, 508, 0, 508) + record(-32767, 3) + record(0, 0) +
                         record(508, 508) + record(-32767, 999));
  EXPECT_EQ(b.extensions, (std::vector<std::string>{"GEO"}));
}

TEST(PlotStreams, NeutralFileTextsAreStrokesOfTheScreenFont) {
  PlotterBench b(9);
  b.smallPlot("-", "-");
  // "-" is M(0,3) D(4,3) E(6,0) on the grid; one unit = 0.2 / 7 inch = 14.51 file units.
  // At 0 degrees from (1, 1): (508, 508), (508, 552), (566, 552), (595, 508).
  // At 90 degrees from (2, 1): (1016, 508), (972, 508), (972, 566), (1016, 595).
  const std::string move = record(-32767, 3);
  // Moves that follow one another are kept: the start of the text, then the first point of the
  // stroke. At 90 degrees the grid's height runs toward smaller x, 1016 - 3 x 14.51 = 972.5,
  // expected as 972.
  EXPECT_EQ(b.bytes, neutralHeader(508, 1524, 508, 2032) + move + record(508, 1016) +
                         record(1524, 1016) + record(1524, 2032) + record(508, 2032) + move +
                         record(508, 508) + move + record(508, 552) + record(566, 552) + move +
                         record(595, 508) + move + record(1016, 508) + move + record(972, 508) +
                         record(972, 566) + move + record(1016, 595) + record(-32767, 999));
}

// The body of the plot uses the short names defined here. The font is set at its unit size, so the
// sc before a text gives its size in points.
const char* const kProlog =
    "%!PS-Adobe-1.0\n%%Title: Quenwold Plot\n%%Creator: Quenwold Ltd.\n"
    "%%DocumentFonts: Courier\n%%Pages: 1\n%%EndComments\n%\n"
    "% PostScript output file from Quenwold library plotting routines.\n%\n"
    "% Procedure definitions:\n /l {lineto} def\n /m {moveto} def\n /t {translate} def\n"
    " /r {rotate} def\n /s {show} def\n /sc {scale} def\n /stm {matrix currentmatrix} def\n"
    " /rtm {setmatrix} def\n% End procedures.\n% Set font for text.\n"
    " /Courier findfont setfont\n%%EndProlog\n%%Page: 1 1\n";

// The single stroke here paints the path gathered by the m and l lines, with the line width set
// just before it.
const char* const kTrailer =
    "% Termination code.\n 2 setlinewidth\n stroke\n showpage\n%%Trailer\n"
    "% End of PostScript file.\n";

// Coordinates are in points, 72 to the inch: (3, 4) becomes 216 288. The stm and rtm around a text
// keep its translation, rotation and scale from acting on what comes after it.
TEST(PlotStreams, PostScript) {
  PlotterBench b(10);
  b.smallPlot();
  // Texts: horizontal scale 103.2 x 0.2 = 20.64, vertical 120 x 0.2 = 24.
  EXPECT_EQ(b.bytes, std::string(kProlog) +
                         lines({"  72  144 m",
                                " 216  144 l",
                                " 216  288 l",
                                "  72  288 l",
                                "% Store ctm, draw a string, and restore the ctm.",
                                " stm",
                                "     72   72 t",
                                "     0.0000 r",
                                "    20.6400  24.0000 sc",
                                "   0 0 m",
                                "   (AB) s",
                                " rtm",
                                "% Store ctm, draw a string, and restore the ctm.",
                                " stm",
                                "    144   72 t",
                                "    90.0000 r",
                                "    20.6400  24.0000 sc",
                                "   0 0 m",
                                "   (f\\(x\\)) s",
                                " rtm"}) +
                         kTrailer);
  EXPECT_EQ(b.extensions, (std::vector<std::string>{"PS "}));
}

// The origin goes to the right edge, 8.5 x 72 = 612 points, before the turn, so plate x runs up
// the page and y runs left across it. Without the shift the turned plot would fall left of the
// page.
TEST(PlotStreams, PostScriptRotatedOntoThePaperWidth) {
  PlotterBench b(10);
  b.plotters->streams.rotatePlot = true;
  b.plotters->streams.paperWidth = 8.5f;
  PLOTXY(b.dc, 0, 1, pen::Begin);
  PLOTXY(b.dc, 0, 0, pen::End);
  EXPECT_EQ(b.bytes, std::string(kProlog) +
                         lines({"% Rotate the plot by 90 degrees.", "  8.50 72 mul 0 t", " 90 r",
                                "% End rotate code."}) +
                         kTrailer);
}

TEST(PlotStreams, PostScriptStringsEscapeBackslashesAndAreCutBetweenEscapes) {
  EXPECT_EQ(postScriptString("f(x)"), "f\\(x\\)");
  EXPECT_EQ(postScriptString("C:\\DATA"), "C:\\\\DATA");
  // The limit is 128 characters after escaping. The 127 letters leave room for one, while the
  // escaped parenthesis needs two, so the cut comes before it and the b behind it is dropped too.
  const std::string longText = std::string(127, 'a') + "(b";
  EXPECT_EQ(postScriptString(longText), std::string(127, 'a'));  // "\(" would not fit
  EXPECT_EQ(postScriptString(std::string(200, 'z')), std::string(128, 'z'));
}

TEST(PlotStreams, RunAndRise) {
  struct Case {
    float angle;
    int run, rise;
  } cases[] = {{0, 127, 0}, {90, 0, 127}, {450, 0, 127}, {180, -127, 0}, {45, 89, 89}};
  for (const auto& c : cases) {
    // No case expects -1, so a value that RUNRIS leaves unset fails the test. The results are cut,
    // not rounded: 127 x cos 45 = 89.8 gives 89, and 450 degrees counts as 90.
    int run = -1, rise = -1;
    RUNRIS(c.angle, run, rise);
    EXPECT_EQ(run, c.run) << c.angle;
    EXPECT_EQ(rise, c.rise) << c.angle;
  }
}

// The two coordinates are limited separately: x = 20 x 254 = 5080 becomes 3380 and y = -254
// becomes 0. The point is not where the line itself would cross the limit.
TEST(PlotStreams, PointsBeyondTheClipLimitsAreDrawnAtTheLimit) {
  PlotterBench b(1);
  PLOTXY(b.dc, 0, 1, pen::Begin);
  PLOTXY(b.dc, 20, -1, pen::Draw);  // Calcomp: 3380 x 2841 units
  PLOTXY(b.dc, 0, 0, pen::End);
  EXPECT_EQ(b.bytes, lines({" \x01PF1", " I 3380/    0K", " F0\x03\r"}));
}

// Codes 13 and 12 count as 3 and 2. The refused 5 leaves no bytes in the stream, and the plot
// still ends with its normal trailer.
TEST(PlotStreams, PostScriptPenCodesAboveNineCountModuloTenOthersAreRefused) {
  PlotterBench b(10);
  b.keys->type(" ");  // closes the message
  PLOTXY(b.dc, 0, 1, pen::Begin);
  PLOTXY(b.dc, 1, 1, 13);  // a move
  PLOTXY(b.dc, 2, 1, 12);  // a draw
  PLOTXY(b.dc, 2, 2, 5);   // refused
  PLOTXY(b.dc, 0, 0, pen::End);
  EXPECT_EQ(b.bytes, std::string(kProlog) + lines({"  72   72 m", " 144   72 l"}) + kTrailer);
  EXPECT_NE(b.keys->transcript.find("ILLEGAL PEN ARGUMENT 5"), std::string::npos);
}

TEST(PlotStreams, AFailedWriteIsReportedOnceAndTheRestOfThePlotIsDropped) {
  PlotterBench b(10);
  // The plot's unit9 takes ownership when the file is opened, so the object is gone once the plot
  // closes it. The hook must be replaced before another plot, or it would hand over a dead
  // pointer.
  auto* failing = new StringPrintOutput;
  failing->failAfterBytes(700);  // within the prolog's end
  b.plotters->streams.openPlotFile = [failing](DeviceContext&, PlotterStreams& st, bool&,
                                               std::string_view) { st.unit9.reset(failing); };
  b.keys->type(" ");
  b.smallPlot();
  // Equal first and last positions mean one message at most. They are equal too when the text is
  // missing, which is why the next check is needed.
  EXPECT_EQ(b.keys->transcript.find("ERROR WRITING THE \".PS\" FILE"),
            b.keys->transcript.rfind("ERROR WRITING THE \".PS\" FILE"));
  EXPECT_NE(b.keys->transcript.find("ERROR WRITING THE \".PS\" FILE"), std::string::npos);
  EXPECT_TRUE(b.plotters->streams.plotFileError);
  EXPECT_EQ(b.plotters->streams.unit9, nullptr);  // closed at the end all the same
  // The next plot begins afresh.
  b.plotters->streams.openPlotFile = [&b](DeviceContext&, PlotterStreams& st, bool&,
                                          std::string_view) {
    // The failing output kept its bytes to itself, so b.bytes is still empty here and the trailer
    // found below can come from the second plot alone.
    st.unit9 = std::make_unique<test::CaughtOutput>(b.bytes);
  };
  b.smallPlot();
  EXPECT_FALSE(b.plotters->streams.plotFileError);
  EXPECT_NE(b.bytes.find("% End of PostScript file."), std::string::npos);
}

}  // namespace
}  // namespace veldo
