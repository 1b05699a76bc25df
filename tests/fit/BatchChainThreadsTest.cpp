// BATCH over a chain of files on one thread and on many, with the later files read ahead
// while the first is fitted: every byte of the transcript and of every stored file is the
// same, also when a later file changes before its turn (another program stores into it; it
// is a second name of a file done before), when the chain breaks at a later file (a data
// set that cannot be read, a missing file, an empty file, a loop), and when Ctrl-K stops
// the batch.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BatchRun.h"
#include "FitFixture.h"
#include "command/CommandRegistry.h"
#include "data/DataSetRecords.h"

namespace veldo::test {
namespace {

const SynthCase kCases[] = {
    {"TH35", "FCON", {1e-4f, 1e-2f}},
    {"HT60", "FCON", {1e-4f, 1e-2f, 0.3f}},
    {"NU75", "FUON", {1e-4f, 1e-2f, 0.1f, 0.5f}},
    {"HT64", "FCOP", {1e-4f, 1e-2f, 0.05f, 0.5f}},
    {"TH35", "FCOR", {2e-4f, 5e-3f}},
};

// A data set of the case, its starting values away from the truth unless it is to start
// there.
DataSet synthetic(const SynthCase& c, bool away) {
  FitWorld w;
  makeSynthetic(w, c);
  if (away)
    for (std::size_t i = 0; i < c.truth.size(); ++i) w.param()[i] *= c.away[i % c.away.size()];
  return w.ds;
}

// Files FIRST (SET1..SET6), SECOND (SET7..SET11), THIRD (SET12..SET16), chained in that
// order; every fourth data set only saved, every third with the equivalence analysis.
void makeChain(BatchRun& b) {
  const char* files[] = {"A:FIRST", "A:SECOND", "A:THIRD"};
  const int sets[] = {6, 5, 5};
  int k = 0;
  for (int f = 0; f < 3; ++f) {
    b.open(files[f], f > 0);
    for (int i = 0; i < sets[f]; ++i) {
      ++k;
      const bool submit = k % 4 != 0;
      b.store(synthetic(kCases[k % 5], k % 2 == 1), "SET" + std::to_string(k),
              submit ? "SUBMIT" : "SAVE", k % 3 == 0);
    }
  }
  b.close();
}

// Points the header of file at name, as a chain link.
void link(BatchRun& b, const std::string& file, const std::string& name) {
  std::string link = name;
  link.resize(16, ' ');
  b.patch(file, 1, 4, link);
}

// The result line of a data set, as BATCH shows it.
std::string resultOf(const std::string& set) {
  std::string name = set;
  name.resize(8, ' ');
  return " " + name + ":  S:";
}

struct Scenario {
  const char* what;
  std::function<void(BatchRun&)> make;  // the files, after makeChain
  std::function<void(BatchRun&)> arm;   // hooks and keys before BATCH
  std::vector<std::string> said, notSaid;
  // A text shown twice: a file done again under a second name, where the stores of its
  // first turn have left nothing submitted.
  std::string twice = {};
};

struct Outcome {
  std::string transcript;
  std::map<std::string, std::string> files, before;  // after the batch, and before it
};

Outcome runBatch(const std::filesystem::path& dir, const Scenario& s, int threads) {
  std::filesystem::remove_all(dir);
  BatchRun b(dir);
  makeChain(b);
  if (s.make) s.make(b);
  b.rs->batchThreads = threads;
  b.keys->transcript.clear();
  std::map<std::string, std::string> before;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    before[e.path().filename().string()] = b.bytes(e.path().filename().string());
  if (s.arm) s.arm(b);
  CommandRegistry registry;
  registerFitCommands(registry);
  b.rs->cmdWord.assign("BATCH");
  b.rs->cmdOperand.fill(' ');
  b.rs->cmdFile.assign("A:FIRST");
  (*registry.find("BATCH"))(*b.rs);
  b.keys->onText = nullptr;
  b.keys->onPoll = nullptr;
  b.close();
  Outcome o{b.keys->transcript, {}, std::move(before)};
  for (const auto& e : std::filesystem::directory_iterator(dir))
    o.files[e.path().filename().string()] = b.bytes(e.path().filename().string());
  return o;
}

// Types Ctrl-K the moment text is first shown.
std::function<void(BatchRun&)> ctrlKAfter(const std::string& text) {
  return [text](BatchRun& b) {
    HookedBackend* keys = b.keys;
    keys->onText = [keys, text, typed = false](std::string_view shown) mutable {
      if (!typed && shown.find(text) != std::string_view::npos) {
        typed = true;
        keys->pressAhead(ctrlK());
      }
    };
  };
}

// Another program stores into THIRD the moment FIRST's first result is shown, after it was
// read ahead: SET13 starts elsewhere, SET15 is another test, SET14 is no longer submitted
// and SET16 is.
void changeThirdDuringFirst(BatchRun& b) {
  const std::filesystem::path dir = b.dir;
  b.keys->onText = [dir, done = false](std::string_view shown) mutable {
    if (done || shown.find(resultOf("SET1")) == std::string_view::npos) return;
    done = true;
    BatchRun other(dir);
    other.open("A:THIRD");
    DataSet moved = synthetic(kCases[3], true);
    moved.model.param[0] *= 4.0f;
    other.store(moved, "SET13", "SUBMIT", false);
    other.store(synthetic(kCases[2], true), "SET15", "SUBMIT", true);
    other.store(synthetic(kCases[4], true), "SET14", "REPLACE", false);
    other.store(synthetic(kCases[1], true), "SET16", "SUBMIT", false);
    other.close();
  };
}

TEST(BatchChainThreads, OneAndManyThreadsGiveTheSameBytes) {
  const Scenario scenarios[] = {
      {"three files read ahead", nullptr, nullptr, {resultOf("SET15")}, {}},
      {"a later file changed before its turn",
       nullptr,
       changeThirdDuringFirst,
       {resultOf("SET13"), resultOf("SET15"), resultOf("SET16")},
       {resultOf("SET14")}},
      {"the last file is a second name of the first (a hard link)",
       [](BatchRun& b) {
         link(b, "THIRD.VLD", "A:ALIAS.VLD");
         std::filesystem::create_hard_link(b.dir / "FIRST.VLD", b.dir / "ALIAS.VLD");
       },
       nullptr,
       {resultOf("SET15"), " CHAIN LEADS BACK TO A:SECOND.VLD -- BATCH ENDED"},
       {},
       "SET1:"},
      {"a data set of a later file cannot be read",
       [](BatchRun& b) {
         b.patch("SECOND.VLD", part2Record(2), 80, std::string("\x63\x00", 2));  // nParams 99
       },
       nullptr,
       {" SET8     NOT READ -- SKIPPED", resultOf("SET15")},
       {}},
      {"the chain loops back",
       [](BatchRun& b) { link(b, "THIRD.VLD", "A:FIRST.VLD"); },
       nullptr,
       {resultOf("SET15"), " CHAIN LEADS BACK TO A:FIRST.VLD -- BATCH ENDED"},
       {}},
      {"a later file is missing",
       [](BatchRun& b) { link(b, "SECOND.VLD", "A:NOFILE.VLD"); },
       nullptr,
       {resultOf("SET11"), "CANNOT FOLLOW THE CHAIN TO \"A:NOFILE.VLD\""},
       {resultOf("SET12")}},
      {"an empty file ends the chain before a file read ahead",
       [](BatchRun& b) {
         b.open("A:EMPTY");
         b.open("A:THIRD", true);  // EMPTY chained to THIRD
         b.close();
         link(b, "SECOND.VLD", "A:EMPTY.VLD");
       },
       nullptr,
       {resultOf("SET11")},
       {resultOf("SET12")}},
      {"Ctrl-K typed ahead",
       nullptr,
       [](BatchRun& b) { b.keys->pressAhead(ctrlK()); },
       {resultOf("SET1"), " BATCH STOPPED"},
       {resultOf("SET2")}},
      {"Ctrl-K after the first fit",
       nullptr,
       ctrlKAfter(resultOf("SET1")),
       {resultOf("SET2"), " BATCH STOPPED"},
       {resultOf("SET3")}},
      {"Ctrl-K in a later file",
       nullptr,
       ctrlKAfter(resultOf("SET9")),
       {resultOf("SET10"), " BATCH STOPPED"},
       {resultOf("SET11")}},
  };
  const auto root =
      std::filesystem::temp_directory_path() / ("veldo-batch-chain-" + std::to_string(::getpid()));
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.what);
    const Outcome one = runBatch(root / "one", s, 1);
    const Outcome many = runBatch(root / "many", s, 8);
    for (const std::string& text : s.said)
      EXPECT_NE(one.transcript.find(text), std::string::npos) << text << "\n" << one.transcript;
    for (const std::string& text : s.notSaid)
      EXPECT_EQ(one.transcript.find(text), std::string::npos) << text << "\n" << one.transcript;
    if (!s.twice.empty()) {
      EXPECT_NE(one.transcript.find(s.twice), one.transcript.rfind(s.twice)) << one.transcript;
    }
    EXPECT_EQ(many.transcript, one.transcript);
    EXPECT_EQ(many.files.size(), one.files.size());
    for (const auto& [file, bytes] : one.files)
      EXPECT_TRUE(many.files.count(file) && many.files.at(file) == bytes) << file << " differs";
  }
  std::filesystem::remove_all(root);
}

