// Storing, fetching, opening, chaining and purging through the data set file.

#include <sys/resource.h>

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "FileFixture.h"
#include "data/DataSetRecords.h"

namespace veldo::test {
namespace {

std::vector<unsigned char> recordOf(const std::vector<unsigned char>& bytes, long n) {
  auto at = static_cast<std::size_t>((n - 1) * kRecordSize);
  if (bytes.size() < at + kRecordSize) return {};
  return {bytes.begin() + static_cast<long>(at),
          bytes.begin() + static_cast<long>(at) + kRecordSize};
}
std::string textOf(const std::vector<unsigned char>& rec, int at, int n) {
  return std::string(reinterpret_cast<const char*>(rec.data()) + at, static_cast<std::size_t>(n));
}

using DataSetFileTest = FileFixture;

TEST_F(DataSetFileTest, NewFileIsInitialisedAndEmpty) {
  open("NEW");
  ASSERT_TRUE(file.fileOpen);
  EXPECT_EQ(file.fileName, "A:NEW.VLD");
  EXPECT_TRUE(said(" CREATING FILE A:NEW.VLD       ......"));
  auto bytes = fileBytes(hostPath("NEW.VLD"));
  ASSERT_EQ(bytes.size(), 61u * 512u);
  auto h = recordOf(bytes, 1);
  EXPECT_EQ(textOf(h, 0, 20), "VEL2                ");
  for (int i = 20; i < 512; ++i) ASSERT_EQ(h[i], 0) << i;
  for (long r = 2; r <= 61; ++r) {
    auto rec = recordOf(bytes, r);
    ASSERT_EQ(textOf(rec, 0, 12), "NONE    VEL2") << r;
    for (int i = 12; i < 512; ++i) ASSERT_EQ(rec[i], 0) << r;
  }
  const int beepsBefore = keys->beeps();
  SHWFIL(*ctx);
  EXPECT_EQ(console->readText(2, 5, 26), "FILE \"A:NEW.VLD\" IS EMPTY!");
  get("X");
  EXPECT_TRUE(said("  FILE EMPTY"));
  EXPECT_EQ(keys->beeps() - beepsBefore, 2);  // the bell of the empty directory and of the message
}

TEST_F(DataSetFileTest, RefusedCreateLeavesNoFile) {
  keys->type("N");
  FixedText<16> n("NOPE");
  OPNRFL(*ctx, n, false);
  EXPECT_FALSE(file.fileOpen);
  EXPECT_FALSE(std::filesystem::exists(hostPath("NOPE.VLD")));
  EXPECT_TRUE(n.blank());
}

TEST_F(DataSetFileTest, TwentySavesFillTheFile) {
  open("FULL");
  for (int i = 1; i <= 20; ++i) store("SAVE", "SET" + std::to_string(i));
  EXPECT_EQ(file.dirCount, 20);
  store("SAVE", "SET21");
  EXPECT_EQ(file.dirCount, 20);
  EXPECT_TRUE(said("FILE FULL -- DATA NOT SAVED"));
  auto before = fileBytes(hostPath("FULL.VLD"));
  EXPECT_EQ(before.size(), 100u * 512u);
  // REPLACE of a present name still works on a full file.
  ds.testRate = 123;
  store("REPLACE", "SET7");
  EXPECT_EQ(file.dirCount, 20);
  ds = makeDefaultDataSet();
  get("SET7");
  EXPECT_EQ(ds.dataSetName, "SET7");
  EXPECT_EQ(ds.testRate, 123.0f);
  // Reopened, the directory is the twenty names in order.
  open("FULL");
  ASSERT_EQ(file.dirCount, 20);
  EXPECT_EQ(file.dirName[0], "SET1");
  EXPECT_EQ(file.dirName[19], "SET20");
}

TEST_F(DataSetFileTest, SaveRefusesPresentNameReplaceAndSubmitOverwriteInPlace) {
  open("MARK");
  store("SAVE", "ONE");
  store("SAVE", "TWO");
  auto original = fileBytes(hostPath("MARK.VLD"));
  ds.testRate = 999;
  store("SAVE", "ONE");
  EXPECT_TRUE(said("  ONE      ALREADY PERMANENT. RENAME OR REPLACE"));
  EXPECT_EQ(fileBytes(hostPath("MARK.VLD")), original);

  store("SUBMIT", "ONE");
  EXPECT_EQ(file.dirCount, 2);
  EXPECT_TRUE(file.dirSubmitted[0]);
  auto bytes = fileBytes(hostPath("MARK.VLD"));
  EXPECT_EQ(recordOf(bytes, 2)[8], 255);
  EXPECT_EQ(recordOf(bytes, 5), recordOf(original, 5));  // data set TWO untouched
  SHWFIL(*ctx);
  EXPECT_EQ(console->readText(5, 1, 18), " 1  ONE      *    ");
  EXPECT_EQ(console->readText(12, 7, 30), "\"*\" DENOTES SUBMITTED DATA SET");

  store("REPLACE", "ONE");
  EXPECT_FALSE(file.dirSubmitted[0]);
  bytes = fileBytes(hostPath("MARK.VLD"));
  EXPECT_EQ(recordOf(bytes, 2)[8], 0);
  SHWFIL(*ctx);
  EXPECT_EQ(console->readText(12, 5, 23), " NO DATA SETS SUBMITTED");

  // REPLACE of a name that is not there appends it.
  store("REPLACE", "THREE");
  EXPECT_EQ(file.dirCount, 3);
  EXPECT_EQ(file.dirName[2], "THREE");
}

TEST_F(DataSetFileTest, FetchAppliesItsRules) {
  open("RULES");
  ds.unitTime = 0;
  ds.unitRadius = 7;
  ds.nPoints = 20;
  ds.nPointsTotal = 10;  // fewer than the active points: raised on fetch
  flags.resolutionValid = true;
  flags.modelComputed = false;
  flags.equivalenceValid = true;
  store("SAVE", "UNITS");
  ds = makeDefaultDataSet();
  flags = RunFlags{};
  get("UNITS");
  EXPECT_EQ(ds.unitTime, 1);
  EXPECT_EQ(ds.unitRadius, 1);
  EXPECT_EQ(ds.unitDrawdown, 3);
  EXPECT_EQ(ds.nPointsTotal, 20);
  EXPECT_FALSE(flags.resolutionValid);
  EXPECT_FALSE(flags.equivalenceValid);
  EXPECT_FALSE(flags.submitted);
}

// A stored plate no plate form could have made (a side of NONE, an infinite spacing) is
// not taken by GET: the data set comes with the built-in plate layout, and says so.
TEST_F(DataSetFileTest, GetRefusesAPlateBeyondItsLimits) {
  open("PLATES");
  struct Case {
    const char* name;
    void (*spoil)(PlotPlate&);
    bool kept;
  } cases[] = {
      {"NONERGT", [](PlotPlate& p) { p.borderRight = 1.0e20f; }, false},
      {"INFSPACE", [](PlotPlate& p) { p.borderSpacing = std::numeric_limits<float>::infinity(); },
       false},
      {"NANTOP", [](PlotPlate& p) { p.modelTop = std::numeric_limits<float>::quiet_NaN(); }, false},
      {"LINES", [](PlotPlate& p) { p.borderLines = 10; }, false},
      {"BIGTITLE", [](PlotPlate& p) { p.titleBlockSize = 0.6f; }, false},
      {"LARGE",
       [](PlotPlate& p) {
         p.borderRight = 100.0f;
         p.borderSpacing = 1.0f;
       },
       true},
  };
  for (const Case& c : cases) {
    ds = makeDefaultDataSet();
    c.spoil(ds.plate);
    ds.plate.plateLabel.assign("7b");
    store("SAVE", c.name);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ds = makeDefaultDataSet();
    keys->transcript.clear();
    get(c.name);
    EXPECT_EQ(ds.dataSetName, c.name);  // the data set itself is fetched
    EXPECT_EQ(ds.plate.plateLabel, FixedText<4>("7b"));
    if (c.kept) {
      EXPECT_FLOAT_EQ(ds.plate.borderRight, 100.0f);
      EXPECT_FALSE(said("BUILT-IN PLATE"));
    } else {
      EXPECT_FLOAT_EQ(ds.plate.borderRight, 14.9f);
      EXPECT_FLOAT_EQ(ds.plate.borderSpacing, 0.01f);
      EXPECT_FLOAT_EQ(ds.plate.modelTop, 7.0f);
      EXPECT_EQ(ds.plate.borderLines, 5);
      EXPECT_TRUE(said(" PLATE OF " + std::string(c.name) +
                       " IS BEYOND ITS LIMITS -- BUILT-IN PLATE LAYOUT USED"));
    }
  }
}

// OPEN of a name that climbs with ".." creates the file at the root of the drive, never in
// the directory the drive is mapped from.
TEST_F(DataSetFileTest, OpenStaysOnItsDrive) {
  for (const char* name : {"A:\\..\\UP1.VLD", "A:..\\UP2.VLD", "A:/../UP3.VLD"}) {
    open(name);
    EXPECT_TRUE(file.fileOpen) << name;
  }
  for (const char* made : {"UP1.VLD", "UP2.VLD", "UP3.VLD"}) {
    EXPECT_TRUE(std::filesystem::exists(hostPath(made))) << made;
    EXPECT_FALSE(std::filesystem::exists(dir / made)) << made;
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / made)) << made;
  }
}

