// SAVE, REPLACE and PURGE on one file, the program killed (SIGKILL) at a random moment of
// each run. Whatever moment the kill hits, the file that is left opens, names each data set
// once, keeps every data set that was reported stored (a REPLACE in flight may have left
// the old or the new records of its own slot), and each name holds its own data set.
//
// A few runs in the normal suite; VELDO_KILL_RUNS sets how many (the slow label runs 250).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "FileFixture.h"

namespace veldo::test {
namespace {

int runCount() {
  const char* v = std::getenv("VELDO_KILL_RUNS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 6;
}

// What the killed program did, from its log: the versions each name was being stored
// with, the last one reported stored, and whether it was (being) purged since.
struct History {
  std::set<float> started;
  float reported = 0;    // 0: never reported stored
  bool purging = false;  // a purge of it started after its last reported store
  bool purged = false;   // and was reported done
};

class KillTest : public FileFixture {
 protected:
  // Each data set carries its version in every one of its four records.
  void stamp(float v) {
    ds.obsDrawdown[0] = v;
    ds.calcDrawdown[0] = v;
    ds.testRate = v;
    ds.flowRate[0] = v;
  }

  // The program that is killed: a random script, each step logged before and after with
  // one write to an appending log, so that a kill leaves whole lines.
  [[noreturn]] void script(unsigned seed, const std::filesystem::path& log) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    auto note = [&](const std::string& line) {
      const std::string l = line + "\n";
      if (::write(fd, l.data(), l.size()) < 0) std::_Exit(3);
    };
    std::mt19937 rng(seed);
    keys->clearKeys();
    FixedText<16> n("KILL");
    OPNRFL(*ctx, n, false);
    if (!file.fileOpen) std::_Exit(2);
    float version = 1;
    for (int step = 0; step < 100000; ++step) {
      const int count = file.dirCount;
      const auto r = rng() % 100;
      if (count == 0 || (count < kMaxDataSets && r < 40)) {
        const std::string name = "D" + std::to_string(step);
        ds = makeDefaultDataSet();
        ds.dataSetName.assign(name);
        stamp(version);
        note("W " + name + " " + std::to_string(static_cast<int>(version)));
        FixedText<8> nm(name);
        if (FILEIO(*ctx, nm, FixedText<10>("SAVE")))
          note("S " + name + " " + std::to_string(static_cast<int>(version)));
      } else if (r < 75) {
        const std::string name = file.dirName[rng() % static_cast<unsigned>(count)].trimmed();
        ds = makeDefaultDataSet();
        ds.dataSetName.assign(name);
        stamp(version);
        note("W " + name + " " + std::to_string(static_cast<int>(version)));
        FixedText<8> nm(name);
        if (FILEIO(*ctx, nm, FixedText<10>("REPLACE")))
          note("S " + name + " " + std::to_string(static_cast<int>(version)));
      } else {
        const int k = static_cast<int>(rng() % static_cast<unsigned>(count)) + 1;
        const std::string name = file.dirName[static_cast<std::size_t>(k - 1)].trimmed();
        note("P " + name);
        keys->type(std::to_string(k) + "\nY\n");
        PURGV(*ctx);
        keys->clearKeys();
        if (file.dirCount == count - 1) note("Q " + name);
      }
      ++version;
    }
    std::_Exit(0);
  }

  std::map<std::string, History> readLog(const std::filesystem::path& log) {
    std::map<std::string, History> h;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string what, name;
      float v = 0;
      words >> what >> name >> v;
      History& e = h[name];
      if (what == "W") e.started.insert(v);
      if (what == "S") {
        e.reported = v;
        e.purging = e.purged = false;
      }
      if (what == "P") e.purging = true;
      if (what == "Q") e.purged = true;
    }
    return h;
  }
};

TEST_F(KillTest, NoKillLosesAStoredDataSetOrLeavesTheDirectoryLying) {
  std::mt19937 rng(20261226);
  const int runs = runCount();
  int killedEarly = 0;
  for (int run = 0; run < runs; ++run) {
    const std::string what = "run " + std::to_string(run);
    std::filesystem::remove(hostPath("KILL.VLD"));
    const std::filesystem::path log = dir / ("kill-" + std::to_string(run) + ".log");
    open("KILL");
    {  // ten data sets to begin with, so that replaces and purges come at once
      std::ofstream first(log);
      for (int i = 0; i < 10; ++i) {
        const std::string name = "F" + std::to_string(i);
        ds = makeDefaultDataSet();
        stamp(static_cast<float>(i + 1) / 16.0f);
        store("SAVE", name);
        first << "W " << name << " " << ds.testRate << "\nS " << name << " " << ds.testRate << "\n";
      }
    }
    file.unit.close();  // the killed program holds the file, not this one
    file.fileOpen = false;
    const unsigned seed = rng();
    const auto delay = std::chrono::microseconds(rng() % 60000);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) script(seed, log);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) ++killedEarly;

    keys->transcript.clear();
    keys->clearKeys();
    FixedText<16> n("KILL");
    OPNRFL(*ctx, n, false);
    ASSERT_TRUE(file.fileOpen) << what << ": " << keys->transcript;
    const std::map<std::string, History> history = readLog(log);
    std::set<std::string> listed;
    for (int k = 1; k <= file.dirCount; ++k) {
      const std::string name = file.dirName[static_cast<std::size_t>(k - 1)].trimmed();
      EXPECT_TRUE(listed.insert(name).second) << what << ": " << name << " listed twice";
    }
    for (const auto& [name, h] : history) {
      const bool kept = listed.count(name) > 0;
      if (h.reported > 0 && !h.purging) {
        EXPECT_TRUE(kept) << what << ": " << name << " was reported stored and is gone";
      }
      if (h.purged) {
        EXPECT_FALSE(kept) << what << ": " << name << " was reported purged";
      }
    }
    for (const std::string& name : listed) {
      const auto h = history.find(name);
      ASSERT_NE(h, history.end()) << what << ": " << name << " was never stored";
      FixedText<8> nm(name);
      ASSERT_TRUE(FILEIO(*ctx, nm, FixedText<10>("GET"))) << what << ": " << name;
      for (float v : {ds.obsDrawdown[0], ds.calcDrawdown[0], ds.testRate, ds.flowRate[0]}) {
        EXPECT_TRUE(h->second.started.count(v) > 0) << what << ": " << name << " holds " << v;
        EXPECT_GE(v, h->second.reported) << what << ": " << name << " went back to " << v;
      }
    }
    file.unit.close();
    file.fileOpen = false;
  }
  EXPECT_GT(killedEarly, 0);  // the kills did land while the script ran
}

}  // namespace
}  // namespace veldo::test
