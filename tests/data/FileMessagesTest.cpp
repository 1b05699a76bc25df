// The console texts of the data set file routines, blank for blank and with their bells,
// the operation words FILEIO takes, and the directory screen for longer directories.

#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "FileFixture.h"
#include "data/DataSetRecords.h"

namespace veldo::test {
namespace {

class FileMessagesTest : public FileFixture {
 protected:
  // Whether the transcript holds text exactly, bells included.
  bool wrote(std::string_view text) const {
    return keys->transcript.find(text) != std::string::npos;
  }
  void storeAs(const std::string& op, const std::string& name) {
    ds.dataSetName.assign(name);
    FixedText<8> n(name);
    FILEIO(*ctx, n, FixedText<10>(op));
  }
};

// Which operation each word selects: the upper-case letters of "Get", "SAve", "SUbmit" and
// "Replace" are required, the rest may follow in part.
struct OperationCase {
  const char* word;
  const char* outcome;  // GET, SAVE, SUBMIT, REPLACE or INVALID
};

class OperationWordTest : public FileMessagesTest,
                          public ::testing::WithParamInterface<OperationCase> {};

TEST_P(OperationWordTest, SelectsTheOperation) {
  const OperationCase& c = GetParam();
  open("OPS");
  storeAs("SAVE", "THERE");
  ds = makeDefaultDataSet();
  ds.dataSetName.assign("THERE");
  ds.testRate = 5;
  keys->transcript.clear();
  FixedText<8> name("THERE");
  FILEIO(*ctx, name, FixedText<10>(c.word));
  const std::string outcome = c.outcome;
  Record rec;
  ASSERT_TRUE(file.unit.readRecord(part3Record(1), rec));
  float storedRate = 0;
  std::memcpy(&storedRate, rec.data(), 4);
  if (outcome == "GET") {
    EXPECT_EQ(ds.testRate, 750.0f) << c.word;  // fetched over the 5
  } else if (outcome == "SAVE") {
    EXPECT_TRUE(wrote(" \a THERE    ALREADY PERMANENT. RENAME OR REPLACE")) << c.word;
    EXPECT_EQ(storedRate, 750.0f) << c.word;
  } else if (outcome == "INVALID") {
    FixedText<10> w(c.word);
    EXPECT_TRUE(wrote(" \aINVALID OPRAND \"" + w.str() + "\".")) << c.word;
    EXPECT_EQ(ds.testRate, 5.0f) << c.word;
    EXPECT_EQ(storedRate, 750.0f) << c.word;
  } else {
    EXPECT_EQ(storedRate, 5.0f) << c.word;
    EXPECT_EQ(file.dirSubmitted[0], outcome == "SUBMIT") << c.word;
  }
  EXPECT_EQ(file.dirCount, 1) << c.word;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OperationWordTest,
    ::testing::Values(OperationCase{"G", "GET"}, OperationCase{"GET", "GET"},
                      OperationCase{"SA", "SAVE"}, OperationCase{"SAVE", "SAVE"},
                      OperationCase{"SU", "SUBMIT"}, OperationCase{"SUBMIT", "SUBMIT"},
                      OperationCase{"R", "REPLACE"}, OperationCase{"REPLACE", "REPLACE"},
                      OperationCase{"S", "INVALID"}, OperationCase{"GOT", "INVALID"},
                      OperationCase{"SAVES", "INVALID"}, OperationCase{"PURGE", "INVALID"}));

TEST_F(FileMessagesTest, StoreAndFetchMessages) {
  open("MSG");
  get("X");
  EXPECT_TRUE(wrote(" \a FILE EMPTY"));
  for (int i = 1; i <= 20; ++i) storeAs("SAVE", "N" + std::to_string(i));
  storeAs("SUBMIT", "N21");
  EXPECT_TRUE(wrote(" \a FILE FULL -- DATA NOT SAVED"));
  storeAs("REPLACE", "N22");
  EXPECT_EQ(file.dirCount, 20);
  storeAs("SAVE", "N3");
  EXPECT_TRUE(wrote(" \a N3       ALREADY PERMANENT. RENAME OR REPLACE"));
  flags.menuMode = true;
  flags.pauseBeforeMenu = false;
  get("NOSUCH");
  EXPECT_TRUE(flags.pauseBeforeMenu);
  EXPECT_TRUE(
      wrote(" NOSUCH   NOT FOUND. TRY ONE OF\n"
            "  N1       N2       N3       N4       N5      \n"
            "  N6       N7       N8       N9       N10     \n"));
}

// A data set named NONE would turn its slot into the empty-slot mark and hide every data
// set after it: it is not stored.
TEST_F(FileMessagesTest, NameOfTheEmptySlotIsNotStored) {
  open("HIDE");
  storeAs("SAVE", "FIRST");
  const auto before = fileBytes(hostPath("HIDE.VLD"));
  for (const char* op : {"SAVE", "REPLACE", "SUBMIT"}) {
    keys->transcript.clear();
    storeAs(op, "NONE");
    EXPECT_TRUE(wrote(" \a NONE     MARKS AN EMPTY SLOT -- DATA NOT SAVED. RENAME FIRST")) << op;
    EXPECT_EQ(file.dirCount, 1) << op;
  }
  EXPECT_EQ(fileBytes(hostPath("HIDE.VLD")), before);
  storeAs("SAVE", "LAST");
  open("HIDE");
  EXPECT_EQ(file.dirCount, 2);
}

// An accented name (PC character set) is stored and found again; a name with a control
// character, which would make the file read as damaged, is not stored.
TEST_F(FileMessagesTest, NamesBeyondAscii) {
  open("NAMES");
  storeAs("SAVE", "M\x81LLER");
  const auto before = fileBytes(hostPath("NAMES.VLD"));
  storeAs("SAVE", "AB\x01");
  EXPECT_TRUE(wrote(" \a ILLEGAL DATA SET NAME -- DATA NOT SAVED. RENAME FIRST"));
  EXPECT_EQ(fileBytes(hostPath("NAMES.VLD")), before);
  open("NAMES");
  ASSERT_TRUE(file.fileOpen);
  ASSERT_EQ(file.dirCount, 1);
  ds = makeDefaultDataSet();
  get("M\x81LLER");
  EXPECT_EQ(ds.dataSetName, "M\x81LLER");
}

TEST_F(FileMessagesTest, ReadAndWriteErrors) {
  open("ERR");
  storeAs("SAVE", "E1");
  auto bytes = fileBytes(hostPath("ERR.VLD"));
  bytes.resize(61 * 512);  // part 4 of E1 gone after the directory was read
  file.unit.close();
  file.fileOpen = false;
  open("ERR");
  ASSERT_TRUE(file.fileOpen);
  writeBytes(hostPath("ERR.VLD"), bytes);
  get("E1");
  EXPECT_TRUE(wrote(" \aREAD ERROR IN VLD FILE."));

  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit lim = old;
  lim.rlim_cur = bytes.size();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  storeAs("REPLACE", "E1");
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_TRUE(wrote(" \aWRITE ERROR IN VLD FILE."));
}

TEST_F(FileMessagesTest, OpenPromptsAndFailures) {
  // No name given: the prompt, then the file-name dialog (here an empty answer).
  keys->type("\n");
  FixedText<16> blank;
  OPNRFL(*ctx, blank, false);
  EXPECT_TRUE(wrote(" ENTER FILE NAME (name.VLD):"));
  EXPECT_FALSE(file.fileOpen);

  FixedText<16> other("OTHER");
  OPNRFL(*ctx, other, true);
  EXPECT_TRUE(wrote(" \aCANNOT CHAIN FILE"));

  open("FROM");
  keys->type("\n");
  OPNRFL(*ctx, blank, true);
  EXPECT_TRUE(wrote(" CHAINING FROM A:FROM.VLD       CHAIN TO?"));

  keys->type("Y");
  FixedText<16> made("MADE");
  OPNRFL(*ctx, made, false);
  EXPECT_TRUE(wrote(" CREATING FILE A:MADE.VLD      ......"));
  FixedText<16> q("Q:X");
  OPNRFL(*ctx, q, false);
  EXPECT_TRUE(wrote(" \a CANNOT OPEN FILE \"Q:X.VLD         \"."));
}

// The directory screen: columns of up to five rows filled top to bottom, 20 columns apart.
TEST_F(FileMessagesTest, DirectoryColumns) {
  open("COLS");
  for (int i = 1; i <= 6; ++i) storeAs(i == 4 ? "SUBMIT" : "SAVE", "C" + std::to_string(i));
  SHWFIL(*ctx);
  EXPECT_EQ(console->readText(2, 0, 58),
            "     FILE \"A:COLS.VLD\" CONTAINS THE FOLLOWING DATA SETS:  ");
  // Six data sets: two rows (5 and 6), columns 1, 21 and 41.
  EXPECT_EQ(console->readText(5, 0, 60),
            "  1  C1               3  C3               5  C5             ");
  EXPECT_EQ(console->readText(6, 0, 60),
            "  2  C2               4  C4       *       6  C6             ");
  EXPECT_EQ(console->readText(7, 0, 80), std::string(80, ' '));
  EXPECT_EQ(console->readText(12, 0, 40), "       \"*\" DENOTES SUBMITTED DATA SET   ");
  EXPECT_EQ(console->readText(14, 0, 24), "     FILE NOT CHAINED   ");

  for (int i = 7; i <= 20; ++i) storeAs("SAVE", "C" + std::to_string(i));
  SHWFIL(*ctx);
  // Twenty: rows 5..9 in four columns.
  EXPECT_EQ(console->readText(5, 0, 80),
            "  1  C1               6  C6              11  C11             16  C16            ");
  EXPECT_EQ(console->readText(9, 61, 12), "20  C20     ");
  EXPECT_EQ(console->readText(10, 0, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace veldo::test