// Two programs on one file would take the same free slot. The second is told the file is
// in use and may open it to read only; the lock goes when the first closes the file or
// opens another.
TEST_F(DataSetFileTest, ASecondProgramIsRefusedWhileTheFirstHoldsTheFile) {
  open("SHARED");
  store("SAVE", "FIRST");
  DataSet ds2 = makeDefaultDataSet();
  RunFlags flags2;
  DataSetFile file2;
  file2.defaultDrive = 'A';
  StatementFileNamePrompt prompt2(*kb, file2.defaultDrive);
  FileContext second{ds2, flags2, file2, *console, prompt2};
  auto openSecond = [&](const char* answer) {
    keys->type(answer);
    FixedText<16> n("SHARED");
    OPNRFL(second, n, false);
    keys->clearKeys();
  };
  openSecond("N");
  EXPECT_FALSE(file2.fileOpen);
  EXPECT_TRUE(said(" FILE A:SHARED.VLD IS IN USE BY ANOTHER PROGRAM -- NOT OPENED."));

  openSecond("Y");  // to read only
  ASSERT_TRUE(file2.fileOpen);
  FixedText<8> name("FIRST");
  EXPECT_TRUE(FILEIO(second, name, FixedText<10>("GET")));
  EXPECT_EQ(ds2.dataSetName, "FIRST");
  const auto before = fileBytes(hostPath("SHARED.VLD"));
  ds2.dataSetName.assign("SECOND");
  EXPECT_FALSE(FILEIO(second, name, FixedText<10>("SAVE")));
  EXPECT_TRUE(said("IN USE BY ANOTHER PROGRAM, OPEN TO READ ONLY -- DATA NOT SAVED"));
  EXPECT_EQ(fileBytes(hostPath("SHARED.VLD")), before);
  EXPECT_EQ(file2.dirCount, 1);

  // The first program opens another file: the second may now write.
  open("OTHER");
  keys->transcript.clear();
  openSecond("");  // asks nothing
  ASSERT_TRUE(file2.fileOpen);
  EXPECT_FALSE(said("IN USE"));
  EXPECT_TRUE(FILEIO(second, name, FixedText<10>("SAVE")));
  EXPECT_EQ(file2.dirCount, 2);
  // And the first is refused in its turn, until the second closes the file.
  keys->type("N");
  FixedText<16> shared("SHARED");
  OPNRFL(*ctx, shared, false);
  EXPECT_FALSE(file.fileOpen);
  file2.unit.close();
  file2.fileOpen = false;
  open("SHARED");
  EXPECT_TRUE(file.fileOpen);
  EXPECT_EQ(file.dirCount, 2);
}

