// The own text format against a reviewed golden file: every data set of the built sample
// file and one with every stored field at an unusual value are written to the byte as the
// file holds them, and read back give the same stored records.
//
// VELDO_WRITE_TEXT_GOLDEN=PATH writes the texts to PATH instead of checking them (for
// making the golden file; review it before it is kept).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataSetOps.h"
#include "data/DataSetRecords.h"
#include "data/DataSetText.h"

namespace veldo {
namespace {

// Record n of the sample file starts at byte (n - 1) * 512, so record 3 starts at 1024.
constexpr std::size_t kRecordBytes = 512;

// The name is also the key of the text in the golden file. The round trip test builds a Case by
// position, so the order of the fields matters.
struct Case {
  std::string name;
  DataSet ds;
  RunFlags flags;
};

std::array<Record, 4> stored(const DataSet& ds, const RunFlags& f) {
  return {encodePart1(ds, f, f.submitted), encodePart2(ds, f), encodePart3(ds), encodePart4(ds)};
}

// The data sets of the built sample file, decoded straight from its records.
std::vector<Case> sampleDataSets() {
  const auto path = std::filesystem::path(VELDO_BINARY_DIR) / "share" / "veldo" / "KELDAR.VLD";
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Record numbers start at 1. A record that does not lie wholly within the file comes back filled
  // with zeros, so a short or absent file causes no read past the end of bytes.
  auto record = [&](long n) {
    Record rec{};
    const auto at = static_cast<std::size_t>(n - 1) * kRecordBytes;
    if (at + kRecordBytes <= bytes.size())
      for (std::size_t i = 0; i < kRecordBytes; ++i)
        rec[i] = static_cast<unsigned char>(bytes[at + i]);
    return rec;
  };
  std::vector<Case> out;
  for (int k = 1; k <= 20; ++k) {
    Case c;
    // Starting from the built-in data set leaves defined values in whatever the four records do
    // not carry.
    c.ds = makeDefaultDataSet();
    // Part 1 is decoded first because it yields the name, and the name tells whether the slot is
    // empty and the other parts can be skipped.
    decodePart1(record(part1Record(k)), c.ds, c.flags);
    if (c.ds.dataSetName == kEmptySlotName) continue;
    decodePart2(record(part2Record(k)), c.ds, c.flags);
    decodePart3(record(part3Record(k)), c.ds,
                std::clamp<int>(c.ds.model.nParams, 0, kMaxModelParams));
    decodePart4(record(part4Record(k)), c.ds);
    // The number is that of the slot, not a running count, so empty slots leave gaps in the names.
    c.name = "sample " + std::to_string(k);
    out.push_back(c);
  }
  return out;
}

// Every stored field away from its default: negative zero, the smallest and largest
// floats, NONE, values with long shortest forms, text with escapes and high bytes.
Case unusualDataSet() {
  Case c;
  c.name = "unusual";
  DataSet& ds = c.ds;
  ds = makeDefaultDataSet();
  c.flags.modelComputed = c.flags.resolutionValid = c.flags.equivalenceValid = true;
  c.flags.submitted = c.flags.equivRequested = true;
  ds.dataSetName.assign(" A\\B\x7F");
  // A hex escape in C++ takes in every hex digit that follows it. The letters after the escapes
  // here and in the model code, X and H, are not hex digits and so stay separate characters.
  ds.testCode.assign("ZQ\xE9X");
  ds.model.modelCode.assign("\x01HT");
  ds.model.nParams = 4;
  for (int i = 0; i < kParamSlots - 1; ++i) ds.model.param[i] = -1.0f / static_cast<float>(i + 3);
  // Setting every third flag makes a shift by one or two positions visible, which a uniform
  // pattern would hide.
  for (int i = 0; i < kFixedFlags; i += 3) ds.model.paramFixed[i] = true;
  // Neighboring unit fields get different indices, so two of them written or read in swapped order
  // change the result.
  ds.unitTime = 4;
  ds.unitDrawdown = 2;
  ds.unitFlowVolume = 3;
  ds.unitFlowTime = 4;
  ds.unitDistance = 2;
  ds.unitRadius = 3;
  ds.unitTransVolume = 2;
  ds.unitTransLength = 4;
  ds.unitTransTime = 3;
  ds.testRate = kNone;
  // Negative zero compares equal to zero as a float, so a lost sign shows only in the text or in
  // the encoded bytes.
  ds.obsRadius = -0.0f;
  ds.wellDepth = std::numeric_limits<float>::denorm_min();
  ds.aquiferThickness = std::numeric_limits<float>::max();
  ds.casingRadius = std::numeric_limits<float>::lowest();
  ds.waterTable = std::numeric_limits<float>::min();
  ds.pumpDuration = 1.0f / 3.0f;
  ds.pumpScreenTop = -12.5f;
  ds.pumpScreenBottom = 1e-30f;
  ds.obsScreenTop = 7e7f;
  ds.obsScreenBottom = -3e-5f;
  ds.screenSpare = {123456789.0f, -0.1f};
  // The value holds a real backslash followed by x41. If the writer left the backslash as it is, a
  // reader that resolves escapes could return the letter A instead.
  ds.client.assign("\\x41 is not an escape here   ");
  ds.location.assign("\t tab then blanks");
  ds.county.assign("\xFF\xFE\x80");
  ds.obsWellNo.assign("  5");
  // The colon and the # also mark header keys and comments in text files, so here they must be
  // taken as part of the value.
  ds.project.assign("a: b: c # not a comment");
  ds.testDate.assign("31/12/1999");
  ds.aquiferName.assign("\x1B[0m");
  ds.pumpWellNo.assign("PW-1\\");
  ds.fitError = 2.5e-8f;
  ds.fitErrorPercent = 99999.99f;
  for (int i = 0; i < 10; ++i) ds.resolution[i] = static_cast<float>(i) - 4.75f;
  // The exponents run from -30 for m = 0, j = 0 to 29 for m = 7, j = 3 and none occurs twice, so
  // exchanged elements are noticed.
  for (int m = 0; m < 8; ++m)
    for (int j = 0; j < 4; ++j) ds.eqModel[m][j] = std::ldexp(1.0f, m * 8 - 30 + j);
  ds.paramLow = {-1, -2e10f, 3e-10f, 0.7f};
  ds.paramHigh = {kNone, 5, -0.0f, 1.1f};
  // For i = 0 this gives negative zero, not plain zero.
  for (int i = 0; i < 8; ++i) ds.eqModelError[i] = -static_cast<float>(i) / 9.0f;
  PlotPlate& p = ds.plate;
  // The first fourteen pointers are filled by the loop below, from 99.99 down to about 7.69; the
  // last three are set one by one. A new pointer must respect this split.
  float* plate[] = {&p.borderLeft,   &p.borderRight, &p.borderBottom,   &p.borderTop,
                    &p.dataLeft,     &p.dataRight,   &p.flowBottom,     &p.flowTop,
                    &p.dataBottom,   &p.dataTop,     &p.modelLeft,      &p.modelRight,
                    &p.modelBottom,  &p.modelTop,    &p.titleBlockSize, &p.shrinkFactor,
                    &p.borderSpacing};
  // Within the limits a plate from a file is held to.
  for (std::size_t i = 0; i < 14; ++i) *plate[i] = 99.99f - 7.1f * static_cast<float>(i);
  p.titleBlockSize = 0.5f;
  p.shrinkFactor = -2.0f / 3.0f;
  p.borderSpacing = 1e-6f;
  p.borderLines = 9;
  p.plateLabel.assign("\\9 ");
  p.labelPlate = p.draftCopy = p.plotEquivalent = true;
  AxisSettings& ax = ds.axes;
  ax.xDivSize = 2.54f;
  ax.yDivSize = -1e-3f;
  // These are the largest and smallest values of a 16-bit signed integer.
  ax.xDivCount = 32767;
  ax.yDivCount = -32768;
  ax.xStart = 1e-7f;
  ax.yStart = -9.875f;
  ax.xStep = 0.2f;
  ax.yStep = 33.3f;
  ax.xMinorCount = -9;
  ax.yMinorCount = 12;
  ax.xLog = false;
  ax.yLog = false;
  ax.yDown = ax.manualScale = true;
  ax.altYDivSize = 0.15f;
  ax.altYDivCount = -1;
  ax.altYStart = 1e15f;
  ax.altYStep = -0.5f;
  ax.altYMinorCount = 300;
  ax.altYLog = ax.altYDown = true;
  ds.reservedReal = -7.0e-3f;
  ds.reservedByte = 255;
  // Of 57 points 41 are active, which leaves 16 masked. The loop below fills all kMaxPoints slots,
  // so values beyond the total have to survive as well.
  ds.nPointsTotal = 57;
  ds.nPoints = 41;
  for (int i = 0; i < kMaxPoints; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ds.obsTime[k] = std::pow(1.37f, static_cast<float>(i)) * 0.001f;
    // The values cycle from -3 to 3, so they include a zero, which a plain table would refuse as a
    // drawdown.
    ds.obsDrawdown[k] = static_cast<float>(i % 7) - 3.0f;
    ds.calcDrawdown[k] = 1.0f / static_cast<float>(i + 1);
  }
  ds.nFlowTotal = 5;
  ds.nFlow = 3;
  // Even slots get only a time and odd slots only a rate: i = 2 sets flowTime[2] to 3 and
  // flowRate[3] to -2/7. The write to i + 1 relies on kMaxFlow being even.
  for (int i = 0; i < kMaxFlow; i += 2) {
    ds.flowTime[static_cast<std::size_t>(i)] = static_cast<float>(i) * 1.5f;
    ds.flowRate[static_cast<std::size_t>(i + 1)] = -static_cast<float>(i) / 7.0f;
  }
  return c;
}

std::vector<Case> allCases() {
  std::vector<Case> cases = sampleDataSets();
  cases.push_back(unusualDataSet());
  return cases;
}

std::string written(const Case& c) {
  std::ostringstream out;
  writeDataSetText(c.ds, c.flags, out);
  return out.str();
}

std::string goldenPath() {
  return std::string(VELDO_SOURCE_DIR) + "/tests/data/reference/dataset_text.txt";
}

// The golden file: each case as "=== name" then the text it is written as.
std::map<std::string, std::string> readGolden() {
  std::map<std::string, std::string> golden;
  // Binary mode keeps the bytes as they are, with no translation of line ends on any platform.
  std::ifstream in(goldenPath(), std::ios::binary);
  std::string line, name;
  while (std::getline(in, line)) {
    // rfind with position 0 matches only at the start of the line. Text lines get back the newline
    // that getline removed, so the pieces can be compared byte for byte.
    if (line.rfind("=== ", 0) == 0)
      name = line.substr(4);
    else
      golden[name] += line + "\n";
  }
  return golden;
}

TEST(DataSetTextGolden, WritesTheReviewedBytes) {
  const std::vector<Case> cases = allCases();
  // Seven samples and the unusual case make eight. The check comes before the write branch, so an
  // absent sample file cannot lead to a golden file with too few cases.
  ASSERT_EQ(cases.size(), 8u) << "the built sample file holds seven data sets";
  if (const char* path = std::getenv("VELDO_WRITE_TEXT_GOLDEN")) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const Case& c : cases) out << "=== " << c.name << "\n" << written(c);
    // The run is reported as skipped rather than passed, because nothing was compared.
    GTEST_SKIP() << "written to " << path;
  }
  const auto golden = readGolden();
  for (const Case& c : cases) {
    const auto it = golden.find(c.name);
    ASSERT_NE(it, golden.end()) << c.name;
    EXPECT_EQ(written(c), it->second) << c.name;
  }
}