// The change of THIRD above shows in what the batch fits: the read-ahead of the unchanged
// file was not used for it.
TEST(BatchChainThreads, AChangeBeforeItsTurnIsFitted) {
  const auto root =
      std::filesystem::temp_directory_path() / ("veldo-batch-change-" + std::to_string(::getpid()));
  const Scenario plain{"unchanged", nullptr, nullptr, {}, {}};
  const Scenario changed{"changed", nullptr, changeThirdDuringFirst, {}, {}};
  const Outcome before = runBatch(root, plain, 8);
  const Outcome after = runBatch(root, changed, 8);
  auto lineOf = [](const std::string& t, const std::string& set) {
    const auto at = t.find(resultOf(set));
    return at == std::string::npos ? std::string() : t.substr(at, t.find('\n', at) - at);
  };
  EXPECT_NE(lineOf(after.transcript, "SET13"), lineOf(before.transcript, "SET13"));
  EXPECT_NE(lineOf(after.transcript, "SET15"), lineOf(before.transcript, "SET15"));
  EXPECT_EQ(lineOf(after.transcript, "SET12"), lineOf(before.transcript, "SET12"));
  EXPECT_EQ(lineOf(after.transcript, "SET14"), "");
  EXPECT_NE(lineOf(before.transcript, "SET14"), "");
  EXPECT_NE(lineOf(after.transcript, "SET16"), "");
  EXPECT_EQ(lineOf(before.transcript, "SET16"), "");
  std::filesystem::remove_all(root);
}