TEST_F(DataSetFileTest, GetOfAbsentNameListsTheDirectory) {
  open("LIST");
  for (int i = 1; i <= 6; ++i) store("SAVE", "D" + std::to_string(i));
  get("NOSUCH");
  EXPECT_TRUE(said(" NOSUCH   NOT FOUND. TRY ONE OF"));
  EXPECT_TRUE(said("  D1       D2       D3       D4       D5      "));
  EXPECT_EQ(ds.dataSetName, "D6");
}

TEST_F(DataSetFileTest, PurgeMovesTheLastDataSetWithAllFourRecords) {
  open("PURGE");
  for (int i = 1; i <= 5; ++i) {
    ds.nFlow = ds.nFlowTotal = static_cast<std::int16_t>(i);
    ds.axes.xStart = static_cast<float>(i);
    store("SAVE", "P" + std::to_string(i));
  }
  auto before = fileBytes(hostPath("PURGE.VLD"));
  keys->type("2\nY\n");
  PURGV(*ctx);
  ASSERT_EQ(file.dirCount, 4);
  EXPECT_EQ(file.dirName[1], "P5");
  EXPECT_EQ(file.dirName[4], "NONE    ");
  auto after = fileBytes(hostPath("PURGE.VLD"));
  // Data set 5 (records 14, 15, 16, 70) now stands in slot 2 (records 5, 6, 7, 64).
  EXPECT_EQ(recordOf(after, 5), recordOf(before, 14));
  EXPECT_EQ(recordOf(after, 6), recordOf(before, 15));
  EXPECT_EQ(recordOf(after, 7), recordOf(before, 16));
  EXPECT_EQ(recordOf(after, 64), recordOf(before, 70));
  for (long r : {14L, 15L, 16L}) {
    auto rec = recordOf(after, r), old = recordOf(before, r);
    EXPECT_EQ(textOf(rec, 0, 8), "NONE    ");
    EXPECT_TRUE(std::equal(rec.begin() + 8, rec.end(), old.begin() + 8));
  }
  for (long r : {2L, 3L, 4L, 8L, 62L, 66L}) EXPECT_EQ(recordOf(after, r), recordOf(before, r));
  open("PURGE");
  ASSERT_EQ(file.dirCount, 4);
  get("P5");
  EXPECT_EQ(ds.nFlow, 5);
  EXPECT_EQ(ds.axes.xStart, 5.0f);

  // Purging the last one only marks its slot empty.
  keys->type("4\nY\n");
  PURGV(*ctx);
  EXPECT_EQ(file.dirCount, 3);
  open("PURGE");
  EXPECT_EQ(file.dirCount, 3);
}

