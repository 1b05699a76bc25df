// The sample data set file: what the built KELDAR.VLD holds, and where start-up finds it.

#include "FileFixture.h"
#include "data/DataSetRecords.h"
#include "data/SampleFile.h"

namespace veldo::test {
namespace {

// The path points into the build tree, so these tests need the keldar_vld target built first;
// installSample checks for it.
const std::filesystem::path kBuiltSample =
    std::filesystem::path(VELDO_BINARY_DIR) / "share" / "veldo" / "KELDAR.VLD";

class SampleFileTest : public FileFixture {
 protected:
  // Puts the sample where an installed program would have it, under dir/share. A failed ASSERT
  // here only leaves this helper, and copy_file throws if the target already exists, so call it
  // once per test.
  void installSample() {
    std::filesystem::create_directories(dir / "share");
    ASSERT_TRUE(std::filesystem::exists(kBuiltSample)) << "build the target keldar_vld first";
    std::filesystem::copy_file(kBuiltSample, dir / "share" / "KELDAR.VLD");
  }
};

TEST_F(SampleFileTest, HoldsATestOfEveryModelAndKind) {
  installSample();
  // A second copy goes to the working directory, because open looks there; without it open would
  // create a new, empty file.
  std::filesystem::copy_file(kBuiltSample, hostPath("KELDAR.VLD"));
  open("KELDAR");
  ASSERT_TRUE(file.fileOpen);
  ASSERT_EQ(file.dirCount, 7);
  std::set<std::string> models, kinds;
  for (int i = 0; i < file.dirCount; ++i) {
    FixedText<8> name = file.dirName[static_cast<std::size_t>(i)];
    get(name.trimmed());
    // An ASSERT, so that the checks below never judge the values of a data set read earlier.
    ASSERT_EQ(ds.dataSetName, name);
    EXPECT_GT(ds.nPoints, 5) << name.trimmed();
    EXPECT_GE(modelNumber(ds.model.modelCode), 1);
    models.insert(ds.model.modelCode.str());
    // The first letter gives the kind and an R in fourth place adds a second one: VUFR would count
    // as both V and R.
    kinds.insert(std::string(1, ds.testCode[0]));
    if (ds.testCode[3] == 'R') kinds.insert("R");
    for (int k = 0; k < ds.nPoints; ++k) {
      EXPECT_GT(ds.obsTime[k], 0) << name.trimmed();
      EXPECT_GT(ds.obsDrawdown[k], 0) << name.trimmed();
    }
    if (ds.testCode[0] == 'V') {
      EXPECT_EQ(ds.nFlow, 2);
      EXPECT_EQ(ds.testRate, 500.0f);
    }
    if (ds.testCode[3] == 'R') {
      EXPECT_NE(ds.project.trimmed().find("Made with"), std::string::npos);
      EXPECT_GT(ds.obsDrawdown[0], ds.obsDrawdown[ds.nPoints - 1]);  // the aquifer recovers
      EXPECT_GT(ds.pumpDuration, 0);
    }
  }
  // Comparing whole sets fails on a missing model as well as on an unexpected one.
  EXPECT_EQ(models, (std::set<std::string>{"TH35", "HT60", "HT64", "NU75"}));
  EXPECT_EQ(kinds, (std::set<std::string>{"F", "V", "D", "R"}));
}

TEST_F(SampleFileTest, UsersOwnCopyWhenTheWorkingDirectoryHasNone) {
  installSample();
  const auto installed = fileBytes(dir / "share" / "KELDAR.VLD");
  FixedText<16> cmdFile;
  openSampleFile(*ctx, cmdFile);  // no keys: it must not ask to create a file
  ASSERT_TRUE(file.fileOpen);
  EXPECT_EQ(file.dirCount, 7);
  EXPECT_TRUE(cmdFile.blank());
  const auto own = dir / "home" / "veldo" / "KELDAR.VLD";
  ASSERT_TRUE(std::filesystem::exists(own));
  // Saving adds an eighth entry to the user's copy, while the installed file must keep the bytes
  // taken above.
  store("SAVE", "MINE");
  EXPECT_EQ(file.dirCount, 8);
  EXPECT_EQ(fileBytes(dir / "share" / "KELDAR.VLD"), installed);
  // The next run finds the copy as the user left it.
  openSampleFile(*ctx, cmdFile);
  EXPECT_EQ(file.dirCount, 8);
  EXPECT_FALSE(std::filesystem::exists(hostPath("KELDAR.VLD")));
}

TEST_F(SampleFileTest, WorkingDirectoryFileComesFirst) {
  installSample();
  open("KELDAR");  // a new, empty KELDAR.VLD on drive A:
  ASSERT_TRUE(file.fileOpen);
  FixedText<16> cmdFile;
  openSampleFile(*ctx, cmdFile);
  ASSERT_TRUE(file.fileOpen);
  // The count tells which file was opened: the installed sample would give 7.
  EXPECT_EQ(file.dirCount, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "home" / "veldo" / "KELDAR.VLD"));
}

TEST_F(SampleFileTest, WithoutAnySampleItAsksAsForAnyFile) {
  // The answer is queued before the call, since the question is asked inside openSampleFile.
  keys->type("N");
  FixedText<16> cmdFile;
  openSampleFile(*ctx, cmdFile);
  EXPECT_FALSE(file.fileOpen);
  EXPECT_TRUE(said("A:KELDAR.VLD"));
}

}  // namespace
}  // namespace veldo::test
