// Data sets in text files: the own format gives back every stored byte; plain tables are
// read with their header; a bad file names its line and changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "data/DataSetOps.h"
#include "data/DataSetRecords.h"
#include "data/DataSetText.h"

namespace veldo {
namespace {

// The four stored records of a data set with its flags.
std::array<Record, 4> stored(const DataSet& ds, const RunFlags& f) {
  return {encodePart1(ds, f, f.submitted), encodePart2(ds, f), encodePart3(ds), encodePart4(ds)};
}

// base supplies the starting values and out receives the result. Keeping them apart lets a test
// put odd values into out and see whether any of them survive the read.
TextReadResult readText(const std::string& text, DataSet& out, RunFlags& flags,
                        const DataSet& base = makeDefaultDataSet()) {
  std::istringstream in(text);
  return readDataSetText(in, base, out, flags);
}

TEST(DataSetText, OwnFormatGivesBackTheSameBytes) {
  DataSet ds = makeDefaultDataSet();
  RunFlags f;
  // equivalenceValid stays false on purpose of the last check, which needs one flag that must not
  // come back set.
  f.modelComputed = f.resolutionValid = f.submitted = true;
  ds.model.nParams = 4;
  ds.model.paramFixed[2] = ds.model.paramFixed[17] = true;
  // Adding 1e-7 gives values that need many digits, so a writer that rounds to a few places would
  // change the stored bytes.
  for (int i = 0; i < 10; ++i) ds.resolution[i] = 0.1f * static_cast<float>(i) + 1e-7f;
  for (int m = 0; m < 8; ++m)
    for (int j = 0; j < 4; ++j) ds.eqModel[m][j] = static_cast<float>(m * 4 + j) / 3.0f;
  ds.paramLow = {1, 2, 3, 4};
  ds.eqModelError = {0.5f, 0.25f, 0.125f, 1.0f / 3.0f, 5, 6, 7, 8};
  ds.nPoints = 50;  // eight masked points behind the active ones
  ds.calcDrawdown[3] = 1.0f / 7.0f;
  ds.obsTime[59] = 12345.678f;  // beyond the points: meaningless, but stored
  // One of two rate changes is active and the second is masked. flowRate[40] lies beyond both
  // counts and must still be kept.
  ds.nFlow = 1;
  ds.nFlowTotal = 2;
  ds.flowTime[0] = 10;
  ds.flowRate[0] = 700;
  ds.flowTime[1] = 20;
  ds.flowRate[1] = 650;
  ds.flowRate[40] = -1;
  ds.client.assign("  leading blanks, \\ and \x01 byte");
  ds.testDate.assign("");
  ds.plate.plateLabel.assign("10a ");
  ds.plate.labelPlate = true;
  ds.axes.yDown = true;
  ds.axes.xMinorCount = -3;
  ds.axes.altYLog = true;
  ds.reservedReal = 3.25f;
  ds.reservedByte = 200;
  ds.model.modelCode.assign("XY99");  // not a model: carried as it is
  std::ostringstream out;
  writeDataSetText(ds, f, out);

  DataSet back = makeDefaultDataSet();
  back.obsTime.fill(99);  // nothing of the data set in memory may survive
  RunFlags fb;
  TextReadResult r = readText(out.str(), back, fb);
  // The failure output includes the whole text, so the reported line number can be looked up at
  // once.
  ASSERT_TRUE(r.ok) << r.line << ": " << r.error << "\n" << out.str();
  EXPECT_FALSE(r.plainTable);
  // The records cover the flags too, since both encodePart1 and encodePart2 take them.
  EXPECT_EQ(stored(back, fb), stored(ds, f)) << out.str();
  EXPECT_EQ(back.client, ds.client);
  EXPECT_TRUE(fb.modelComputed && fb.resolutionValid && fb.submitted && !fb.equivalenceValid);
}

TEST(DataSetText, BuiltInDataSetRoundTrip) {
  DataSet ds = makeDefaultDataSet();
  std::ostringstream out;
  writeDataSetText(ds, RunFlags{}, out);
  // The nine words follow a fixed order of quantities. The fourth is the time unit of the flow
  // rate and the sixth the unit of the radius, here inches.
  EXPECT_NE(out.str().find("units: min feet gal min feet in cuft feet day\n"), std::string::npos);
  EXPECT_NE(out.str().find("client: Pixley, California\n"), std::string::npos);
  // A data row holds time, observed drawdown and calculated drawdown. The newlines on both sides
  // make this match a whole line, so extra digits or columns fail.
  EXPECT_NE(out.str().find("\n6.37 0.00476 0\n"), std::string::npos) << out.str();
  // back is not the built-in data set here, so equality with ds must come from the text and the
  // base.
  DataSet back;
  RunFlags fb;
  ASSERT_TRUE(readText(out.str(), back, fb).ok);
  EXPECT_EQ(stored(back, fb), stored(ds, RunFlags{}));
}

// Besides the row count, only the last row is checked, which is enough to notice a title line
// taken as data or a row dropped at the end.
struct PlainCase {
  const char* what;
  const char* text;
  int rows;
  float lastTime, lastDrawdown;
  int rateChanges;  // -1: no rate column
};

class PlainTable : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainTable, IsRead) {
  const PlainCase& c = GetParam();
  DataSet out;
  RunFlags f;
  TextReadResult r = readText(c.text, out, f);
  ASSERT_TRUE(r.ok) << c.what << ": line " << r.line << ": " << r.error;
  EXPECT_TRUE(r.plainTable);
  // Both counts equal the number of rows, because a plain table has no masked points.
  EXPECT_EQ(out.nPoints, c.rows) << c.what;
  EXPECT_EQ(out.nPointsTotal, c.rows) << c.what;
  EXPECT_EQ(out.obsTime[c.rows - 1], c.lastTime) << c.what;
  EXPECT_EQ(out.obsDrawdown[c.rows - 1], c.lastDrawdown) << c.what;
  // The -1 for a table without a rate column becomes 0 here, since such a table must yield no rate
  // changes.
  EXPECT_EQ(out.nFlow, std::max(c.rateChanges, 0)) << c.what;
  // A table whose rate changes also gets V as the first letter of its test code, without a test
  // line in the header.
  if (c.rateChanges > 0) {
    EXPECT_EQ(out.testCode[0], 'V') << c.what;
  }
  EXPECT_TRUE(out.client.blank()) << c.what;  // the description starts blank
  // Without a units line the units are those of a new data set, not of the one in memory
  // (feet for the built-in one the table is read over).
  EXPECT_EQ(out.unitDrawdown, 1) << c.what;
}

// In the flow column case the rates are 500, 500 and 700, so only the third row is a change and
// the expected count is 1. The last case does have a units line; its drawdown unit is m, which is
// also index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainTable,
    ::testing::Values(
        PlainCase{"blank separated", "1 0.1\n2 0.2\n4 0.35\n", 3, 4, 0.35f, -1},
        PlainCase{"comma separated with titles", "Time,Drawdown\n1,0.1\n2,0.25\n", 2, 2, 0.25f, -1},
        PlainCase{"tabs, CR LF, comments", "# logger 7\r\n1\t0.1\r\n\r\n3\t0.3\r\n", 2, 3, 0.3f,
                  -1},
        PlainCase{"flow column", "t s q\n1 0.1 500\n2 0.2 500\n3 0.4 700\n", 3, 3, 0.4f, 1},
        PlainCase{"header of test values",
                  "name: well7\nrate: 12.5\nradius: 30\n"
                  "units: min m cu-m day m m cu-m m day\ndata:\n5 0.5\n",
                  1, 5, 0.5f, -1}));