TEST_F(DataSetFileTest, PurgeOutOfRangeAndNoChangeNothing) {
  open("KEEP");
  store("SAVE", "K1");
  auto before = fileBytes(hostPath("KEEP.VLD"));
  keys->type("3\n");
  keys->press(key::Enter);  // closes the " NOT AVAILABLE" window
  PURGV(*ctx);
  keys->type("1\nN\n");
  PURGV(*ctx);
  EXPECT_EQ(file.dirCount, 1);
  EXPECT_EQ(fileBytes(hostPath("KEEP.VLD")), before);
}

// A purge whose later writes fail once the last slot already reads empty: the directory
// follows the file, so the next data set stored is found again.
TEST_F(DataSetFileTest, PurgeInterruptedAfterTheSlotIsMarked) {
  open("CUT");
  for (int i = 1; i <= 3; ++i) store("SAVE", "C" + std::to_string(i));
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit lim = old;
  lim.rlim_cur = 8 * 512;  // record 8 (part 1 of data set 3) can be written, record 9 not
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  keys->type("3\nY\n");
  keys->press(key::Enter);  // closes the " WRITE ERROR IN PURGE" window
  PURGV(*ctx);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(file.dirCount, 2);
  store("SAVE", "NEW");
  open("CUT");
  ASSERT_EQ(file.dirCount, 3);
  EXPECT_EQ(file.dirName[2], "NEW");
}