// Ctrl-K while the batch waits for a worker's fit: where the batch stops depends on the
// moment (on the fit waited for, at its next poll, or on the next one at its first), but it
// ends there as one after another: everything before that data set as without the stop, the
// stopped one stored, and nothing after it touched.
TEST(BatchChainThreads, CtrlKWhileWaitingEndsTheBatchWhereItStopped) {
  const auto root =
      std::filesystem::temp_directory_path() / ("veldo-batch-wait-" + std::to_string(::getpid()));
  const Scenario whole{"whole", nullptr, nullptr, {}, {}};
  // After SET6's result (the last of FIRST), the first poll is the look before SET7 (a long
  // fit) is taken; the second comes while the batch waits for it, or before the next.
  const Scenario stopped{"stopped",
                         nullptr,
                         [](BatchRun& b) {
                           HookedBackend* keys = b.keys;
                           keys->onText = [keys, armed = false](std::string_view shown) mutable {
                             if (armed || shown.find(resultOf("SET6")) == std::string_view::npos)
                               return;
                             armed = true;
                             keys->onPoll = [keys, polls = 0]() mutable {
                               if (++polls == 2) keys->pressAhead(ctrlK());
                             };
                           };
                         },
                         {},
                         {}};
  const Outcome all = runBatch(root, whole, 1);
  const Outcome o = runBatch(root, stopped, 8);
  const auto end = o.transcript.find(" BATCH STOPPED");
  ASSERT_NE(end, std::string::npos) << o.transcript;
  const auto line = o.transcript.rfind(":  S:", end);
  ASSERT_NE(line, std::string::npos);
  const int k = std::stoi(o.transcript.substr(o.transcript.rfind(" SET", line) + 4));
  ASSERT_GE(k, 7) << o.transcript;
  const std::string head =
      o.transcript.substr(0, o.transcript.find("SET" + std::to_string(k) + ":"));
  EXPECT_EQ(all.transcript.substr(0, head.size()), head);
  // Data set k of the chain FIRST (1..6), SECOND (7..11), THIRD (12..16).
  const char* files[] = {"FIRST.VLD", "SECOND.VLD", "THIRD.VLD"};
  const int firstOf[] = {1, 7, 12, 17};
  auto record = [](const std::string& bytes, long r) {
    return bytes.substr(static_cast<std::size_t>((r - 1) * kRecordSize), kRecordSize);
  };
  for (int f = 0; f < 3; ++f)
    for (int set = firstOf[f]; set < firstOf[f + 1]; ++set) {
      const int slot = set - firstOf[f] + 1;
      for (long r : {part1Record(slot), part2Record(slot), part3Record(slot), part4Record(slot)}) {
        const std::string now = record(o.files.at(files[f]), r);
        if (set < k) {
          EXPECT_EQ(now, record(all.files.at(files[f]), r)) << "SET" << set;
        } else if (set > k) {
          EXPECT_EQ(now, record(o.before.at(files[f]), r)) << "SET" << set;
        } else if (r == part1Record(slot)) {
          EXPECT_NE(now, record(o.before.at(files[f]), r)) << "SET" << set << " not stored";
        }
      }
    }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace veldo::test
