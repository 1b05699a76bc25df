// veldo-fit's fits against the program's own: every data set of the sample file fitted by
// GET, INVERT 12 and ANALYZE EQUIVALENCE as a user types them, and by the fit tool; and the
// tool's handling of files it cannot read.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "command/CommandRegistry.h"
#include "command/FitRun.h"
#include "command/RunState.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "data/DataSetFileIO.h"

namespace veldo::test {
namespace {

// Runs the batch path, dataSetFileTasks to fitAll to an outcome for each task, on a private copy
// of the sample file, and checks it against the interactive command handlers, which get their
// keystrokes from a memory console. Results are compared with exact equality, so a change in the
// arithmetic of one path alone shows up here. Further tests cover unreadable input, the number of
// threads and writing results back to the file. Tasks and outcomes are paired by index throughout,
// so fitAll has to keep the order it was given.
const std::filesystem::path kBuiltSample =
    std::filesystem::path(VELDO_BINARY_DIR) / "share" / "veldo" / "KELDAR.VLD";

// Gives each test its own directory with a fresh copy of the sample, so a test that writes into
// the file leaves the built one and the other tests alone.
class FitTool : public ::testing::Test {
 protected:
  FitTool() {
    static int serial = 0;
    // The process id keeps test processes running at the same time apart, the serial number the
    // tests within one process.
    dir = std::filesystem::temp_directory_path() /
          ("veldo-fit-tool-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    // A directory left behind under the same name would make copy_file fail on the existing
    // target, so it goes first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(kBuiltSample, dir / "KELDAR.VLD");
  }
  ~FitTool() override {
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the caller goes on.
    std::ofstream(dir / name) << text;
  }

  std::filesystem::path dir;
};

TEST_F(FitTool, SampleFitsEqualThoseOfTheProgram) {
  const std::vector<FitTask> tasks = dataSetFileTasks(path("KELDAR.VLD"), {});
  // Without a lower bound an empty task list would skip the loop below and the test would pass
  // having compared nothing.
  ASSERT_GE(tasks.size(), 5u);
  // The 12 matches the operand given to INVERT below; both paths need the same limit for their
  // results to be equal.
  const std::vector<FitOutcome> tool = fitAll(tasks, FitOptions{12, true}, 4);

  // The program, over a copy of the same file.
  std::filesystem::create_directories(dir / "a");
  std::filesystem::copy_file(kBuiltSample, dir / "a" / "KELDAR.VLD");
  auto m = std::make_unique<MemoryBackend>();
  // Taken before the move: the console then owns the backend, and this reference stays good as
  // long as the console lives.
  MemoryBackend& keys = *m;
  Console con(std::move(m),
              std::make_unique<FileSystem>(FileSystem::mapEnvironment(
                  {{"VELDO_DRIVE_A", (dir / "a").string()}, {"HOME", dir.string()}})));
  RunState rs(con);
  rs.file.defaultDrive = 'A';
  CommandRegistry registry;
  registerFitCommands(registry);
  registry.add("SHOW", [](RunState&) { return LoopEntry::Top; });
  FixedText<16> file("A:KELDAR");
  FileContext files = rs.fileContext();
  OPNRFL(files, file, false);
  ASSERT_TRUE(rs.file.fileOpen);

  for (std::size_t k = 0; k < tasks.size(); ++k) {
    const FitOutcome& t = tool[k];
    ASSERT_TRUE(t.error.empty()) << tasks[k].name << ": " << t.error;
    FixedText<8> name(tasks[k].name);
    ASSERT_TRUE(FILEIO(files, name, FixedText<10>("GET"))) << tasks[k].name;
    // One RunState serves all data sets, so the flags left by the previous one must not vouch for
    // the data just loaded.
    rs.flags.modelComputed = rs.flags.resolutionValid = false;
    rs.cmdWord.assign("INVERT");
    rs.cmdOperand.assign("12");
    (*registry.find("INVERT"))(rs);
    // The keys are queued before the handler is called, since the call returns only when the
    // command is done.
    keys.type("\n ");  // keep the offered error level; the key after the table
    rs.cmdWord.assign("ANALYZE");
    // EQUIVALENCE cut to its first ten letters.
    rs.cmdOperand.assign("EQUIVALENC");
    (*registry.find("ANALYZE"))(rs);
    // Keys left unread would otherwise answer the prompts of the next data set.
    keys.clearKeys();

    const DataSet& p = rs.dataSet;
    const DataSet& q = t.ds;
    EXPECT_TRUE(rs.flags.equivalenceValid) << name.trimmed();
    EXPECT_TRUE(t.equivalenceDone) << name.trimmed();
    for (int i = 0; i < p.model.nParams; ++i) {
      EXPECT_EQ(q.model.param[i], p.model.param[i]) << name.trimmed() << " param " << i + 1;
      EXPECT_EQ(q.paramLow[i], p.paramLow[i]) << name.trimmed() << " low " << i + 1;
      EXPECT_EQ(q.paramHigh[i], p.paramHigh[i]) << name.trimmed() << " high " << i + 1;
    }
    // Two equivalent models belong to each parameter, so a two-parameter model has four errors to
    // compare.
    for (int m2 = 0; m2 < 2 * p.model.nParams; ++m2)
      EXPECT_EQ(q.eqModelError[m2], p.eqModelError[m2]) << name.trimmed();
    EXPECT_EQ(q.fitError, p.fitError) << name.trimmed();
    EXPECT_EQ(q.fitErrorPercent, p.fitErrorPercent) << name.trimmed();
    EXPECT_EQ(q.resolution, p.resolution) << name.trimmed();
  }
}

TEST_F(FitTool, BadFilesGiveOneErrorEachAndTheOthersAreFitted) {
  write("GOOD.CSV",
        "name: GOOD\ntest: FCON\nmodel: TH35\nparameters: 2\nparam: 1e-4 1e-2\n"
        "units: sec m cu-m sec m m cu-m m sec\nrate: 0.01\nradius: 10\n"
        "1,0.05\n10,0.2\n100,0.45\n1000,0.72\n10000,1.0\n");
  // The x stands in the second line, which the message is expected to name.
  write("BAD.CSV", "1,0.05\n10,x\n");
  write("DAMAGED.VLD", "not a data set file");
  std::vector<FitTask> tasks;
  for (const char* n : {"GOOD.CSV", "BAD.CSV", "MISSING.CSV"}) {
    FitTask t;
    t.path = path(n);
    tasks.push_back(t);
  }
  // A damaged file still yields a task, whose outcome carries the error; so does an unknown data
  // set name below. The outcomes are thus 0 to 2 for the CSV files, 3 for DAMAGED, 4 for OUDEKOR
  // and 5 for NOSUCH.
  for (FitTask& t : dataSetFileTasks(path("DAMAGED.VLD"), {})) tasks.push_back(t);
  for (FitTask& t : dataSetFileTasks(path("KELDAR.VLD"), {"OUDEKOR", "NOSUCH"})) tasks.push_back(t);
  const std::vector<FitOutcome> out = fitAll(tasks, FitOptions{}, 3);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_TRUE(out[0].error.empty()) << out[0].error;
  EXPECT_NE(out[1].error.find("LINE 2"), std::string::npos) << out[1].error;
  EXPECT_NE(out[2].error.find("CANNOT OPEN"), std::string::npos) << out[2].error;
  EXPECT_FALSE(out[3].error.empty());
  EXPECT_TRUE(out[4].error.empty()) << out[4].error;
  EXPECT_NE(out[5].error.find("NOSUCH"), std::string::npos) << out[5].error;
  for (const FitOutcome& o : out) {
    // One outcome has to fit on one line, with an error key exactly when there is an error.
    const std::string j = outcomeJson(o);
    EXPECT_EQ(j.find('\n'), std::string::npos);
    EXPECT_EQ(j.find("\"error\"") != std::string::npos, !o.error.empty()) << j;
  }
  EXPECT_NE(outcomeJson(out[4]).find("\"name\":\"OUDEKOR\",\"model\":\"TH35\""), std::string::npos);
}

TEST_F(FitTool, ThreadCountDoesNotChangeResults) {
  std::vector<FitTask> tasks = dataSetFileTasks(path("KELDAR.VLD"), {});
  const auto one = fitAll(tasks, FitOptions{12, true}, 1);
  const auto many = fitAll(tasks, FitOptions{12, true}, 8);
  ASSERT_EQ(one.size(), many.size());
  // The comparison is of the JSON text, so it covers what outcomeJson writes and nothing beyond
  // that.
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(outcomeJson(one[i]), outcomeJson(many[i]));
}

TEST_F(FitTool, StoreWritesTheResultsAsReplaceDoes) {
  const auto tasks = dataSetFileTasks(path("KELDAR.VLD"), {"OUDEKOR"});
  const auto out = fitAll(tasks, FitOptions{}, 1);
  ASSERT_TRUE(out[0].error.empty());
  // The outcome is passed by pointer, so out must stay alive during the call; an empty result
  // means success.
  EXPECT_TRUE(storeOutcomes(path("KELDAR.VLD"), {&out[0]}).empty());
  // Read back: the stored parameters and error are the fitted ones.
  const auto again =
      fitAll(dataSetFileTasks(path("KELDAR.VLD"), {"OUDEKOR"}), FitOptions{1, false}, 1);
  ASSERT_TRUE(again[0].error.empty());
  FitTask t = tasks[0];
  auto m = std::make_unique<MemoryBackend>();
  // Drive A is the test directory itself here, so the program's own reader opens the file just
  // stored.
  Console con(std::move(m), std::make_unique<FileSystem>(FileSystem::mapEnvironment(
                                {{"VELDO_DRIVE_A", dir.string()}, {"HOME", dir.string()}})));
  RunState rs(con);
  rs.file.defaultDrive = 'A';
  FixedText<16> file("A:KELDAR");
  FileContext files = rs.fileContext();
  OPNRFL(files, file, false);
  FixedText<8> name("OUDEKOR");
  ASSERT_TRUE(FILEIO(files, name, FixedText<10>("GET")));
  // OUDEKOR is a TH35 data set with two parameters; they must survive the trip through the file
  // unchanged.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(rs.dataSet.model.param[i], out[0].ds.model.param[i]);
  EXPECT_EQ(rs.dataSet.fitErrorPercent, out[0].ds.fitErrorPercent);
}

}  // namespace
}  // namespace veldo::test