TEST_F(DataSetFileTest, EmptyFirstSlotGivesEmptyDirectory) {
  open("HOLE");
  store("SAVE", "A1");
  store("SAVE", "A2");
  auto bytes = fileBytes(hostPath("HOLE.VLD"));
  std::memcpy(bytes.data() + 512, "NONE    ", 8);
  writeBytes(hostPath("HOLE.VLD"), bytes);
  open("HOLE");
  ASSERT_TRUE(file.fileOpen);
  EXPECT_EQ(file.dirCount, 0);
}

TEST_F(DataSetFileTest, ChainsOfTwoFilesOpenInOrder) {
  open("FIRST");
  store("SAVE", "F1");
  open("SECOND", true);  // chain FIRST to SECOND, then open SECOND
  ASSERT_TRUE(file.fileOpen);
  EXPECT_EQ(file.fileName, "A:SECOND.VLD");
  store("SAVE", "S1");
  auto head = recordOf(fileBytes(hostPath("FIRST.VLD")), 1);
  EXPECT_EQ(textOf(head, 0, 20), "VEL2A:SECOND.VLD    ");

  // Following the links from the first file reaches the second.
  open("FIRST");
  EXPECT_EQ(file.chainName, "A:SECOND.VLD");
  SHWFIL(*ctx);
  EXPECT_EQ(console->readText(14, 5, 31), "FILE IS CHAINED TO A:SECOND.VLD");
  FixedText<16> next = file.chainName;
  OPNRFL(*ctx, next, false);
  ASSERT_TRUE(file.fileOpen);
  EXPECT_EQ(file.dirName[0], "S1");
  EXPECT_TRUE(file.chainName.blank());
}

// GET with no file open asks for one with the input dialog, then looks the name up.
TEST_F(DataSetFileTest, GetWithoutOpenFileAsksForOne) {
  open("ASKED");
  store("SAVE", "THERE");
  file.unit.close();
  file.fileOpen = false;
  keys->type("asked\n");
  get("THERE");
  EXPECT_TRUE(file.fileOpen);
  EXPECT_EQ(file.fileName, "A:ASKED.VLD");
  EXPECT_EQ(ds.dataSetName, "THERE");
}

TEST_F(DataSetFileTest, ChainWithoutOpenFileIsRefused) {
  FixedText<16> n("OTHER");
  OPNRFL(*ctx, n, true);
  EXPECT_FALSE(file.fileOpen);
  EXPECT_TRUE(said(" CANNOT CHAIN FILE"));
}

TEST_F(DataSetFileTest, UnmappedDriveIsRefusedWithoutCreating) {
  FixedText<16> n("Q:DATA");
  OPNRFL(*ctx, n, false);  // no key is typed: the create question would run out of keys
  EXPECT_FALSE(file.fileOpen);
  EXPECT_TRUE(said("  CANNOT OPEN FILE \"Q:DATA.VLD      \"."));
}

TEST_F(DataSetFileTest, IllegalNameChangesNothing) {
  open("BASE");
  FixedText<16> n("ABCDEFGHIJKLM");  // 13 characters without a drive
  OPNRFL(*ctx, n, true);
  EXPECT_TRUE(file.fileOpen);
  EXPECT_EQ(file.fileName, "A:BASE.VLD");
  EXPECT_TRUE(file.chainName.blank());
  EXPECT_TRUE(said(" ILLEGAL FILE NAME: ABCDEFGHIJKLM   "));  // the 16 characters of the name
}

