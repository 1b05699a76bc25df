/*
 * Compares the text that the report sections print with expected lines, column by column. Most
 * tests build a ReportHarness, change its data set and flags, let printed open a print listing and
 * run one section, and give the resulting lines to expectLines. The section sees h.ds and h.flags
 * through h.ctx, so they have to be set before it runs. Tests of page breaks and of the screen
 * open the listing themselves, since they need the page headings, the end of the listing or queued
 * keys. FMTFN is checked on its own because its number forms shape the table columns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ReportHarness.h"
#include "report/Sections.h"

namespace veldo::test {
namespace {

using Lines = std::vector<std::string>;

void expectLines(const Lines& got, const Lines& want) {
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string g = i < got.size() ? got[i] : "<missing>";
    const std::string w = i < want.size() ? want[i] : "<none>";
    EXPECT_EQ(g, w) << "line " << i + 1;
  }
}

// The lines a section writes on page 1 of a print listing (after the heading block).
template <typename Section>
Lines printed(ReportHarness& h, Section section) {
  // The listing is not ended with SOPTRM, so no filler lines or closing form feed follow the
  // section's own lines. A section of more than 48 lines would bring a page break into the result,
  // because body removes only the first heading block.
  h.openPrint();
  section(h.ctx);
  return h.body();
}

// The other INFOUT tests copy this list and replace lines by index: 5 holds the rate, 8 the water
// table, 9 the pumping well and 13 the observation well. A line added or removed here shifts those
// indexes. The 15 lines also enter the page count of the full report test.
const Lines kDefaultInfout = {
    "  ",
    "                             DATA SET: DEFAULT",
    "  ",
    "           CLIENT: Pixley, California                   DATE: 13-MAR-63",
    "         LOCATION: 23S/25E-17Q2                     WELL NO.: 00001",
    "           COUNTY: Tulare-Wasco Area               FLOW RATE:   750.00 gal/min",
    "          PROJECT: Well Pumping Test Data         WELL DEPTH:   600.00 feet",
    "          AQUIFER: Tulare Formation                THICKNESS:  1300.00 feet",
    "      WATER TABLE:    10.00 feet",
    "      PUMPING WELL No:               RADIUS FROM PUMPED WELL:  1400.00 feet",
    "                     RADIUS OF WELL CASING:      6.000 in",
    "                The following depths are from top of Aquifer:",
    "      PUMPING WELL: SCREENED FROM    43.00 TO   183.00 feet",
    "  OBSERVATION WELL: SCREENED FROM   115.00 TO   214.00 feet",
    "  ",
};

TEST(Infout, BuiltInDataSet) {
  ReportHarness h;
  expectLines(printed(h, INFOUT), kDefaultInfout);
}

TEST(Infout, FlowingWellWithFittingError) {
  ReportHarness h;
  h.ds.testCode.assign("FCFN");
  // The number is set to show that it is left out: for this test code the whole pumping-well line
  // gives way to the radius of the flowing well.
  h.ds.pumpWellNo.assign("PW-07");
  h.flags.modelComputed = true;
  h.ds.fitErrorPercent = 12.3456f;
  Lines want = kDefaultInfout;
  // The value is the 1400 of the default line, now with three decimals and labelled in inches; it
  // is not converted.
  want[9] = "                    RADIUS OF FLOWING WELL:   1400.000 in";
  want[13] = "  ";  // no observation-well line
  // The fitting error adds an empty line and its own line behind the usual 15, and only because
  // modelComputed is set. 12.3456 is rounded to three decimals.
  want.push_back("  ");
  want.push_back("                         FITTING ERROR:     12.346 PERCENT");
  expectLines(printed(h, INFOUT), want);
}

TEST(Infout, ConstantDrawdownPiezometerRecovery) {
  ReportHarness h;
  // This code changes four lines at once: the rate becomes a drawdown in feet, the duration of
  // pumping joins the water table line, the well number appears, and the observation screen
  // becomes a single piezometer depth. That depth is 115, the upper end of the default screen.
  h.ds.testCode.assign("DUPR");
  h.ds.pumpWellNo.assign("PW-07");
  Lines want = kDefaultInfout;
  want[5] = "           COUNTY: Tulare-Wasco Area                DRAWDOWN:   750.00 feet";
  want[8] = "      WATER TABLE:    10.00 feet         DURATION OF PUMPING:  1440.00 min";
  want[9] = "      PUMPING WELL No: PW-07         RADIUS FROM PUMPED WELL:  1400.00 feet";
  want[13] = "                PIEZOMETER DEPTH:   115.00 feet";
  expectLines(printed(h, INFOUT), want);
}

TEST(Infout, SlugTestAndNoDurationUnlessRecovery) {
  ReportHarness h;
  h.ds.testCode.assign("SCON");
  h.ds.pumpDuration = 999;  // stored, but not a recovery test
  Lines want = kDefaultInfout;
  want[5] = "           COUNTY: Tulare-Wasco Area               SLUG HEAD:   750.00 feet";
  expectLines(printed(h, INFOUT), want);
}

TEST(Infout, CleansControlCharactersAndPrintsMarksInTextsAsTyped) {
  ReportHarness h;
  // The tab has to become a blank and \x01 must leave no trace after trimming, as either character
  // would upset the columns. The marks # and $ in the county are ordinary text and must come out
  // unchanged.
  h.ds.client.assign("Acme\tWater\x01");
  h.ds.county.assign("Lot #4 / $5");
  const Lines got = printed(h, INFOUT);
  // INFOUT changes the data set itself, not just the printed line, so a caller that needs the raw
  // text has to keep its own copy.
  EXPECT_EQ(h.ds.client.trimmed(), "Acme Water");  // cleaned in place
  EXPECT_EQ(got[3], "           CLIENT: Acme Water                           DATE: 13-MAR-63");
  EXPECT_EQ(got[5],
            "           COUNTY: Lot #4 / $5                     FLOW RATE:   750.00 gal/min");
}

// Under the line of values stands a line of marks, FREE or FIXED, each ending in the same column
// whichever word it is. Two empty lines close the section, which makes 9 lines; the full report
// test counts on that.
const Lines kDefaultModout = {
    "  ",
    "                Hantush, 1960: Confined Leaky Aquifer",
    "  ",
    "                                 MODEL PARAMETERS:",
    "  ",
    "        STORAGE COEF:  3.900E-05 TRANSM:  2170.000 sqft/day  BETA:   2.50000",
    "                         FREE               FREE                        FREE",
    "  ",
    "  ",
};

TEST(Modout, BuiltInDataSet) {
  ReportHarness h;
  expectLines(printed(h, MODOUT), kDefaultModout);
  // MODOUT also records in the flags whether the model code was recognized; the test with XX99
  // expects the opposite.
  EXPECT_TRUE(h.flags.modelValid);
}

TEST(Modout, TheisEndsBeforeBetaWithTwoMarks) {
  ReportHarness h;
  h.ds.model.modelCode.assign("TH35");
  // With two parameters the line stops after the transmissivity and its unit. The flag at index 2
  // lies beyond nParams and must not produce a third mark.
  h.ds.model.nParams = 2;
  h.ds.model.paramFixed[0] = true;
  h.ds.model.paramFixed[2] = true;  // the third mark is not written with the line
  expectLines(printed(h, MODOUT), {
                                      "  ",
                                      "                Theis, 1935: Confined Aquifer",
                                      "  ",
                                      "                                 MODEL PARAMETERS:",
                                      "  ",
                                      "        STORAGE COEF:  3.900E-05 TRANSM:  2170.000 sqft/day",
                                      "                        FIXED               FREE",
                                      "  ",
                                      "  ",
                                  });
}

TEST(Modout, NeumanWithAnisotropySpecificYieldAndVolumePerLengthUnit) {
  ReportHarness h;
  h.ds.model.modelCode.assign("NU75");
  h.ds.model.nParams = 4;
  h.ds.model.param[0] = 1.5e-4f;
  h.ds.model.param[1] = 123.456f;
  // The printed order differs from the stored one. Index 2 is the specific yield and index 3 the
  // anisotropy, but the anisotropy is printed first. The FIXED flag at index 3 therefore belongs
  // under 0.40000, and the specific yield gets FREE.
  h.ds.model.param[2] = 0.215f;
  h.ds.model.param[3] = 0.4f;
  h.ds.model.paramFixed[1] = true;
  h.ds.model.paramFixed[3] = true;
  // The three codes build the unit gal/feet/hr. It follows the value without a blank between them,
  // as in 123.456gal/feet/hr, whereas sqft/day in the default output has one.
  h.ds.unitTransVolume = 4;  // gal per feet per hr
  h.ds.unitTransLength = 3;
  h.ds.unitTransTime = 3;
  expectLines(printed(h, MODOUT),
              {
                  "  ",
                  "                Neuman, 1975: Par. Pen. Unconfined Aquifer",
                  "  ",
                  "                                 MODEL PARAMETERS:",
                  "  ",
                  "        STORAGE COEF:  1.500E-04 TRANSM:   123.456gal/feet/hr",
                  "                         FREE              FIXED",
                  "              ANISOTROPY [SQRT(Kz/Kr)]:    0.40000",
                  "                                           FIXED",
                  "                   SPECIFIC YIELD:   2.150E-01",
                  "                                            FREE",
                  "  ",
                  "  ",
              });
}

TEST(Modout, HantushPartialPenetrationCutAt78Columns) {
  ReportHarness h;
  h.ds.model.modelCode.assign("HT64");
  h.ds.model.nParams = 4;
  h.ds.model.param[0] = 1e-3f;
  h.ds.model.param[1] = 99999.5f;
  // BETA would be 0.50000, as the default output gives it five decimals. The long unit moves it to
  // the right, and after 78 columns of text the last zero is cut off, leaving 0.5000. With the
  // blank that starts a printed line, the result is 79 characters long.
  h.ds.model.param[2] = 0.5f;
  h.ds.model.param[3] = 1.25f;
  h.ds.unitTransVolume = 1;  // cu m per feet per sec: the longest unit pushes BETA's value
  h.ds.unitTransLength = 3;
  h.ds.unitTransTime = 1;
  expectLines(printed(h, MODOUT),
              {
                  "  ",
                  "                Hantush, 1964: Par. Pen. Confined Leaky Aquifer",
                  "  ",
                  "                                 MODEL PARAMETERS:",
                  "  ",
                  "        STORAGE COEF:  1.000E-03 TRANSM: 99999.500cu m/feet/sec  BETA:   0.5000",
                  "                         FREE               FREE                        FREE",
                  "              ANISOTROPY [SQRT(Kz/Kr)]:    1.25000",
                  "                                            FREE",
                  "  ",
                  "  ",
              });
}

TEST(Modout, InvalidModelCode) {
  ReportHarness h;
  h.ds.model.modelCode.assign("XX99");
  const Lines got = printed(h, MODOUT);
  // For an unknown code the section prints a message in place of the model's name. Only this line
  // and the flag are checked, not what else is printed.
  EXPECT_EQ(got[1], " INVALID MODEL TYPE");
  EXPECT_FALSE(h.flags.modelValid);
}

TEST(Fmtfn, NumberForms) {
  // The number of decimals grows as the value gets smaller, while the decimal point of the fixed
  // forms stays in the seventh column: 123.4 uses 8 characters, 12.34 uses 9 and 0.500 uses 10.
  // Fixed forms are cut, not rounded, so 123.46 gives 123.4. Exponent forms are rounded, so
  // 1234567 gives 1.235E+06. 999999.0 leaves no blank in front. Zero gets one decimal.
  struct Case {
    float value;
    int n;
    std::string text;  // the first n characters
  } cases[] = {
      {123.46f, 8, "   123.4"},      {-123.4f, 8, "  -123.4"},
      {12.345f, 9, "    12.34"},     {-12.3f, 9, "   -12.30"},
      {0.0005f, 12, "   5.000E-04"}, {1234567.0f, 12, "   1.235E+06"},
      {0.0f, 8, "     0.0"},         {0.5f, 10, "     0.500"},
      {0.0123f, 11, "     0.0123"},  {0.00123f, 12, "     0.00123"},
      {999999.0f, 8, "999999.0"},    {-0.5f, 10, "    -0.500"},
      {1e20f, 12, "   1.000E+20"},
  };
  for (const Case& c : cases) {
    FixedText<15> text;
    // The return value is the number of characters in use. The comparison stops there, so nothing
    // is said about the rest of the 15-character field.
    const int n = FMTFN(text, c.value);
    EXPECT_EQ(n, c.n) << c.value;
    EXPECT_EQ(text.str().substr(0, static_cast<std::size_t>(n)), c.text) << c.value;
  }
}

// The 4 heading lines and 44 rows fill exactly the 48 lines of a print page. Times are cut, not
// rounded: 7.009 prints as 7.00, and 135.9 prints as 135.8 because the nearest float lies just
// below it. Rounding them would look better but would break these lines.
const Lines kDefaultDataPage1 = {
    "  ",
    "         No.       TIME            DRAWDOWN (feet)           DIFFERENCE",
    "                  (min)            DATA       SYNTHETIC       (percent)",
    "  ",
    "          1       6.37            0.00483",
    "          2       7.00            0.00652",
    "          3       7.71            0.00865",
    "          4       8.48            0.0113",
    "          5       9.33            0.0145",
    "          6      10.28            0.0185",
    "          7      11.31            0.0232",
    "          8      12.44            0.0287",
    "          9      13.69            0.0352",
    "         10      15.06            0.0428",
    "         11      16.58            0.0515",
    "         12      18.24            0.0614",
    "         13      20.07            0.0727",
    "         14      22.09            0.0855",
    "         15      24.30            0.0998",
    "         16      26.74            0.116",
    "         17      29.43            0.133",
    "         18      32.38            0.153",
    "         19      35.63            0.175",
    "         20      39.20            0.198",
    "         21      43.14            0.224",
    "         22      47.47            0.252",
    "         23      52.23            0.282",
    "         24      57.48            0.314",
    "         25      63.24            0.349",
    "         26      69.59            0.387",
    "         27      76.58            0.427",
    "         28      84.26            0.470",
    "         29      92.72            0.515",
    "         30     102.0             0.563",
    "         31     112.3             0.615",
    "         32     123.5             0.669",
    "         33     135.8             0.726",
    "         34     149.6             0.786",
    "         35     164.6             0.849",
    "         36     181.1             0.915",
    "         37     199.3             0.984",
    "         38     219.3             1.06",
    "         39     241.3             1.13",
    "         40     265.5             1.21",
    "         41     292.1             1.29",
    "         42     321.5             1.38",
    "         43     353.7             1.47",
    "         44     389.2             1.56",
};
// Row numbers go on from page 1 below the repeated heading. The 4 heading lines, 14 rows and the
// closing empty line make the 19 lines from which the fillers are worked out.
const Lines kDefaultDataPage2 = {
    "  ",
    "         No.       TIME            DRAWDOWN (feet)           DIFFERENCE",
    "                  (min)            DATA       SYNTHETIC       (percent)",
    "  ",
    "         45     428.2             1.65",
    "         46     471.2             1.75",
    "         47     518.5             1.85",
    "         48     570.5             1.96",
    "         49     627.9             2.06",
    "         50     690.9             2.17",
    "         51     760.2             2.29",
    "         52     836.5             2.41",
    "         53     920.5             2.53",
    "         54    1013.0             2.65",
    "         55    1115.0             2.77",
    "         56    1226.0             2.90",
    "         57    1350.0             3.04",
    "         58    1485.0             3.17",
    "  ",
};

TEST(Datout, BuiltInDataSetOverTwoPrintPagesRepeatsTheHeading) {
  ReportHarness h;
  h.openPrint();
  const DataTitles t = dataTableTitles(h.ds);
  // Titles come padded to a fixed width, 10 characters for the time heading and 22 for the data
  // title, so that the columns behind them do not move when the unit changes.
  EXPECT_EQ(t.timeHeading, "  (min)   ");
  EXPECT_EQ(t.dataTitle, "DRAWDOWN (feet)       ");
  DATOUT(h.ctx, t.timeTitle, t.timeHeading, t.dataTitle);
  SOPTRM(h.listing);
  Lines want = {"        --------------------     DEFAULT      -------------------- PAGE 1", "", "",
                ""};
  want.insert(want.end(), kDefaultDataPage1.begin(), kDefaultDataPage1.end());
  // A form feed is not followed by a line feed. Splitting at line feeds therefore leaves it at the
  // front of the next page's heading, and at the very end of the text it stands alone as the last
  // piece.
  want.insert(want.end(), {"", "", "",
                           "\f        --------------------     DEFAULT      -------------------- "
                           "PAGE 2",
                           "", "", ""});
  want.insert(want.end(), kDefaultDataPage2.begin(), kDefaultDataPage2.end());
  // SOPTRM: 19 lines on page 2, + 2 = 21, so 48 - 21 + 1 = 28 fillers.
  for (int i = 0; i < 28; ++i) want.push_back("  ");
  want.insert(want.end(), {"", "", "", "\f"});
  expectLines(h.printLines(), want);
  EXPECT_EQ(h.print->text.back(), '\f');
}

TEST(Datout, ModelColumnsAndDifferences) {
  ReportHarness h;
  h.flags.modelComputed = true;
  // Each row holds time, observed and computed value. The difference is (observed - computed) /
  // observed in percent: (123.46 - 120) / 123.46 gives 2.80. Two negative values give a positive
  // 90.03. Where the observed value is 0 there is nothing to divide by, and the column stays
  // empty.
  const float rows[][3] = {{0.5f, 123.46f, 120.0f}, {1.0f, -123.4f, -12.3f},
                           {2.0f, 12.345f, 0.0f},   {3.0f, 0.0005f, 1234567.0f},
                           {4.0f, 0.0f, 0.25f},     {5.0f, 0.0123f, 0.0119f},
                           {6.0f, 0.5f, 0.75f}};
  h.ds.nPoints = h.ds.nPointsTotal = 7;
  for (std::size_t i = 0; i < 7; ++i) {
    h.ds.obsTime[i] = rows[i][0];
    h.ds.obsDrawdown[i] = rows[i][1];
    h.ds.calcDrawdown[i] = rows[i][2];
  }
  h.openPrint();
  DATOUT(h.ctx, "   TIME   ", "  (min)   ", "DRAWDOWN (feet)       ");
  Lines got = h.body();
  // Removes the four heading lines, which other tests cover, so that only rows and the closing
  // empty line are compared.
  got.erase(got.begin(), got.begin() + 4);  // the heading lines
  expectLines(got, {
                       "          1       0.500         123.4         120.0            2.80",
                       "          2       1.00         -123.4         -12.30          90.03",
                       "          3       2.00           12.34          0.0          100.0",
                       "          4       3.00          5.000E-04     1.235E+06     -2.469E+11",
                       "          5       4.00            0.0           0.250",
                       "          6       5.00            0.0123        0.0119         3.25",
                       "          7       6.00            0.500         0.750        -50.00",
                       "  ",
                   });
}

TEST(Datout, NoPointsGivesTheHeadingAndOneEmptyLine) {
  ReportHarness h;
  // Only nPoints is set to 0 while nPointsTotal keeps its 58, so the table has to go by the number
  // of active points. Four heading lines and the closing line remain.
  h.ds.nPoints = 0;
  const Lines got = printed(
      h, [](ReportContext& c) { DATOUT(c, "   TIME   ", "  (min)   ", "DRAWDOWN (feet)       "); });
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[4], "  ");
}

TEST(Datout, ScreenPagesRepeatTheHeading) {
  ReportHarness h;
  h.console.clearScreen();
  SOPINT(h.listing, kListScreen, "DEFAULT");
  // One blank for each of the three page prompts. The keys are queued before DATOUT because it
  // does not return until the whole table has been shown.
  h.keys.type("   ");
  const DataTitles t = dataTableTitles(h.ds);
  DATOUT(h.ctx, t.timeTitle, t.timeHeading, t.dataTitle);
  // 58 rows: 4 + 18 on each of pages 1 to 3, 4 + 4 and the empty line on page 4.
  EXPECT_EQ(h.keys.keysRead, 3);
  std::size_t headings = 0;
  // Each heading contains DIFFERENCE once. The count is taken from the transcript, which keeps
  // what has already scrolled off the screen.
  for (std::size_t p = h.keys.transcript.find("DIFFERENCE"); p != std::string::npos;
       p = h.keys.transcript.find("DIFFERENCE", p + 1))
    ++headings;
  EXPECT_EQ(headings, 4u);
}

TEST(Datout, AllPointsTableListsMaskedPointsInTimeOrderAndLeavesTheDataSet) {
  ReportHarness h;
  h.ds.nPoints = h.ds.nPointsTotal = 4;
  // Two active points, then two masked ones behind them.
  const float t[] = {2.0f, 4.0f, 1.0f, 3.0f}, s[] = {0.2f, 0.4f, 0.1f, 0.3f};
  for (std::size_t i = 0; i < 4; ++i) {
    h.ds.obsTime[i] = t[i];
    h.ds.obsDrawdown[i] = s[i];
  }
  // Lowering nPoints to 2 while the total stays 4 is what masks the last two points. They are the
  // ones at times 1 and 3, so a correct list has to merge them between the active points at 2 and
  // 4.
  h.ds.nPoints = 2;
  const DataSet before = h.ds;
  const Lines got = printed(h, allPointsTable);
  ASSERT_EQ(got.size(), 4u + 4u + 1u);
  EXPECT_EQ(got[4], "          1       1.00            0.100");
  EXPECT_EQ(got[5], "          2       2.00            0.200");
  EXPECT_EQ(got[6], "          3       3.00            0.300");
  EXPECT_EQ(got[7], "          4       4.00            0.400");
  // The data set must come back with its own order and its own count of active points. If the
  // sorted order stayed behind, the first two places would hold times 1 and 2, and a masked point
  // would have become active.
  EXPECT_EQ(h.ds.nPoints, 2);
  EXPECT_EQ(h.ds.obsTime, before.obsTime);
}

TEST(Datout, TitlesByTestType) {
  ReportHarness h;
  // The test code decides what the data column is called, and the unit in brackets changes with
  // it. The blanks behind the text bring each title to 22 characters, the same width as the
  // drawdown title.
  h.ds.testCode.assign("DCON");
  EXPECT_EQ(dataTableTitles(h.ds).dataTitle, "FLOW RATE (gal/min)   ");
  h.ds.testCode.assign("SCON");
  EXPECT_EQ(dataTableTitles(h.ds).dataTitle, "HEAD (feet)           ");
  h.ds.unitTime = 4;
  EXPECT_EQ(dataTableTitles(h.ds).timeHeading, "  (day)   ");
}

TEST(Prbout, BoundsOfTheBuiltInModel) {
  ReportHarness h;
  // The columns are low, best and high. The best value comes from the model itself, here 3.9E-05,
  // 2170 and 2.5. The built-in model has three parameters, so the fourth entry of each array gets
  // no row.
  h.ds.paramLow = {1.2e-5f, 1500.0f, 1.1f, 0.0f};
  h.ds.paramHigh = {9.87e-5f, 2999.5f, 6.25f, 0.0f};
  h.ds.model.paramFixed[2] = true;  // fixed parameters are listed too
  expectLines(printed(h, PRBOUT), {
                                      "  ",
                                      "              PARAMETER BOUNDS FROM EQUIVALENCE ANALYSIS",
                                      "  ",
                                      "                          MINIMUM       BEST     MAXIMUM",
                                      "  ",
                                      "             STORAGE:    1.200E-05  3.900E-05  9.870E-05",
                                      "              TRANSM:     1500.000   2170.000   2999.500",
                                      "                BETA:        1.100      2.500      6.250",
                                  });
}

TEST(Prbout, NeumanLabelsSpecificYieldAndAnisotropy) {
  ReportHarness h;
  h.ds.model.modelCode.assign("NU75");
  h.ds.model.nParams = 4;
  const Lines got = printed(h, PRBOUT);
  // Five heading lines and one row for each of the four parameters. The specific yield at index 2
  // comes before the anisotropy at index 3, unlike in the model section.
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got[7].substr(0, 23), "          SPC. YIELD:  ");
  EXPECT_EQ(got[8].substr(0, 23), "            ANISOTR.:  ");
}

TEST(Eqmout, NotAnalyzed) {
  ReportHarness h;
  expectLines(printed(h, EQMOUT), {"  ", "        EQUIVALENCE NOT ANALYZED"});
}

TEST(Eqmout, LeakyModelWithAFixedParameterLeavesItsRowsOut) {
  ReportHarness h;
  h.flags.equivalenceValid = true;
  h.ds.model.paramFixed[1] = true;
  // Models are stored in pairs, two for each parameter in parameter order: 0 and 1 for the storage
  // coefficient, 2 and 3 for the transmissivity, 4 and 5 for BETA. A fixed parameter drops its
  // pair, and the nines would be easy to spot in the output. Each row takes the fit error with the
  // same index, so model 4 must be printed with 5.1.
  h.ds.eqModel[0] = {5.1e-5f, 2170.0f, 3.75f, 0.0f};
  h.ds.eqModel[1] = {2.2e-5f, 2170.0f, 1.25f, 0.0f};
  h.ds.eqModel[2] = {9.0f, 9.0f, 9.0f, 9.0f};  // rows of the fixed transmissivity
  h.ds.eqModel[3] = {9.0f, 9.0f, 9.0f, 9.0f};
  h.ds.eqModel[4] = {3.3e-5f, 2000.0f, 4.5f, 0.0f};
  h.ds.eqModel[5] = {4.4e-5f, 2300.0f, 1.5f, 0.0f};
  h.ds.eqModelError = {4.9f, 5.0f, 9.0f, 9.0f, 5.1f, 4.95f, 0.0f, 0.0f};
  const auto param = h.ds.model.param;
  expectLines(printed(h, EQMOUT), {
                                      "  ",
                                      "  ",
                                      "           EQUIVALENT MODELS:",
                                      "  ",
                                      "          STORAGE   TRANSMISSIVITY      BETA        FIT",
                                      "                      (sqft/day)                    (%)",
                                      "  ",
                                      "          5.100E-05     2170.000       3.75000     4.900",
                                      "  ",
                                      "          2.200E-05     2170.000       1.25000     5.000",
                                      "  ",
                                      "          3.300E-05     2000.000       4.50000     5.100",
                                      "  ",
                                      "          4.400E-05     2300.000       1.50000     4.950",
                                  });
  // Printing the equivalent models must leave the parameters of the current model as they were.
  EXPECT_EQ(h.ds.model.param, param);
}

TEST(Eqmout, NeumanHeadingWithAWideUnitCentred) {
  ReportHarness h;
  h.flags.equivalenceValid = true;
  h.ds.model.modelCode.assign("NU75");
  h.ds.model.nParams = 4;
  h.ds.unitTransVolume = 4;
  for (auto& m : h.ds.eqModel) m = {1e-4f, 550.0f, 0.21f, 0.6f};
  h.ds.eqModelError.fill(3.25f);
  const Lines got = printed(h, EQMOUT);
  const Lines want = {
      "  ",
      "  ",
      "           EQUIVALENT MODELS:",
      "  ",
      "            STORAGE    TRANSMISS.     SPC. YIELD  ANISOTR.    FIT",
      "                     (gal/feet/day)                           (%)",
      "  ",
      "          1.000E-04      550.000       0.21000     0.600     3.250",
  };
  // Four opening lines, two heading lines, then an empty line and a row for each of the eight
  // models, two per parameter.
  ASSERT_EQ(got.size(), 4u + 2u + 16u);
  expectLines(Lines(got.begin(), got.begin() + 8), want);
}

// The unit stands centred under the transmissivity word for every width it can have; a unit
// one character wider than the word also takes the blank behind it, so that its closing
// parenthesis is kept and the columns behind it stay where they are.
TEST(Eqmout, UnitLineCentresEveryUnitWidthUnderItsWord) {
  struct Case {
    // The numbers after the parameter count choose the volume, length and time of the unit: 2, 3,
    // 3 gives l/feet/hr. With its brackets that is 11 characters, one more than the 10 of
    // TRANSMISS., which is the case where the blank behind the word is used. The (%) has to stay
    // in its column whatever the width of the unit.
    const char* model;
    std::int16_t nParams, volume, length, time;
    std::string unitLine;
  } cases[] = {
      {"NU75", 4, 2, 3, 3, "                       (l/feet/hr)                            (%)"},
      {"HT64", 4, 1, 3, 4, "                     (cu m/feet/day)                          (%)"},
      {"NU75", 4, 4, 3, 3, "                     (gal/feet/hr)                            (%)"},
      {"NU75", 4, 2, 1, 2, "                       (l/m/min)                              (%)"},
      {"HT60", 3, 2, 2, 1, "                      (l/cm/sec)                    (%)"},
  };
  for (const Case& c : cases) {
    ReportHarness h;
    h.flags.equivalenceValid = true;
    h.ds.model.modelCode.assign(c.model);
    h.ds.model.nParams = c.nParams;
    h.ds.unitTransVolume = c.volume;
    h.ds.unitTransLength = c.length;
    h.ds.unitTransTime = c.time;
    const Lines got = printed(h, EQMOUT);
    ASSERT_GT(got.size(), 5u);
    EXPECT_EQ(got[5], c.unitLine) << c.model << " " << c.volume << c.length << c.time;
  }
}

TEST(Eqmout, TwoParametersPutTheErrorInTheFiveDecimalColumns) {
  ReportHarness h;
  h.flags.equivalenceValid = true;
  h.ds.model.modelCode.assign("TH35");
  h.ds.model.nParams = 2;
  // A cubic metre per metre is a square metre, so these codes print sq m/sec and not a volume per
  // length.
  h.ds.unitTransVolume = h.ds.unitTransLength = h.ds.unitTransTime = 1;
  for (auto& m : h.ds.eqModel) m = {1e-4f, 550.0f, 0.0f, 0.0f};
  // With two parameters there are four models, and the last four errors are not printed. The error
  // moves into the place of the third parameter and takes over its five decimals, so 12.5 prints
  // as 12.50000 where the other models would show 12.500.
  h.ds.eqModelError = {12.5f, 7.125f, 1.0f, 2.0f, 0, 0, 0, 0};
  expectLines(printed(h, EQMOUT), {
                                      "  ",
                                      "  ",
                                      "           EQUIVALENT MODELS:",
                                      "  ",
                                      "           STORAGE     TRANSMISSIVITY     FIT",
                                      "                         (sq m/sec)       (%)",
                                      "  ",
                                      "          1.000E-04      550.000      12.50000",
                                      "  ",
                                      "          1.000E-04      550.000       7.12500",
                                      "  ",
                                      "          1.000E-04      550.000       1.00000",
                                      "  ",
                                      "          1.000E-04      550.000       2.00000",
                                  });
}

TEST(Resout, NotAvailable) {
  ReportHarness h;
  // The message comes without an empty line before it. It is the one line counted for this section
  // in the full report test.
  expectLines(printed(h, RESOUT), {"         CURRENT RESOLUTION MATRIIX NOT AVAILABLE"});
}

TEST(Resout, ThreeParametersWithTransmissivityFixed) {
  ReportHarness h;
  h.flags.resolutionValid = true;
  h.ds.model.paramFixed[1] = true;
  // The matrix is stored as its lower triangle, row after row: one value for S, two for T, three
  // for B. So -0.12 is row B, column S, and 0.5 is the diagonal value of B. Four parameters need 1
  // + 2 + 3 + 4 = 10 places, which is why the array is longer than the six values used here.
  h.ds.resolution = {0.95f, 0.0f, 0.0f, -0.12f, 0.0f, 0.5f, 0, 0, 0, 0};
  const Lines got = printed(h, RESOUT);
  expectLines(got, {
                       "  ",
                       "         PARAMETER RESOLUTION MATRIX:",
                       "         \"*\" INDICATES FIXED PARAMETER",
                       "         S    0.95",
                       "         T *  0.00  0.00",
                       "         B   -0.12  0.00  0.50",
                       "  ",
                       "                S     T     B",
                   });
  // Columns of the listing buffer are one less than those of the printed line.
  EXPECT_EQ(got[4][9], 'T');
  EXPECT_EQ(got[4][11], '*');
  EXPECT_EQ(got[7].find('S'), 16u);
}

TEST(Resout, MovesTheTableToANewPageRatherThanSplittingIt) {
  ReportHarness h;
  h.flags.resolutionValid = true;
  h.openPrint();
  for (int i = 0; i < 40; ++i) SOPOUT(h.listing, "FILL", 78);
  RESOUT(h.ctx);
  // After 40 + 1 lines, 7 remain: empty lines up to the page end, then page 2 holds it.
  const std::string& text = h.print->text;
  const auto page2 = text.find("PAGE 2");
  ASSERT_NE(page2, std::string::npos);
  EXPECT_GT(text.find("PARAMETER RESOLUTION MATRIX:"), page2);
  // Page 2 holds an empty line, two title lines, three matrix rows, and an empty line with the
  // column letters below them. A higher count would mean that filler lines had run over onto the
  // new page.
  EXPECT_EQ(h.channel.listLines, 1 + 2 + 3 + 2);
}

TEST(Resout, EscOnTheScreenDoesNotHangThePageFill) {
  ReportHarness h;
  h.flags.resolutionValid = true;
  h.console.clearScreen();
  SOPINT(h.listing, kListScreen, "DEFAULT");
  // Twenty-two lines fill the first screen page without a prompt, so the first line RESOUT writes
  // meets the prompt and finds Esc waiting. A page fill that waited for the line count to move
  // would then loop forever, and the test would hang instead of failing.
  for (int i = 0; i < 22; ++i) SOPOUT(h.listing, "FILL", 78);
  h.keys.press(key::Esc);
  RESOUT(h.ctx);  // returns: the dropped lines do not count
  EXPECT_EQ(h.keys.transcript.find("RESOLUTION MATRIX"), std::string::npos);
}

TEST(FullReport, SectionsInOrderWithEquivalence) {
  ReportHarness h;
  h.flags.equivalenceValid = true;
  h.flags.resolutionValid = true;
  h.flags.modelComputed = true;
  h.openPrint();
  fullReport(h.ctx);
  SOPTRM(h.listing);
  const std::string& t = h.print->text;
  const auto info = t.find("DATA SET: DEFAULT"), model = t.find("MODEL PARAMETERS:"),
             bounds = t.find("PARAMETER BOUNDS"), eq = t.find("EQUIVALENT MODELS:"),
             data = t.find("DIFFERENCE"), res = t.find("PARAMETER RESOLUTION MATRIX:");
  // find returns the largest possible value when a text is absent, so each of these comparisons
  // also proves that its left-hand text was found. The last section is never on the left, which is
  // why res needs its own check.
  EXPECT_LT(info, model);
  EXPECT_LT(model, bounds);
  EXPECT_LT(bounds, eq);
  EXPECT_LT(eq, data);
  EXPECT_LT(data, res);
  EXPECT_NE(res, std::string::npos);
  // Every page starts with its numbered heading, every page but the last ends with a form feed.
  const Lines lines = h.printLines();
  int pages = 0;
  for (const std::string& l : lines)
    if (l.find("-------------------- PAGE") != std::string::npos) ++pages;
  // After SOPTRM listPage already holds the number of the next page, so it is one more than the
  // number of headings printed.
  EXPECT_EQ(pages, h.channel.listPage - 1);
  EXPECT_EQ(std::count(t.begin(), t.end(), '\f'), pages);
}

TEST(FullReport, WithoutEquivalenceLeavesBoundsAndModelsOut) {
  ReportHarness h;
  h.openPrint();
  fullReport(h.ctx);
  const std::string& t = h.print->text;
  EXPECT_EQ(t.find("PARAMETER BOUNDS"), std::string::npos);
  // The shortened word matches both EQUIVALENT MODELS and EQUIVALENCE NOT ANALYZED. The full
  // report must therefore skip the section entirely, while EQMOUT called by itself would print the
  // message.
  EXPECT_EQ(t.find("EQUIVALEN"), std::string::npos);
  EXPECT_NE(t.find("CURRENT RESOLUTION MATRIIX NOT AVAILABLE"), std::string::npos);
}

}  // namespace
}  // namespace veldo::test
