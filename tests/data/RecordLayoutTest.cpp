// The stored layout of the data set file, checked byte by byte against offsets taken from
// the layout tables (written out here by hand, not derived from the encoder).

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "data/DataSetRecords.h"

namespace veldo {
namespace {

// Encodes a data set of known values and reads single bytes, integers, reals and texts back at
// fixed offsets, so a field that moves, changes size or swaps places with another is caught.
// distinctDataSet supplies the values, and the small readers here decode without help from the
// program's own decoder. Parts 1, 2 and 4 have fixed offsets, while those of part 3 depend on the
// number of model parameters and are checked for four and for two. The last test sends all four
// parts through encoder and decoder and compares the records.
float f32At(const Record& r, int at) {
  // Lowest byte first. Each byte is widened to unsigned before its shift, so a top byte of 0x80 or
  // more, as in a negative real, never passes through a signed int: -3.5 is stored as 00 00 60 C0.
  std::uint32_t u = std::uint32_t{r[at]} | std::uint32_t{r[at + 1]} << 8 |
                    std::uint32_t{r[at + 2]} << 16 | std::uint32_t{r[at + 3]} << 24;
  return std::bit_cast<float>(u);
}
int i16At(const Record& r, int at) {
  // The two bytes are joined as an int and then narrowed through 16 bits, which restores the sign:
  // FE FF gives -2, not 65534.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[at] | r[at + 1] << 8));
}
// Returns exactly n bytes, trailing blanks included, so a comparison at full width also checks the
// padding.
std::string textAt(const Record& r, int at, int n) {
  return std::string(reinterpret_cast<const char*>(r.data()) + at, static_cast<std::size_t>(n));
}
// Shows that the part of a record behind its last field is filled with zeros and not left with
// stray bytes.
bool zeroFrom(const Record& r, int at) {
  for (int i = at; i < kRecordSize; ++i)
    if (r[i] != 0) return false;
  return true;
}

// A data set in which every stored field has its own recognisable value.
DataSet distinctDataSet(int nParams) {
  DataSet ds;
  ds.dataSetName.assign("PUMPTST1");
  ds.testCode.assign("VUON");
  ds.obsRadius = 12.5f;
  // All elements are filled, although nPoints below is only 41: the records hold the arrays at
  // full length. The ranges start 100 apart, so a value such as 259 names both its array and its
  // element.
  for (int i = 0; i < kMaxPoints; ++i) {
    ds.obsTime[i] = 100.0f + i;
    ds.obsDrawdown[i] = 200.0f + i;
    ds.calcDrawdown[i] = 300.0f + i;
    ds.flowTime[i] = 400.0f + i;
    ds.flowRate[i] = 500.0f + i;
  }
  // The four counts all differ, so storing one in the place of another shows.
  ds.nPoints = 41;
  ds.nPointsTotal = 43;
  ds.nFlow = 7;
  ds.nFlowTotal = 9;
  ds.casingRadius = 0.25f;
  // Reserved, but stored and read back like any other field; the negative value also tests the
  // sign bit.
  ds.reservedReal = -3.5f;
  // All 19 values go into part 2 whatever nParams is. nParams matters for part 3, where it sets
  // the size of several arrays.
  for (int i = 0; i < 19; ++i) ds.model.param[i] = 1000.0f + i;
  ds.model.modelCode.assign("NU75");
  ds.model.nParams = static_cast<std::int16_t>(nParams);
  // The first and last of the 18 stored flags, bytes 82 and 99 of part 2; they show where the run
  // of flags begins and ends.
  ds.model.paramFixed[0] = true;
  ds.model.paramFixed[17] = true;
  ds.axes.altYLog = true;
  ds.axes.altYDown = false;
  ds.client.assign("Client name");
  ds.location.assign("Location");
  ds.county.assign("County");
  ds.obsWellNo.assign("W0042");
  ds.project.assign("Project");
  ds.testDate.assign("01-JAN-99");
  ds.aquiferName.assign("Sand");
  ds.pumpWellNo.assign("PW001");
  ds.waterTable = 11.0f;
  ds.pumpDuration = 1440.0f;
  // Negative counts check that these fields keep their sign in two bytes.
  ds.axes.xMinorCount = -2;
  ds.axes.yMinorCount = 3;
  ds.axes.xLog = true;
  ds.axes.yLog = false;
  ds.axes.yDown = true;
  ds.axes.manualScale = false;
  ds.axes.altYDivSize = 1.25f;
  ds.axes.altYDivCount = 6;
  ds.axes.altYStart = 0.5f;
  ds.axes.altYStep = 2.5f;
  ds.axes.altYMinorCount = -1;
  ds.testRate = 750.0f;
  ds.wellDepth = 600.0f;
  ds.aquiferThickness = 1300.0f;
  ds.fitError = 0.0125f;
  ds.fitErrorPercent = 2.9f;
  // Part 3 stores n (n + 1) / 2 of these for n parameters: all ten for four, the first three for
  // two.
  for (int i = 0; i < 10; ++i) ds.resolution[i] = 0.1f * (i + 1);
  ds.pumpScreenTop = 43;
  ds.pumpScreenBottom = 183;
  ds.obsScreenTop = 115;
  ds.obsScreenBottom = 214;
  // Whole numbers below 2^24, which a float holds exactly, so the later comparison can be exact.
  ds.screenSpare = {342390.0f, 4658230.0f};
  ds.unitTime = 1;
  ds.unitDrawdown = 2;
  ds.unitFlowVolume = 3;
  ds.unitFlowTime = 4;
  ds.unitDistance = 1;
  ds.unitRadius = 2;
  ds.unitTransVolume = 3;
  ds.unitTransLength = 4;
  ds.unitTransTime = 2;
  PlotPlate& p = ds.plate;
  p.borderLeft = 0.1f;
  p.borderRight = 14.9f;
  p.borderBottom = 0.2f;
  p.borderTop = 8.9f;
  p.dataLeft = 1.5f;
  p.dataRight = 14.5f;
  p.flowBottom = 3.0f;
  p.flowTop = 5.0f;
  p.dataBottom = 5.25f;
  p.dataTop = 8.5f;
  p.modelLeft = 10.0f;
  p.modelRight = 14.0f;
  p.modelBottom = 5.5f;
  p.modelTop = 7.0f;
  p.titleBlockSize = 0.3f;
  p.shrinkFactor = 0.75f;
  p.borderSpacing = 0.01f;
  p.borderLines = 5;
  p.plateLabel.assign("10a ");
  p.labelPlate = true;
  // Neither 0 nor 255, so the byte would come out changed if it were treated as a flag.
  ds.reservedByte = 0x5A;
  p.draftCopy = false;
  p.plotEquivalent = true;
  // The value names its place: 73 is row 7, column 3, counted from 0. That makes the storage order
  // visible when single elements are checked.
  for (int m = 0; m < 8; ++m)
    for (int j = 0; j < 4; ++j) ds.eqModel[m][j] = 10.0f * m + j;
  for (int j = 0; j < 4; ++j) {
    ds.paramLow[j] = 0.5f + j;
    ds.paramHigh[j] = 50.0f + j;
  }
  for (int m = 0; m < 8; ++m) ds.eqModelError[m] = 0.01f * (m + 1);
  ds.axes.xDivSize = 1.5f;
  ds.axes.yDivSize = 1.75f;
  ds.axes.xDivCount = 4;
  ds.axes.yDivCount = 3;
  ds.axes.xStart = 0.1f;
  ds.axes.yStart = 0.01f;
  ds.axes.xStep = 0.0f;
  ds.axes.yStep = 0.5f;
  return ds;
}

// Slot n has parts 1 to 3 in records 3n - 1, 3n and 3n + 1, so 20 slots fill records 2 to 61. The
// fourth parts follow in one block at 61 + n, from 62 to 100, and not beside the other three.
TEST(RecordLayout, RecordNumbers) {
  EXPECT_EQ(part1Record(1), 2);
  EXPECT_EQ(part2Record(1), 3);
  EXPECT_EQ(part3Record(1), 4);
  EXPECT_EQ(part4Record(1), 62);
  EXPECT_EQ(part1Record(20), 59);
  EXPECT_EQ(part3Record(20), 61);
  EXPECT_EQ(part4Record(20), 100);
}

TEST(RecordLayout, HeaderAndEmptySlot) {
  Record h = encodeHeader(FixedText<16>("B:NEXT.VLD"));
  EXPECT_EQ(textAt(h, 0, 4), "VEL2");
  // The name is padded with blanks to 16 characters; zeros begin only after it, at 4 + 16 = 20.
  EXPECT_EQ(textAt(h, 4, 16), "B:NEXT.VLD      ");
  EXPECT_TRUE(zeroFrom(h, 20));
  Record e = encodeEmptySlot();
  // NONE is padded to the eight characters of a data set name and stands where part 1 keeps that
  // name; the mark VEL2 follows it.
  EXPECT_EQ(textAt(e, 0, 12), "NONE    VEL2");
  EXPECT_TRUE(zeroFrom(e, 12));
}

TEST(RecordLayout, Part1) {
  DataSet ds = distinctDataSet(4);
  RunFlags f;
  f.modelComputed = true;
  f.equivalenceValid = true;
  // The submitted byte comes from the third argument, while the other flag bytes come from f.
  Record r = encodePart1(ds, f, true);
  EXPECT_EQ(textAt(r, 0, 8), "PUMPTST1");
  EXPECT_EQ(r[8], 255);  // submitted
  EXPECT_EQ(r[9], 255);  // modelComputed
  EXPECT_EQ(textAt(r, 10, 4), "VUON");
  EXPECT_EQ(f32At(r, 14), 12.5f);
  EXPECT_EQ(f32At(r, 18), 100.0f);
  // Element 59 ends the 60 reals: 18 + 60 x 4 = 258 is where the drawdowns begin, and 258 + 240 =
  // 498 is where nPoints follows.
  EXPECT_EQ(f32At(r, 18 + 59 * 4), 159.0f);
  EXPECT_EQ(f32At(r, 258), 200.0f);
  EXPECT_EQ(f32At(r, 258 + 59 * 4), 259.0f);
  EXPECT_EQ(i16At(r, 498), 41);
  EXPECT_EQ(f32At(r, 500), 0.25f);
  EXPECT_EQ(f32At(r, 504), -3.5f);
  // The total count lies apart from nPoints, behind the two reals at 500 and 504.
  EXPECT_EQ(i16At(r, 508), 43);
  EXPECT_EQ(r[510], 255);
  EXPECT_EQ(r[511], 0);
  // Little-endian: 12.5f is 0x41480000.
  EXPECT_EQ(r[14], 0x00);
  EXPECT_EQ(r[16], 0x48);
  EXPECT_EQ(r[17], 0x41);
  // The same data set with its flags off: the bytes that held 255 become 0, so they do follow the
  // flags.
  Record r2 = encodePart1(ds, RunFlags{}, false);
  EXPECT_EQ(r2[8], 0);
  EXPECT_EQ(r2[9], 0);
  EXPECT_EQ(r2[510], 0);
}

TEST(RecordLayout, Part2) {
  DataSet ds = distinctDataSet(4);
  RunFlags f;
  // One flag on and one off, so the neighbouring bytes 477 and 478 cannot be exchanged unnoticed.
  f.resolutionValid = true;
  f.equivRequested = false;
  Record r = encodePart2(ds, f);
  EXPECT_EQ(f32At(r, 0), 1000.0f);
  // Parameter 18 at 18 x 4 = 72, the last of the 19 reals, though the model has only four
  // parameters.
  EXPECT_EQ(f32At(r, 72), 1018.0f);
  EXPECT_EQ(textAt(r, 76, 4), "NU75");
  EXPECT_EQ(i16At(r, 80), 4);
  EXPECT_EQ(r[82], 255);
  EXPECT_EQ(r[83], 0);
  EXPECT_EQ(r[99], 255);
  EXPECT_EQ(r[100], 255);  // altYLog
  EXPECT_EQ(r[101], 0);    // altYDown
  EXPECT_EQ(textAt(r, 102, 30), "Client name                   ");
  EXPECT_EQ(textAt(r, 132, 8), "Location");
  EXPECT_EQ(textAt(r, 162, 6), "County");
  EXPECT_EQ(textAt(r, 192, 5), "W0042");
  EXPECT_EQ(textAt(r, 197, 7), "Project");
  EXPECT_EQ(textAt(r, 227, 10), "01-JAN-99 ");
  // An odd offset: fields are packed without alignment, so a record cannot be a plain copy of a
  // struct with natural alignment.
  EXPECT_EQ(f32At(r, 237), 300.0f);
  EXPECT_EQ(f32At(r, 237 + 59 * 4), 359.0f);
  EXPECT_EQ(r[477], 255);
  EXPECT_EQ(r[478], 0);
  EXPECT_EQ(f32At(r, 479), 11.0f);
  EXPECT_EQ(f32At(r, 483), 1440.0f);
  EXPECT_EQ(i16At(r, 487), -2);
  EXPECT_EQ(i16At(r, 489), 3);
  // The four axis flags alternate between on and off, so a shift by one byte turns each of them
  // wrong.
  EXPECT_EQ(r[491], 255);
  EXPECT_EQ(r[492], 0);
  EXPECT_EQ(r[493], 255);
  EXPECT_EQ(r[494], 0);
  EXPECT_EQ(f32At(r, 495), 1.25f);
  EXPECT_EQ(i16At(r, 499), 6);
  EXPECT_EQ(f32At(r, 501), 0.5f);
  EXPECT_EQ(f32At(r, 505), 2.5f);
  EXPECT_EQ(i16At(r, 509), -1);
  EXPECT_EQ(r[511], 0);
}

// Part 3 with four parameters, offsets from the field list: 5 reals (0..19), aquifer name
// 20..49, resolution 10 reals 50..89, 6 screen reals 90..113, 9 unit codes 114..131, 17
// plate reals 132..199, borderLines 200, plateLabel 202, 4 bytes 206..209, eqModel 8x4
// reals 210..337, paramLow 338..353, paramHigh 354..369, eqModelError 370..401,
// pumpWellNo 402..406.
TEST(RecordLayout, Part3FourParameters) {
  DataSet ds = distinctDataSet(4);
  Record r = encodePart3(ds);
  EXPECT_EQ(f32At(r, 0), 750.0f);
  EXPECT_EQ(f32At(r, 4), 600.0f);
  EXPECT_EQ(f32At(r, 8), 1300.0f);
  EXPECT_EQ(f32At(r, 12), 0.0125f);
  EXPECT_EQ(f32At(r, 16), 2.9f);
  EXPECT_EQ(textAt(r, 20, 30), "Sand                          ");
  EXPECT_EQ(f32At(r, 50), 0.1f);
  EXPECT_EQ(f32At(r, 86), 1.0f);
  EXPECT_EQ(f32At(r, 90), 43.0f);
  EXPECT_EQ(f32At(r, 102), 214.0f);
  EXPECT_EQ(f32At(r, 106), 342390.0f);
  EXPECT_EQ(f32At(r, 110), 4658230.0f);
  const int units[9] = {1, 2, 3, 4, 1, 2, 3, 4, 2};
  // Nine codes of two bytes each, from 114 to 131. Some values repeat, but neighbours always
  // differ.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(i16At(r, 114 + 2 * i), units[i]) << i;
  // The 17 plate reals in their order: border left, right, bottom, top; data left, right;
  // flow bottom, top; data bottom, top; model left, right, bottom, top; title block size,
  // shrink factor, border spacing.
  const float plate[17] = {0.1f, 14.9f, 0.2f,  8.9f, 1.5f, 14.5f, 3.0f,  5.0f, 5.25f,
                           8.5f, 10.0f, 14.0f, 5.5f, 7.0f, 0.3f,  0.75f, 0.01f};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(f32At(r, 132 + 4 * i), plate[i]) << i;
  EXPECT_EQ(i16At(r, 200), 5);
  EXPECT_EQ(textAt(r, 202, 4), "10a ");
  EXPECT_EQ(r[206], 255);           // labelPlate
  EXPECT_EQ(r[207], 0x5A);          // reserved byte
  EXPECT_EQ(r[208], 0);             // draftCopy
  EXPECT_EQ(r[209], 255);           // plotEquivalent
  EXPECT_EQ(f32At(r, 210), 0.0f);   // eqModel(1,1)
  EXPECT_EQ(f32At(r, 214), 1.0f);   // eqModel(1,2)
  // Four reals after the first element, 210 + 4 x 4 = 226, comes row 2: the table is stored row by
  // row.
  EXPECT_EQ(f32At(r, 226), 10.0f);  // eqModel(2,1)
  EXPECT_EQ(f32At(r, 334), 73.0f);  // eqModel(8,4)
  EXPECT_EQ(f32At(r, 338), 0.5f);
  EXPECT_EQ(f32At(r, 354), 50.0f);
  EXPECT_EQ(f32At(r, 366), 53.0f);
  EXPECT_EQ(f32At(r, 370), 0.01f);
  EXPECT_EQ(f32At(r, 398), 0.08f);
  EXPECT_EQ(textAt(r, 402, 5), "PW001");
  EXPECT_TRUE(zeroFrom(r, 407));
  // The length is also the offset of the first unused byte: 402 plus the five characters of
  // pumpWellNo.
  EXPECT_EQ(part3Length(4), 407);
}

// With two parameters: resolution 3 reals 50..61, screens 62..85, units 86..103, plate
// 104..171, borderLines 172, label 174, bytes 178..181, eqModel 4x2 reals 182..213,
// paramLow 214, paramHigh 222, eqModelError 230..245, pumpWellNo 246..250.
TEST(RecordLayout, Part3TwoParameters) {
  DataSet ds = distinctDataSet(2);
  // Two parameters shorten the resolution from ten reals to three, so everything behind it moves
  // up: the screens begin at 50 + 3 x 4 = 62 instead of 90.
  Record r = encodePart3(ds);
  EXPECT_EQ(f32At(r, 50), 0.1f);
  EXPECT_EQ(f32At(r, 58), 0.3f);
  EXPECT_EQ(f32At(r, 62), 43.0f);
  EXPECT_EQ(i16At(r, 86), 1);
  EXPECT_EQ(i16At(r, 102), 2);
  EXPECT_EQ(f32At(r, 104), 0.1f);
  EXPECT_EQ(i16At(r, 172), 5);
  EXPECT_EQ(textAt(r, 174, 4), "10a ");
  EXPECT_EQ(r[179], 0x5A);
  EXPECT_EQ(f32At(r, 182), 0.0f);   // eqModel(1,1)
  EXPECT_EQ(f32At(r, 186), 1.0f);   // eqModel(1,2)
  // Only the first two columns of a row are stored, so row 2 begins 8 bytes after row 1 and not
  // 16.
  EXPECT_EQ(f32At(r, 190), 10.0f);  // eqModel(2,1)
  // With n parameters the table has 2n rows of n columns. Here row 4, column 2 holds 31 and ends
  // at byte 213, directly before paramLow.
  EXPECT_EQ(f32At(r, 210), 31.0f);  // eqModel(4,2)
  EXPECT_EQ(f32At(r, 214), 0.5f);
  EXPECT_EQ(f32At(r, 218), 1.5f);
  EXPECT_EQ(f32At(r, 222), 50.0f);
  EXPECT_EQ(f32At(r, 230), 0.01f);
  EXPECT_EQ(f32At(r, 242), 0.04f);
  EXPECT_EQ(textAt(r, 246, 5), "PW001");
  EXPECT_TRUE(zeroFrom(r, 251));
  EXPECT_EQ(part3Length(2), 251);
}

TEST(RecordLayout, Part4) {
  DataSet ds = distinctDataSet(4);
  Record r = encodePart4(ds);
  EXPECT_EQ(f32At(r, 0), 400.0f);
  // Two full arrays of 60 reals take bytes 0 to 479, whatever nFlow says; the counts follow at
  // 480.
  EXPECT_EQ(f32At(r, 236), 459.0f);
  EXPECT_EQ(f32At(r, 240), 500.0f);
  EXPECT_EQ(f32At(r, 476), 559.0f);
  EXPECT_EQ(i16At(r, 480), 7);
  EXPECT_EQ(i16At(r, 482), 9);
  EXPECT_EQ(f32At(r, 484), 1.5f);
  EXPECT_EQ(f32At(r, 488), 1.75f);
  EXPECT_EQ(i16At(r, 492), 4);
  EXPECT_EQ(i16At(r, 494), 3);
  EXPECT_EQ(f32At(r, 496), 0.1f);
  EXPECT_EQ(f32At(r, 500), 0.01f);
  EXPECT_EQ(f32At(r, 504), 0.0f);
  // This real ends at byte 511, the last of the record, so there is no tail of zeros to check.
  EXPECT_EQ(f32At(r, 508), 0.5f);
}

// Decoding what was encoded gives back every stored field; a non-zero byte other than 255
// reads as true.
TEST(RecordLayout, DecodeGivesBackTheFields) {
  // Each parameter count gives part 3 other offsets, so the round trip is made for 2, 3 and 4.
  for (int n : {2, 3, 4}) {
    DataSet ds = distinctDataSet(n);
    RunFlags f;
    f.modelComputed = f.resolutionValid = f.equivalenceValid = true;
    DataSet back;
    RunFlags fb;
    decodePart1(encodePart1(ds, f, true), back, fb);
    decodePart2(encodePart2(ds, f), back, fb);
    // Part 2 must be decoded before part 3: it supplies nParams, without which the offsets in part
    // 3 are not known.
    decodePart3(encodePart3(ds), back, back.model.nParams);
    decodePart4(encodePart4(ds), back);
    // Encoding the decoded data set again compares all stored fields at once. A mistake made alike
    // in encoder and decoder would pass here; the offset tests above are there to catch it.
    EXPECT_EQ(encodePart1(back, fb, fb.submitted), encodePart1(ds, f, true));
    EXPECT_EQ(encodePart2(back, fb), encodePart2(ds, f));
    EXPECT_EQ(encodePart3(back), encodePart3(ds));
    EXPECT_EQ(encodePart4(back), encodePart4(ds));
    EXPECT_TRUE(fb.submitted && fb.modelComputed && fb.resolutionValid && fb.equivalenceValid);
    EXPECT_EQ(back.model.modelCode, "NU75");
  }
  Record r = encodePart1(distinctDataSet(2), RunFlags{}, false);
  // The record was encoded with this flag off, so the true value below can come only from the 1
  // written here.
  r[8] = 1;
  DataSet ds;
  RunFlags f;
  decodePart1(r, ds, f);
  EXPECT_TRUE(f.submitted);
}

}  // namespace
}  // namespace veldo