// A failed store of one data set leaves the others as they were: here the file may not
// grow, so the new data set's part 4 (record 68) cannot be written.
TEST_F(DataSetFileTest, FailedWriteLeavesOtherDataSetsIntact) {
  open("FAIL");
  for (int i = 1; i <= 3; ++i) store("SAVE", "G" + std::to_string(i));
  auto before = fileBytes(hostPath("FAIL.VLD"));
  ASSERT_EQ(before.size(), 66u * 512u);
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit lim = old;
  lim.rlim_cur = before.size();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  store("SAVE", "G4");
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_TRUE(said(" WRITE ERROR IN VLD FILE."));
  EXPECT_EQ(fileBytes(hostPath("FAIL.VLD")), before);
  // The name never reached the disk, so the slot is not kept in the directory: the next
  // data set stored takes it and is found again when the file is reopened.
  EXPECT_EQ(file.dirCount, 3);
  store("SAVE", "G5");
  EXPECT_EQ(file.dirCount, 4);
  open("FAIL");
  ASSERT_EQ(file.dirCount, 4);
  EXPECT_EQ(file.dirName[3], "G5");
  get("G2");
  EXPECT_EQ(ds.dataSetName, "G2");
  get("G5");
  EXPECT_EQ(ds.dataSetName, "G5");
}

// A failed REPLACE of a submitted data set: part 1 (with the mark) is written last and is
// not reached, so the mark stays as the file still has it.
TEST_F(DataSetFileTest, FailedReplaceKeepsTheMarkTheFileHolds) {
  open("MARKED");
  store("SAVE", "M1");
  store("SUBMIT", "M2");
  const auto before = fileBytes(hostPath("MARKED.VLD"));
  ASSERT_EQ(before.size(), 64u * 512u);
  // Writes past record 61 fail: part 4 of M2 (record 64) cannot be written in place.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit lim = old;
  lim.rlim_cur = 61 * 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  store("REPLACE", "M2");
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_TRUE(said(" WRITE ERROR IN VLD FILE."));
  EXPECT_EQ(fileBytes(hostPath("MARKED.VLD")), before);
  EXPECT_EQ(file.dirCount, 2);
  EXPECT_TRUE(file.dirSubmitted[1]);
  SHWFIL(*ctx);
  EXPECT_EQ(console->readText(12, 7, 30), "\"*\" DENOTES SUBMITTED DATA SET");
}

TEST_F(DataSetFileTest, DamagedDataSetIsNotHalfFetched) {
  open("BAD");
  store("SAVE", "GOOD");
  ds.model.nParams = 4;
  store("SAVE", "BROKEN");
  auto bytes = fileBytes(hostPath("BAD.VLD"));
  bytes[static_cast<std::size_t>(5 * 512 + 80)] = 9;  // nParams of data set 2 (record 6)
  writeBytes(hostPath("BAD.VLD"), bytes);
  open("BAD");
  get("GOOD");
  DataSet before = ds;
  get("BROKEN");
  EXPECT_TRUE(said(" READ ERROR IN VLD FILE."));
  EXPECT_EQ(ds.dataSetName, "GOOD");
  EXPECT_EQ(std::memcmp(&ds.obsTime, &before.obsTime, sizeof ds.obsTime), 0);
  EXPECT_EQ(fileBytes(hostPath("BAD.VLD")), bytes);
}

