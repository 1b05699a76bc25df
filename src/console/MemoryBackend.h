#pragma once
// The in-memory console backend of the tests: no screen, a key queue filled by the test,
// a clock that only moves when told (or when the program sleeps), and a record of sounds.
//
//   auto mem = std::make_unique<MemoryBackend>();
//   MemoryBackend& keys = *mem;
//   Console console(std::move(mem), std::make_unique<FileSystem>(env));
//   keys.type("abc\n");        // typed when the program waits for keys
//   keys.press(key::F3);
//   keys.pressAhead(key::ctrl('K'));  // already waiting in the keyboard buffer
//   ... run the code ...; then read console.grid() / console.readText(row, col, n).
//
// A wait for a key with the queue empty throws ProgramStop{"(out of keys)", 3}, so a test
// can never hang.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "console/KeyNames.h"
#include "console/KeyQueue.h"

namespace veldo {

class MemoryBackend : public ConsoleBackend {
 public:
  MemoryBackend() = default;

  // --- what the test does ---
  void type(std::string_view text);  // each character one key; '\n' is Enter
  void press(key::Code k) { keys_.push(k); }
  void typeAhead(std::string_view text);
  void pressAhead(key::Code k) { keys_.push(k, true); }
  std::size_t pendingKeys() const { return keys_.size(); }
  void clearKeys() { keys_.clear(); }
  void setClock(long hundredths) { clock_ = hundredths; }
  void advanceClock(long hundredths) { clock_ += hundredths; }

  // --- what the test reads ---
  std::vector<std::pair<int, int>> sounds;  // (cycles, delay) of every sound
  int beeps() const;                        // sounds that were the error beep (60, 1000)
  int presents = 0;                         // how often the screen was shown
  TextGrid lastScreen;                      // the grid as last shown
  // Called at every wait for a key with the screen the user sees then (before the key
  // is taken), so a test can look at a window while it waits.
  std::function<void(const TextGrid&)> onWait;
  int keysRead = 0;  // keys delivered (waiting or not)
  // Text written, as it comes: a line break whenever output moves to another row (no
  // in-place editing as in the script transcript, so every write can be found here).
  std::string transcript;
  long sleptHundredths = 0;

  // --- ConsoleBackend ---
  void present(const TextGrid& grid, const Surface* graphics) override;
  key::Code readKey(bool wait) override;
  key::Code readKeyWhileBusy() override;
  bool keysInMemory() const override { return true; }
  void textWritten(int row, int col, std::string_view text) override;
  void sound(int cycles, int delay) override { sounds.emplace_back(cycles, delay); }
  long hundredthsOfDay() override { return clock_; }
  void sleepHundredths(int n) override;

 private:
  KeyQueue keys_;
  long clock_ = 9 * 360000L;  // 09:00:00.00
  int lastRow_ = -1;
};

}  // namespace veldo
