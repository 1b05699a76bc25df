#pragma once
// A run over the in-memory console with the plot commands, the built-in data set and a
// drive P: mapped to a fresh directory for the plot files.

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "../command/CommandFixture.h"
#include "console/FileService.h"
#include "data/DataSetOps.h"
#include "device/Pen.h"
#include "support/TestRunState.h"

namespace veldo::test {

// Every write of the file service fails as on a full disk, for the life of the object.
class ScopedFailingWrites {
 public:
  ScopedFailingWrites()
      : calls_({[](int, const void*, std::size_t) -> ssize_t {
                  errno = ENOSPC;
                  return -1;
                },
                ::fsync, ::rename}) {}

 private:
  ScopedFileServiceCalls calls_;
};

class PlotterCommandTest : public CommandTest {
 protected:
  explicit PlotterCommandTest(std::map<std::string, std::string> extra = {}) {
    drive = configHome / "drive-p";
    std::filesystem::create_directories(drive);
    std::map<std::string, std::string> env{{"XDG_CONFIG_HOME", configHome.string()},
                                           {"HOME", configHome.string()},
                                           {"VELDO_DRIVE_P", drive.string()},
                                           {"VELDO_CURRENT_DRIVE", "P"}};
    env.merge(extra);
    rs.reset();
    con = memoryConsole(env, mem);
    rs = commandLineRunState(*con);
    rs->dataSet = makeDefaultDataSet();
    rs->file.defaultDrive = 'P';  // plot file names without a drive go to P:
    rs->pen.chosenScreen = adapterTarget(8, '8');
    rs->pen.screenChosen = true;
    registerPlotCommands(registry);
    registerServiceCommands(registry);  // SET
  }

  // Types the keys and runs the command loop until they run out.
  void run(const std::string& keys) {
    mem->type(keys);
    const ProgramStop stop = runLoop();
    EXPECT_EQ(stop.status, 3) << stop.stopText;  // only the end of the keys stops it
  }
  // The keys of PLOT PLATE up to the plotter: the plate form kept as it is.
  void plotPlate() {
    mem->type("PLOT PLATE\n\n");
    mem->press(key::End);
  }
  std::string file(const std::string& name) const {
    std::ifstream in(drive / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(drive / name); }
  bool shown(const std::string& text) const {
    return mem->transcript.find(text) != std::string::npos;
  }

  std::filesystem::path drive;
};

}  // namespace veldo::test