// A file put together byte by byte from the layout, as another program would write it.
TEST_F(DataSetFileTest, ReadsAFileWrittenByAnotherProgram) {
  std::vector<unsigned char> b(62 * 512, 0);
  auto put = [&](long rec, int at, const void* p, std::size_t n) {
    std::memcpy(b.data() + (rec - 1) * 512 + at, p, n);
  };
  auto f32 = [&](long rec, int at, float v) { put(rec, at, &v, 4); };  // the host is little-endian
  auto i16 = [&](long rec, int at, std::int16_t v) { put(rec, at, &v, 2); };
  put(1, 0, "VEL2OTHER.VLD       ", 20);
  for (long r = 2; r <= 61; ++r) put(r, 0, "NONE    VEL2", 12);
  put(2, 0, "FOREIGN \0\0\0\0", 12);  // a stored part 1 has no tag
  b[512 + 9] = 1;                     // modelComputed, any non-zero byte
  put(2, 10, "FCON", 4);
  f32(2, 14, 25.0f);
  f32(2, 18, 1.5f);      // obsTime(1)
  f32(2, 18 + 4, 3.0f);  // obsTime(2)
  f32(2, 258, 0.25f);    // obsDrawdown(1)
  f32(2, 262, 0.5f);
  i16(2, 498, 2);
  f32(2, 500, 0.1f);
  i16(2, 508, 2);
  f32(3, 0, 2e-4f);
  f32(3, 4, 300.0f);
  put(3, 76, "TH35", 4);
  i16(3, 80, 2);
  b[2 * 512 + 83] = 255;  // paramFixed(2)
  put(3, 102, "Another program               ", 30);
  f32(4, 0, 500.0f);  // testRate
  f32(4, 8, 12.0f);   // aquiferThickness
  put(4, 20, "Gravel                        ", 30);
  const std::int16_t units[9] = {2, 1, 1, 4, 1, 1, 1, 1, 4};
  put(4, 86, units, sizeof units);  // after 5 reals, 30 characters, 3 resolution, 6 screens
  put(4, 246, "PW-01", 5);          // the last field with 2 parameters
  i16(62, 480, 0);
  f32(62, 496, 0.5f);       // xStart
  f32(2, 504, 7.5f);        // the reserved real of part 1
  b[3 * 512 + 179] = 0x33;  // the reserved byte of part 3 (2 parameters)
  writeBytes(hostPath("OTHER.VLD"), b);
  open("OTHER");
  ASSERT_TRUE(file.fileOpen);
  EXPECT_EQ(file.chainName, "OTHER.VLD");
  ASSERT_EQ(file.dirCount, 1);
  get("FOREIGN");
  EXPECT_EQ(ds.dataSetName, "FOREIGN");
  EXPECT_TRUE(flags.modelComputed);
  EXPECT_FALSE(flags.submitted);
  EXPECT_EQ(ds.obsRadius, 25.0f);
  EXPECT_EQ(ds.obsTime[1], 3.0f);
  EXPECT_EQ(ds.obsDrawdown[1], 0.5f);
  EXPECT_EQ(ds.nPoints, 2);
  EXPECT_EQ(ds.model.param[1], 300.0f);
  EXPECT_EQ(ds.model.modelCode, "TH35");
  EXPECT_TRUE(ds.model.paramFixed[1]);
  EXPECT_EQ(ds.client.trimmed(), "Another program");
  EXPECT_EQ(ds.testRate, 500.0f);
  EXPECT_EQ(ds.aquiferThickness, 12.0f);
  EXPECT_EQ(ds.aquiferName.trimmed(), "Gravel");
  EXPECT_EQ(ds.unitTime, 2);
  EXPECT_EQ(ds.unitFlowTime, 4);
  EXPECT_EQ(ds.unitTransTime, 4);
  EXPECT_EQ(ds.pumpWellNo, "PW-01");
  EXPECT_EQ(ds.axes.xStart, 0.5f);
  // Stored again, the data set's records are what the other program wrote, in the fields
  // it wrote (the rest of each record is zero in both).
  store("REPLACE", "FOREIGN");
  auto again = fileBytes(hostPath("OTHER.VLD"));
  EXPECT_EQ(std::vector<unsigned char>(again.begin() + 3 * 512, again.begin() + 3 * 512 + 251),
            std::vector<unsigned char>(b.begin() + 3 * 512, b.begin() + 3 * 512 + 251));
  // The reserved values are carried through as read.
  float reserved = 0;
  std::memcpy(&reserved, again.data() + 512 + 504, 4);
  EXPECT_EQ(reserved, 7.5f);
  EXPECT_EQ(again[3 * 512 + 179], 0x33);
  EXPECT_EQ(again[512 + 9], 255);  // true is written as 255
}

struct DamageCase {
  const char* what;
  std::size_t keepBytes;  // the file cut to this length (0: not cut)
  bool nameInSlot2;       // slot 2 claims a data set whose records are not there
  bool garbage = false;   // every byte replaced by noise
};