TEST(DataSetText, HeaderValuesOfAPlainTable) {
  DataSet out;
  RunFlags f;
  // The schedule line gives a time and a rate: from 30 on the rate is 14, which makes one rate
  // change. TH35 sets the number of parameters to 2, although the base data set has 3.
  TextReadResult r = readText(
      "name: well7\ntest: FCPN\nmodel: TH35\nrate: 12.5\nradius: 30\nthickness: 7\n"
      "pump-screen: 0 7\nclient: Someone\nunits: min m cu-m day m m cu-m m day\n"
      "schedule: 30 14\ndata:\n5 0.5\n40 0.9\n",
      out, f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.hasName);
  EXPECT_EQ(out.dataSetName, "well7");
  EXPECT_EQ(out.model.nParams, 2);
  EXPECT_EQ(out.testRate, 12.5f);
  EXPECT_EQ(out.unitDrawdown, 1);
  EXPECT_EQ(out.unitFlowTime, 4);
  EXPECT_EQ(out.nFlow, 1);
  EXPECT_EQ(out.flowRate[0], 14.0f);
  EXPECT_EQ(out.client.trimmed(), "Someone");
}

// line counts from 1 and includes comment and header lines. A change in the wording of a message
// only matters if it touches the part given here.
struct BadCase {
  const char* text;
  int line;
  const char* error;  // part of the message
};

class BadFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFile, NamesTheLineAndChangesNothing) {
  const BadCase& c = GetParam();
  DataSet out = makeDefaultDataSet();
  // The name differs from that of the base data set, so an out that was overwritten with the base
  // would be noticed.
  out.dataSetName.assign("KEEP");
  DataSet before = out;
  RunFlags f;
  f.modelComputed = true;
  TextReadResult r = readText(c.text, out, f);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, c.line) << c.text;
  EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  // Both sides are encoded with the same f, so a changed flag would not show here; modelComputed
  // is therefore checked on its own below.
  EXPECT_EQ(stored(out, f), stored(before, f));
  EXPECT_TRUE(f.modelComputed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFile,
    ::testing::Values(
        BadCase{"1 0.1\n2 x\n", 2, "\"X\" IS NOT A NUMBER"},
        BadCase{"1 0.1\n3 0.2\n2 0.3\n", 3, "INCREASING ORDER"},
        BadCase{"1 0.1\n2 0\n", 2, "POSITIVE"},
        BadCase{"1 0.1\n2 nan\n", 2, "IS NOT A MEASURED VALUE"},
        BadCase{"1 inf\n", 1, "IS NOT A MEASURED VALUE"},
        BadCase{"1 0.1\n2 NONE\n", 2, "IS NOT A MEASURED VALUE"},
        BadCase{"t s q\n1 0.1 5\n2 0.2 -inf\n", 3, "IS NOT A MEASURED VALUE"},
        BadCase{"t s q\n1 0.1 5\n2 0.2\n", 3, "THIS ROW HAS 2 FIELDS, THE FIRST 3"},
        BadCase{"1\n", 1, "NO OBSERVATIONS"},
        BadCase{"rate: fast\n1 0.1\n", 1, "RATE: \"FAST\" IS NOT A NUMBER"},
        BadCase{"units: m m m m m m m m m\n1 0.1\n", 1, "\"M\" IS NOT A UNIT"},
        BadCase{"name: MUCHTOOLONG\n1 0.1\n", 1, "LONGER THAN 8"},
        BadCase{"test: FCXN\n1 0.1\n", 1, "LETTER 3 MUST BE ONE OF FOPP"},
        BadCase{"# nothing\n", 1, "NO OBSERVATIONS"},
        BadCase{"format: VELDO-1\ntitle\n", 2, "NEITHER"},
        BadCase{"format: VELDO-1\npoints: 3 3\ndata:\n1 0.1 0\n", 4, "SAYS 3 ROWS, 1 FOUND"},
        BadCase{"format: VELDO-1\npoints: 5 3\ndata:\n", 2, "ACTIVE <= TOTAL"},
        // Numbers that are not integers at all, where an integer is wanted.
        BadCase{"format: VELDO-1\neq-model: NaN 0 0\n", 2, "MODEL NUMBER 1 TO 8"},
        BadCase{"format: VELDO-1\neq-model: NONE 0 0\n", 2, "MODEL NUMBER 1 TO 8"},
        BadCase{"format: VELDO-1\neq-model: 1e20 0 0\n", 2, "MODEL NUMBER 1 TO 8"},
        BadCase{"format: VELDO-1\neq-model: -inf 0 0\n", 2, "MODEL NUMBER 1 TO 8"},
        BadCase{"format: VELDO-1\nspare-point: nan 1 1 1\n", 2, "INDEX 1 TO 60"},
        BadCase{"format: VELDO-1\nspare-flow: 3e9 1 1\n", 2, "INDEX 1 TO 60"},
        BadCase{"format: VELDO-1\naxes: 1 1 nan 1 0 0 1 1 1 1\n", 2, "AN INTEGER EXPECTED"},
        BadCase{"format: VELDO-1\nflow-axis: 1 inf 0 1 1\n", 2, "AN INTEGER EXPECTED"},
        BadCase{"format: VELDO-1\nreserved: 0 nan\n", 2, "THE BYTE MUST BE 0 TO 255"},
        BadCase{
            "format: VELDO-1\nplate: 0.1 1e20 0.1 8.9 1.5 14.5 3 5 5 8.5 10 14 5.5 7 0.2 0 0.01\n",
            2, "BEYOND THE PLATE LIMITS"},
        BadCase{
            "format: VELDO-1\nplate: 0.1 14.9 0.1 8.9 1.5 14.5 3 5 5 8.5 10 14 5.5 7 0.2 0 inf\n",
            2, "BEYOND THE PLATE LIMITS"},
        BadCase{"format: VELDO-1\nplate-lines: 12\n", 2, "BEYOND THE PLATE LIMITS"}));

}  // namespace
}  // namespace veldo
