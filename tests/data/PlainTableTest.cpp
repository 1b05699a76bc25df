// Plain tables as loggers and spreadsheets write them: real-looking files under csv/, each
// with the observations, units and notes READ must give; bad files name their line and
// leave the data set in memory as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataSetOps.h"
#include "data/DataSetRecords.h"
#include "data/DataSetText.h"
#include "data/LogSpacing.h"
#include "data/PlainTable.h"
#include "data/StartingValues.h"
#include "data/TableFields.h"

namespace veldo {
namespace {

// Feeds table text to readDataSetText and checks one of two outcomes: an accepted data set with
// its notes, or a refusal with its line and message and nothing changed. The two parameterised
// suites and the single read tests go through readText; the later tests call the number, field,
// clock, log-spacing and starting-value functions directly. Files are opened in binary mode, so a
// byte-order mark and CR LF reach the reader as stored. A file that cannot be opened gives an
// empty string, which shows up as a failed case rather than an error here.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VELDO_SOURCE_DIR) + "/tests/data/csv/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh default data set is passed beside out, whatever out holds. A test that must see old
// content replaced, or left alone, therefore fills out before the call.
TextReadResult readText(const std::string& text, DataSet& out, RunFlags& flags) {
  std::istringstream in(text);
  return readDataSetText(in, makeDefaultDataSet(), out, flags);
}

struct Point {
  float time, drawdown;
};

// One accepted file and what must come of it. The field points is expected in both nPoints and
// nPointsTotal and also locates the last observation, so it must be at least 1. The unit fields
// hold the data set's codes: in these cases time 1 is seconds and 2 minutes, drawdown 1 is metres
// and 3 feet.
struct FileCase {
  const char* file;
  int points;
  Point first, last;
  std::int16_t unitTime, unitDrawdown;
  const char* testCode;
  int rateChanges;
  // Compared as a whole vector, so an added, reworded or reordered note fails the case.
  std::vector<std::string> notes;  // all of them, in order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileCase. Without it a failing case is printed as raw bytes instead of its file name.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.file; }

class LoggerFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(LoggerFile, GivesItsObservationsUnitsAndNotes) {
  const FileCase& c = GetParam();
  DataSet out = makeDefaultDataSet();  // feet, gal/min, HT60: none of it may carry over
  RunFlags f;
  // Set before the read so that the check below proves the reader clears it: a curve computed for
  // the old observations does not belong to the new ones.
  f.modelComputed = true;
  TextReadResult r = readText(fixture(c.file), out, f);
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.error;
  EXPECT_TRUE(r.plainTable);
  EXPECT_FALSE(f.modelComputed);
  // Stops the test on a wrong count, because the checks below index by c.points: for european.csv
  // the last observation is element 4, time 10 and drawdown 0.42.
  ASSERT_EQ(out.nPoints, c.points);
  EXPECT_EQ(out.nPointsTotal, c.points);
  EXPECT_FLOAT_EQ(out.obsTime[0], c.first.time);
  EXPECT_FLOAT_EQ(out.obsDrawdown[0], c.first.drawdown);
  EXPECT_FLOAT_EQ(out.obsTime[static_cast<std::size_t>(c.points - 1)], c.last.time);
  EXPECT_FLOAT_EQ(out.obsDrawdown[static_cast<std::size_t>(c.points - 1)], c.last.drawdown);
  EXPECT_EQ(out.unitTime, c.unitTime);
  EXPECT_EQ(out.unitDrawdown, c.unitDrawdown);
  EXPECT_EQ(out.testCode, c.testCode);
  // Counts changes of rate, not rates: quoted.csv goes from 500 to 800 once, which gives 1.
  EXPECT_EQ(out.nFlow, c.rateChanges);
  EXPECT_TRUE(out.client.blank());
  EXPECT_EQ(r.notes, c.notes);
}

// When no unit at all is given, the units note comes as two entries. The first ends in a comma and
// the second is indented to continue it, so a case must list both, in this order. Where some units
// are known the shorter note is a single entry, as for european.csv.
const std::string kNoUnits =
    "UNITS NOT GIVEN: TIME sec, DRAWDOWN m, FLOW cu m/sec, DISTANCE m, RADIUS m,";
const std::string kNoTransUnits = "                 T cu m/m/sec";

INSTANTIATE_TEST_SUITE_P(
    Files, LoggerFile,
    ::testing::Values(
        // Semicolons and decimal commas; two titles the reader does not know, their units
        // in brackets; two lines of the logger before them.
        FileCase{"european.csv",
                 5,
                 {0.5f, 0.08f},
                 {10, 0.42f},
                 2,
                 1,
                 "FCON",
                 0,
                 {"2 LINES BEFORE THE TABLE SKIPPED, FROM: Messstelle;B7 Koenigsheide",
                  "TITLES NOT KNOWN: \"Zeit [min]\" TAKEN AS TIME, \"Absenkung [m]\" AS DRAWDOWN",
                  "UNITS NOT GIVEN: FLOW cu m/sec, DISTANCE m, RADIUS m, T cu m/m/sec",
                  "TEST NOT GIVEN: FCON", "PUMPING RATE NOT GIVEN", "RADIUS NOT GIVEN",
                  "MODEL NOT GIVEN: TH35", "STARTING VALUES NOT GIVEN: THE MODEL'S DEFAULTS"}},
        // A byte-order mark and CR LF: the title is known, no row is lost.
        FileCase{"bom-crlf.csv",
                 4,
                 {1, 0.10f},
                 {8, 0.30f},
                 1,
                 1,
                 "FCON",
                 0,
                 {kNoUnits, kNoTransUnits, "TEST NOT GIVEN: FCON", "PUMPING RATE NOT GIVEN",
                  "RADIUS NOT GIVEN", "MODEL NOT GIVEN: TH35",
                  "STARTING VALUES NOT GIVEN: THE MODEL'S DEFAULTS"}},
        FileCase{
            "zero-row.csv",
            2,
            {1, 0.1f},
            {2, 0.2f},
            1,
            1,
            "FCON",
            0,
            {"FIRST ROW AT TIME 0 SKIPPED: NO DRAWDOWN IS OBSERVED AT t = 0", kNoUnits,
             kNoTransUnits, "TEST NOT GIVEN: FCON", "PUMPING RATE NOT GIVEN", "RADIUS NOT GIVEN",
             "MODEL NOT GIVEN: TH35", "STARTING VALUES NOT GIVEN: THE MODEL'S DEFAULTS"}},
        // Clock times, tab separated, counted from start: in the data set's minutes.
        FileCase{"clock.txt",
                 4,
                 {0.5f, 0.05f},
                 {4, 0.20f},
                 2,
                 1,
                 "FCON",
                 0,
                 {"TIMES FROM CLOCK TIMES: min SINCE start:", "TEST NOT GIVEN: FCON",
                  "PUMPING RATE NOT GIVEN", "RADIUS NOT GIVEN", "MODEL NOT GIVEN: TH35",
                  "STARTING VALUES NOT GIVEN: THE MODEL'S DEFAULTS"}},
        // A date column and a clock column across midnight; the first row is the start.
        FileCase{
            "datetime.csv",
            3,
            {60, 0.41f},
            {600, 1.30f},
            1,
            3,
            "FCON",
            0,
            {"COLUMNS IGNORED: \"Temp (F)\"", "TIMES FROM CLOCK TIMES: sec SINCE THE FIRST ROW",
             "FIRST ROW AT TIME 0 SKIPPED: NO DRAWDOWN IS OBSERVED AT t = 0",
             "UNITS NOT GIVEN: TIME sec, FLOW cu m/sec, DISTANCE m, RADIUS m, T cu m/m/sec",
             "TEST NOT GIVEN: FCON", "PUMPING RATE NOT GIVEN", "RADIUS NOT GIVEN",
             "MODEL NOT GIVEN: TH35", "STARTING VALUES NOT GIVEN: THE MODEL'S DEFAULTS"}},
        // Quoted fields and a rate column that changes once: a variable-rate test.
        FileCase{
            "quoted.csv",
            4,
            {1, 0.10f},
            {10, 0.61f},
            2,
            1,
            "VCON",
            1,
            {"RATE COLUMN: 1 RATE CHANGES", "UNITS NOT GIVEN: DISTANCE m, RADIUS m, T cu m/m/sec",
             "TEST NOT GIVEN: VCON", "RADIUS NOT GIVEN", "MODEL NOT GIVEN: TH35",
             "STARTING VALUES NOT GIVEN: THE MODEL'S DEFAULTS"}},
        // 2,000 rows of a logger with its metadata and a temperature column.
        FileCase{"theis-logger.csv",
                 60,
                 {0.5f, 0.1988f},
                 {3000, 1.8088f},
                 2,
                 1,
                 "FCON",
                 0,
                 {"4 LINES BEFORE THE TABLE SKIPPED, FROM: Logger export",
                  "COLUMNS IGNORED: \"Temperature (C)\"", "2000 ROWS READ, 60 KEPT (LOG-SPACED)",
                  "MODEL NOT GIVEN: TH35",
                  "STARTING S 0.000206 AND T 497 FROM THE STRAIGHT LINE OF THE LATE DRAWDOWNS"}}));

// The first rate becomes testRate, and only later changes enter the schedule: 500 from the start,
// then 800 from time 5 in flowTime[0] and flowRate[0].
TEST(PlainTableRead, QuotedRateColumnGivesTheRateAndItsChange) {
  DataSet out;
  RunFlags f;
  ASSERT_TRUE(readText(fixture("quoted.csv"), out, f).ok);
  // Exact comparison is sound here, since whole numbers of this size have no rounding in a float.
  EXPECT_EQ(out.testRate, 500.0f);
  EXPECT_EQ(out.flowTime[0], 5.0f);
  EXPECT_EQ(out.flowRate[0], 800.0f);
  EXPECT_EQ(out.unitFlowVolume, 1);  // m3
  EXPECT_EQ(out.unitFlowTime, 4);    // d
}

// One refused text. The line is counted from 1 over the whole text, key lines and title included.
struct BadFileCase {
  const char* name;
  std::string text;
  int line;
  std::string error;  // the whole message
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadTable : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadTable, IsRefusedAndChangesNothing) {
  const BadFileCase& c = GetParam();
  DataSet out = makeDefaultDataSet();
  // Copied before the read, as the reference for every stored field.
  const DataSet before = out;
  RunFlags f;
  f.modelComputed = true;
  TextReadResult r = readText(c.text, out, f);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, c.line);
  // The full message is compared, so the advice it gives the user is fixed here along with the
  // diagnosis.
  EXPECT_EQ(r.error, c.error);
  // Comparing encoded records covers all stored fields without listing them. The same f goes into
  // both sides, so a changed flag would not show here; modelComputed is checked on its own at the
  // end.
  EXPECT_EQ(encodePart1(out, f, false), encodePart1(before, f, false));
  EXPECT_EQ(encodePart2(out, f), encodePart2(before, f));
  EXPECT_EQ(encodePart3(out), encodePart3(before));
  EXPECT_EQ(encodePart4(out), encodePart4(before));
  EXPECT_TRUE(f.modelComputed);
}

// Writes a title line and n rows with times 1 to n and a constant drawdown of 0.5. The text of
// rate is only a switch: when it is not empty a third column titled q is added with 100 + i, so
// the rate changes at each row after the first. Row i stands on line i + 1 of the result.
std::string rows(int n, const std::string& rate = "") {
  std::string t = "t s" + std::string(rate.empty() ? "" : " q") + "\n";
  for (int i = 1; i <= n; ++i)
    t += std::to_string(i) + " 0.5" + (rate.empty() ? "" : " " + std::to_string(100 + i)) + "\n";
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadTable,
    ::testing::Values(
        BadFileCase{"three columns without titles", fixture("no-title-3.txt"), 1,
                    "3 COLUMNS (1 0.1 500) AND NO TITLE LINE: ADD ONE SUCH AS \"TIME, DRAWDOWN, "
                    "RATE\"; COLUMNS WITH OTHER TITLES ARE IGNORED"},
        BadFileCase{"quoted decimal comma", fixture("quoted-decimal-comma.csv"), 2,
                    "DECIMAL COMMA IN A COMMA-SEPARATED FILE: \"0,25\" (EXPORT WITH ; AS THE "
                    "SEPARATOR OR A DECIMAL POINT)"},
        BadFileCase{"decimal commas split a row", fixture("decimal-comma.csv"), 2,
                    "THE TITLE LINE HAS 2 COLUMNS, THIS ROW 3 (DECIMAL COMMAS IN A "
                    "COMMA-SEPARATED FILE? USE ; AS THE SEPARATOR)"},
        BadFileCase{"decimal commas in a later row", "time,drawdown\n1,0.2\n2,0,25\n", 3,
                    "THIS ROW HAS 3 FIELDS, THE FIRST 2 (DECIMAL COMMAS IN A COMMA-SEPARATED "
                    "FILE? USE ; AS THE SEPARATOR)"},
        BadFileCase{
            "no drawdown column", "time,level,temp\n1,3.2,11\n", 1,
            "NO DRAWDOWN COLUMN AMONG \"TIME\", \"LEVEL\", \"TEMP\": TITLE IT DRAWDOWN (OR S)"},
        BadFileCase{"a unit not known", "time (min),drawdown (psi)\n1,0.2\n", 1,
                    "UNIT \"PSI\" OF COLUMN \"DRAWDOWN (PSI)\" IS NOT KNOWN"},
        BadFileCase{"bracket unit against units:",
                    "units: min m cu-m day m m cu-m m day\ntime (s),s\n1,0.2\n", 2,
                    "UNIT \"S\" OF COLUMN \"TIME (S)\" DIFFERS FROM THE UNITS: LINE"},
        BadFileCase{"two time columns", "t,time,s\n1,1,0.2\n", 1,
                    "TWO COLUMNS OF ONE KIND: \"T\" AND \"TIME\""},
        BadFileCase{"numbers and clock times", "t,s\n1,0.2\n10:00:00,0.3\n", 3,
                    "TIMES MIX NUMBERS AND CLOCK TIMES"},
        BadFileCase{"an open quote", "t,s\n1,\"0.2\n", 2, "A QUOTE IS NOT CLOSED"},
        BadFileCase{"a zero row after the first", "t,s\n1,0.1\n0,0\n", 3,
                    "TIME AND DRAWDOWN MUST BE POSITIVE"},
        BadFileCase{"thin: no", "thin: no\n" + rows(61), 63,
                    "61 ROWS: MORE THAN 60 OBSERVATIONS (THIN: NO)"},
        BadFileCase{"bad start:", "start: soon\nt,s\n10:00,0.1\n", 1,
                    "START: \"SOON\" IS NOT A CLOCK TIME (HH:MM:SS OR YYYY-MM-DD HH:MM:SS)"}));

// The first two lines have the form of a key and a value but are not keys of the reader. The name
// line after them still takes effect and is not counted, so the note says 2 lines, not 3.
TEST(PlainTableRead, LoggerMetadataThatLooksLikeKeysIsSkippedAndCounted) {
  DataSet out;
  RunFlags f;
  TextReadResult r =
      readText("Instrument: Levelogger\nOffset: 0.000 m\nname: W7\nt s\n1 0.1\n2 0.2\n", out, f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(out.dataSetName, "W7");
  ASSERT_FALSE(r.notes.empty());
  EXPECT_EQ(r.notes[0], "2 LINES BEFORE THE TABLE SKIPPED, FROM: Instrument: Levelogger");
}

// The 100 rows carry rates 101 to 200, so there are 99 changes, at times 2 to 100. Observations
// and schedule each exceed 60 and are thinned separately.
TEST(PlainTableRead, ALongScheduleIsThinnedInLogTime) {
  DataSet out;
  RunFlags f;
  TextReadResult r = readText(rows(100, "q"), out, f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(out.nPoints, 60);
  EXPECT_EQ(out.nFlow, 60);
  // The rate of the first row, which is the starting rate and not one of the 99 changes.
  EXPECT_EQ(out.testRate, 101.0f);
  EXPECT_EQ(out.flowTime[0], 2.0f);     // the first change kept
  EXPECT_EQ(out.flowTime[59], 100.0f);  // and the last
  // Searched for instead of indexed, because the place of this note depends on which others come
  // before it.
  EXPECT_NE(std::find(r.notes.begin(), r.notes.end(), "99 RATE CHANGES, 60 KEPT (LOG-SPACED)"),
            r.notes.end());
}

// 80 times, each with two rows, make 160 rows. Merging leaves 80 distinct times, still more than
// 60, so thinning has to follow.
TEST(PlainTableRead, RowsOfOneTimeAreMergedWhenThinned) {
  std::string t = "t s\n";
  for (int i = 1; i <= 80; ++i) t += std::to_string(i) + " 0.5\n" + std::to_string(i) + " 0.7\n";
  DataSet out;
  RunFlags f;
  TextReadResult r = readText(t, out, f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(out.nPoints, 60);
  // The mean of 0.5 and 0.7. Keeping just one row of a pair would give one of those two values
  // instead.
  for (int i = 0; i < 60; ++i) EXPECT_FLOAT_EQ(out.obsDrawdown[static_cast<std::size_t>(i)], 0.6f);
  // Strictly increasing times show that no pair survived the merge.
  for (int i = 1; i < 60; ++i)
    EXPECT_LT(out.obsTime[static_cast<std::size_t>(i - 1)],
              out.obsTime[static_cast<std::size_t>(i)]);
  EXPECT_EQ(r.notes[0], "160 ROWS READ, 60 KEPT (LOG-SPACED)");
  EXPECT_EQ(r.notes[1], "80 ROWS OF A TIME ALREADY READ MERGED INTO IT (MEAN DRAWDOWN)");
}

TEST(LogSpacing, KeepsFirstAndLastAndSpreadsTheRestEvenlyInLogTime) {
  std::vector<double> t;
  for (int i = 1; i <= 10000; ++i) t.push_back(i);  // evenly in time: crowded late in log time
  // The times span four decades and 60 picks leave 59 intervals, so pick i aims at 10^(4 i / 59):
  // row 0 for i = 0 and row 9999 for i = 59.
  const auto k = logSpacedRows(t, 60);
  ASSERT_EQ(k.size(), 60u);
  EXPECT_EQ(k.front(), 0u);
  EXPECT_EQ(k.back(), 9999u);
  // Strict order also means that no row is picked twice. Early targets crowd between rows: i = 1
  // and i = 2 aim at about 1.17 and 1.37, with no row between times 1 and 2.
  for (std::size_t i = 1; i < k.size(); ++i) EXPECT_LT(k[i - 1], k[i]);
  // Late in the series, where rows are dense, the picks lie within one row of their target
  // 10^(4 i / 59).
  for (std::size_t i = 30; i + 1 < k.size(); ++i) {
    // The check starts at i = 30, where the target is about 108 and neighbouring targets are
    // several rows apart.
    const double target = std::pow(10.0, 4.0 * static_cast<double>(i) / 59.0);
    EXPECT_NEAR(t[k[i]], target, 1.0) << i;
  }
  // A series shorter than the limit is returned whole.
  EXPECT_EQ(logSpacedRows({1, 2, 3}, 60).size(), 3u);
}

TEST(TableFields, NumbersSeparatorsAndClockTimes) {
  double v = 0;
  // With a semicolon, tab or blanks between fields, a comma can only be the decimal mark. In a
  // comma-separated file it is ambiguous, and it has its own result so that the message can advise
  // on the export.
  EXPECT_EQ(parseTableNumber("1,25", TableSeparator::Semicolon, v), NumberRead::Ok);
  EXPECT_EQ(v, 1.25);
  EXPECT_EQ(parseTableNumber("1,25", TableSeparator::Tab, v), NumberRead::Ok);
  EXPECT_EQ(parseTableNumber("1,25", TableSeparator::Comma, v), NumberRead::DecimalComma);
  // A point for thousands together with a decimal comma is refused, not read as 1234.5.
  EXPECT_EQ(parseTableNumber("1.234,5", TableSeparator::Semicolon, v), NumberRead::NotANumber);
  EXPECT_EQ(parseTableNumber("+2e-3", TableSeparator::Blanks, v), NumberRead::Ok);
  EXPECT_EQ(v, 2e-3);
  // A separator inside quotes does not count, so the comma after the closing quote decides. In the
  // next two lines a semicolon or a tab wins over a comma, which is then the decimal mark.
  EXPECT_EQ(detectSeparator("\"a;b\",c"), TableSeparator::Comma);
  EXPECT_EQ(detectSeparator("1;2,5"), TableSeparator::Semicolon);
  EXPECT_EQ(detectSeparator("1\t2,5"), TableSeparator::Tab);
  EXPECT_EQ(detectSeparator("1 2.5"), TableSeparator::Blanks);
  // A doubled quote inside quotes stands for one quote, blanks around a field are dropped, and a
  // comma at the end of the line yields a last empty field.
  EXPECT_EQ(*splitFields("\"say \"\"hi\"\"\", 2 ,", TableSeparator::Comma),
            (std::vector<std::string>{"say \"hi\"", "2", ""}));
  // The single blank between a date and its clock time does not split them, although blanks are
  // the separator.
  EXPECT_EQ(*splitFields("2024-05-01 10:00:00  0.5", TableSeparator::Blanks),
            (std::vector<std::string>{"2024-05-01 10:00:00", "0.5"}));
  bool date = false;
  // 1 x 3600 + 2 x 60 + 3.5 = 3723.5 seconds of the day; date stays false because none was given.
  EXPECT_TRUE(parseClockTime("01:02:03.5", v, date));
  EXPECT_EQ(v, 3723.5);
  EXPECT_FALSE(date);
  // With a date, the value counts seconds from the start of 1970: one day of 86400 plus 30.
  EXPECT_TRUE(parseClockTime("1970-01-02T00:00:30", v, date));
  EXPECT_EQ(v, 86430.0);
  EXPECT_TRUE(date);
  // Dates with points put the day first: 2 January at 00:01 is 86400 + 60. Read month first it
  // would be 1 February.
  EXPECT_TRUE(parseClockTime("02.01.1970 00:01", v, date));
  EXPECT_EQ(v, 86460.0);
  // 2023 is not a leap year, so the day does not exist; below it, minute 61 is refused rather than
  // carried into the hour.
  EXPECT_FALSE(parseClockTime("2023-02-29 00:00", v, date));
  EXPECT_FALSE(parseClockTime("10:61", v, date));
}

// Theis drawdowns computed here by the series of the exponential integral, independent of
// the program's well function.
double theis(double q, double t, double s, double r, double time) {
  // The arguments must share one set of units, here metres and days; the result is then in metres.
  const double u = r * r * s / (4 * t * time);
  double w = -0.5772156649015329 - std::log(u), term = 1;
  // After step k, term is (-u)^k / k!, so the sum gains u, then -u^2/4, and so on. The largest u
  // used below is about 0.26, for which 59 terms are far more than enough.
  for (int k = 1; k < 60; ++k) {
    term *= -u / k;
    w -= term / k;
  }
  return q / (4 * M_PI * t) * w;
}

TEST(StartingValues, StraightLineOfLateDrawdownsInTheDataSetsUnits) {
  // T 500 m2/d, S 2e-4, Q 1200 m3/d, r 30 m; times in minutes, drawdowns in feet, T in
  // sq ft per day: the estimate must come out in those units.
  DataSet ds = newPlainDataSet();
  // Time in minutes, drawdown in feet, flow in cubic metres per day, distance in metres and T in
  // square feet per day: a conversion left out would move the estimate far beyond the tolerances.
  ds.unitTime = 2;
  ds.unitDrawdown = 3;
  ds.unitFlowVolume = 1;
  ds.unitFlowTime = 4;
  ds.unitDistance = 1;
  ds.unitTransVolume = 3;
  ds.unitTransLength = 3;
  ds.unitTransTime = 4;
  ds.testRate = 1200;
  ds.obsRadius = 30;
  ds.nPoints = ds.nPointsTotal = 40;
  for (int i = 0; i < 40; ++i) {
    // Forty times evenly spaced in log time, from about 0.5 to 1585 minutes.
    const double tmin = std::pow(10.0, -0.3 + 3.5 * i / 39.0);
    ds.obsTime[static_cast<std::size_t>(i)] = static_cast<float>(tmin);
    // Minutes become days for theis, and its metres become feet for the data set.
    ds.obsDrawdown[static_cast<std::size_t>(i)] =
        static_cast<float>(theis(1200, 500, 2e-4, 30, tmin / 1440.0) / 0.3048);
  }
  auto start = straightLineStart(ds);
  ASSERT_TRUE(start);
  const double tSqft = 500.0 / 0.0929;  // the program's factor of sqft
  // Ratios make the tolerance relative: T may lie between about 5113 and 5651 sq ft per day around
  // 5382, and S between 1.7e-4 and 2.3e-4.
  EXPECT_NEAR(start->t / tSqft, 1.0, 0.05);
  EXPECT_NEAR(start->s / 2e-4, 1.0, 0.15);
  ds.testCode.assign("FCOR");  // a recovery test: no straight line of this kind
  EXPECT_FALSE(straightLineStart(ds));
  // Put back so that the next refusal can come only from the zero rate.
  ds.testCode.assign("FCON");
  ds.testRate = 0;
  EXPECT_FALSE(straightLineStart(ds));
}

// A note longer than a screen line stays whole for the programs that read tables (READ
// cuts it only where it shows it).
TEST(PlainTableRead, ALongNoteIsKeptWhole) {
  DataSet out;
  RunFlags f;
  const TextReadResult r = readText(
      "elapsed time since the pump was started,level below the top of the casing\n"
      "1,0.1\n2,0.2\n5,0.35\n",
      out, f);
  ASSERT_TRUE(r.ok);
  ASSERT_FALSE(r.notes.empty());
  // With neither title known, the two columns are taken by position, the first as time and the
  // second as drawdown, and the note quotes both titles in full.
  EXPECT_EQ(r.notes[0],
            "TITLES NOT KNOWN: \"elapsed time since the pump was started\" TAKEN AS TIME, "
            "\"level below the top of the casing\" AS DRAWDOWN");
}

// A logger's export with its clock time beside the elapsed time: the column whose title
// gives a time unit is the elapsed time; the clock columns are ignored and named.
TEST(PlainTableRead, AnElapsedTimeColumnIsTakenBeforeTheClock) {
  struct Case {
    std::string text;
    std::string ignored;
  };
  // The clock appears once as a combined column and once as separate date and time columns; in the
  // second form both must be named as ignored.
  for (const Case& c : {Case{"Date Time,Elapsed (min),Drawdown (m)\n2026-05-01 10:01:00,1,0.12\n"
                             "2026-05-01 10:02:30,2.5,0.2\n",
                             "COLUMNS IGNORED: \"Date Time\""},
                        Case{"Date,Time,Elapsed (min),Drawdown (m)\n2026-05-01,10:01:00,1,0.12\n"
                             "2026-05-01,10:02:30,2.5,0.2\n",
                             "COLUMNS IGNORED: \"Date\", \"Time\""}}) {
    DataSet out;
    RunFlags f;
    const TextReadResult r = readText(c.text, out, f);
    ASSERT_TRUE(r.ok) << c.text;
    ASSERT_EQ(out.nPointsTotal, 2);
    // Tells the columns apart: the clock times are 90 seconds apart and would give 1.5 minutes
    // since the first row, while the elapsed column says 2.5.
    EXPECT_FLOAT_EQ(out.obsTime[1], 2.5f);
    EXPECT_FLOAT_EQ(out.obsDrawdown[1], 0.2f);
    ASSERT_FALSE(r.notes.empty());
    EXPECT_EQ(r.notes[0], c.ignored);
  }
  // Two time columns without a unit cannot be told apart: refused, nothing guessed.
  DataSet out;
  RunFlags f;
  EXPECT_FALSE(readText("Time,Elapsed,Drawdown\n1,1,0.1\n2,2,0.2\n", out, f).ok);
}

}  // namespace
}  // namespace veldo