class DamagedFileTest : public FileFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsReportedAndLeftAsItWas) {
  open("DMG");
  store("SAVE", "FIRST");  // records 1..62
  auto bytes = fileBytes(hostPath("DMG.VLD"));
  const DamageCase& c = GetParam();
  if (c.keepBytes) bytes.resize(c.keepBytes);
  if (c.nameInSlot2) std::memcpy(bytes.data() + 4 * 512, "GHOST   ", 8);
  if (c.garbage) {
    std::uint32_t x = 12345;
    for (auto& b : bytes) {
      x = x * 1664525u + 1013904223u;
      b = static_cast<unsigned char>(x >> 24);
    }
  }
  writeBytes(hostPath("DMG.VLD"), bytes);
  FixedText<16> n("DMG");
  OPNRFL(*ctx, n, false);  // no keys: any question would end the test
  EXPECT_FALSE(file.fileOpen) << c.what;
  EXPECT_TRUE(said("IS DAMAGED OR NOT A DATA SET FILE")) << c.what;
  EXPECT_EQ(fileBytes(hostPath("DMG.VLD")), bytes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest,
                         ::testing::Values(DamageCase{"shorter than a header", 100, false},
                                           DamageCase{"header only", 512, false},
                                           DamageCase{"directory cut short", 20 * 512 + 7, false},
                                           DamageCase{"part 4 of the data set cut", 61 * 512 + 300,
                                                      false},
                                           DamageCase{"a name past the end of the file", 0, true},
                                           DamageCase{"garbage bytes", 0, false, true}));

struct FlextCase {
  const char* typed;
  char drive;
  const char* expected;  // blank: refused
};

class FlextTest : public FileFixture, public ::testing::WithParamInterface<FlextCase> {};

TEST_P(FlextTest, CompletesOrRefuses) {
  const FlextCase& c = GetParam();
  char drive = c.drive;
  FixedText<16> name;
  FLEXT(*console, drive, c.typed, "VLD", name);
  EXPECT_EQ(name.trimmed(), c.expected) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlextTest,
    ::testing::Values(FlextCase{"ABC", ' ', "ABC.VLD"}, FlextCase{"ABC", 'B', "B:ABC.VLD"},
                      FlextCase{"A:ABC", 'B', "A:ABC.VLD"},
                      FlextCase{"MY FILE", ' ', "MY-FILE.VLD"}, FlextCase{"ABCDEFGHIJKLM", ' ', ""},
                      FlextCase{"X.DAT", ' ', "X.DAT"},
                      FlextCase{"ABCDEFGHIJKL", ' ', "ABCDEFGHIJKL.VLD"},
                      // A drive would push the name past its 16 characters: refused, not cut.
                      FlextCase{"ABCDEFGHIJKL", 'B', ""}, FlextCase{"C:ABCDEFGHIJKLMN", ' ', ""},
                      FlextCase{"", 'B', ""},
                      // Completed names complete to themselves (a chain name, a name
                      // from the file dialog), up to their 16 characters.
                      FlextCase{"ABCDEFGHIJ.VLD", ' ', "ABCDEFGHIJ.VLD"},
                      FlextCase{"ABCDEFGHIJKL.VLD", ' ', "ABCDEFGHIJKL.VLD"},
                      FlextCase{"B:ABCDEFGHIJ.VLD", 'B', "B:ABCDEFGHIJ.VLD"},
                      FlextCase{"ABCDEFGHIJKLM.VLD", ' ', ""}));

TEST_F(DataSetFileTest, DefaultDriveDialog) {
  char drive = ' ';
  FixedText<16> name;
  keys->type("b\n");
  FLEXT(*console, drive, name, "   ");
  EXPECT_EQ(drive, 'B');
  EXPECT_TRUE(said(" ENTER DEFAULT DRIVE NAME ( :) "));
  keys->type("\n");
  FLEXT(*console, drive, name, "   ");
  EXPECT_EQ(drive, 'B');
  keys->type("7\n");
  FLEXT(*console, drive, name, "   ");
  EXPECT_EQ(drive, 'B');
  EXPECT_TRUE(said(" ILLEGAL DEVICE \"7\"."));
  EXPECT_EQ(keys->beeps(), 1);
}

}  // namespace
}  // namespace veldo::test