TEST(DataSetTextGolden, ReadsBackEveryStoredField) {
  for (const Case& c : allCases()) {
    DataSet back = makeDefaultDataSet();
    // These fillers occur in no expected result as a whole, so an array the reader fails to
    // replace shows up in the comparisons below.
    back.obsTime.fill(99);
    back.flowRate.fill(-99);
    RunFlags fb;
    std::istringstream in(written(c));
    TextReadResult r = readDataSetText(in, makeDefaultDataSet(), back, fb);
    ASSERT_TRUE(r.ok) << c.name << " " << r.line << ": " << r.error;
    EXPECT_FALSE(r.plainTable);
    // Comparing encoded records compares bytes, which also tells negative zero from zero.
    EXPECT_EQ(stored(back, fb), stored(c.ds, c.flags)) << c.name;
    // Fields the records carry only in part, or that the records pad.
    EXPECT_EQ(back.flowTime, c.ds.flowTime) << c.name;
    EXPECT_EQ(back.flowRate, c.ds.flowRate) << c.name;
    EXPECT_EQ(back.pumpWellNo, c.ds.pumpWellNo) << c.name;
    EXPECT_EQ(back.plate.plateLabel, c.ds.plate.plateLabel) << c.name;
    EXPECT_EQ(back.axes, c.ds.axes) << c.name;
    EXPECT_EQ(fb.modelComputed, c.flags.modelComputed) << c.name;
    EXPECT_EQ(fb.resolutionValid, c.flags.resolutionValid) << c.name;
    EXPECT_EQ(fb.equivalenceValid, c.flags.equivalenceValid) << c.name;
    EXPECT_EQ(fb.submitted, c.flags.submitted) << c.name;
    EXPECT_EQ(fb.equivRequested, c.flags.equivRequested) << c.name;
    // Saved again, the same text.
    EXPECT_EQ(written(Case{c.name, back, fb}), written(c)) << c.name;
  }
}

}  // namespace
}  // namespace veldo
