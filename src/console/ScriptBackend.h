#pragma once
// The headless console: keys come from a script, standard output receives a transcript of
// what the program writes (a line break wherever output moves to another row, or starts
// again at column 0 of its row) and, with
// screens on, the 25 x 80 grid each time the program waits for a key.
//
//   auto keys = ScriptBackend::parseKeys(ScriptBackend::readFile("run.keys"));  // may throw
//   Console console(std::make_unique<ScriptBackend>(keys, std::cout, std::cerr,
//                                                   ScriptBackend::Options{.screens = true}));
//
// Notation: every character is one key, a newline is Enter; {Esc}, {Enter}, {Tab},
// {Backspace}, {F1}..{F10}, {Up}, {Down}, {Left}, {Right}, {Home}, {End}, {PgUp}, {PgDn},
// {Ins}, {Del}, {Ctrl-K} (any Ctrl-letter), {Alt-W} (any Alt-letter) name keys; "{{" is a
// literal "{". Names are read without regard to case.
//
// The keys are typed when the program waits for a key. A computation polling for Ctrl-K
// sees only a {Ctrl-K} that comes next in the script, so the keys meant for the prompts
// after it are never eaten. When the script runs out while the program waits for a key,
// a notice goes to the error stream and ProgramStop ends the run with status 3.

#include <array>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/KeyQueue.h"

namespace veldo {

// A script that cannot be read: an unknown key name, an unclosed brace, a missing file.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptBackend : public ConsoleBackend {
 public:
  struct Options {
    bool screens = false;  // dump the grid at every wait for a key
  };

  static std::vector<key::Code> parseKeys(std::string_view script);
  static std::string readFile(const std::filesystem::path& path);
  static std::string readStream(std::istream& in);

  ScriptBackend(std::vector<key::Code> keys, std::ostream& out, std::ostream& err, Options options);
  ScriptBackend(std::vector<key::Code> keys, std::ostream& out, std::ostream& err)
      : ScriptBackend(std::move(keys), out, err, Options{}) {}
  ~ScriptBackend() override;  // ends the last transcript line

  std::size_t keysLeft() const { return keys_.size(); }
  void finishTranscript();

  void present(const TextGrid& grid, const Surface* graphics) override;
  key::Code readKey(bool wait) override;
  key::Code readKeyWhileBusy() override { return keys_.pollWhileBusy(); }
  bool keysInMemory() const override { return true; }
  void textWritten(int row, int col, std::string_view text) override;
  void sound(int, int) override {}
  long hundredthsOfDay() override;
  void sleepHundredths(int) override {}  // a script does not wait for the speaker

 private:
  void dumpScreen();
  void endLine();

  KeyQueue keys_;
  std::ostream& out_;
  std::ostream& err_;
  Options options_;
  TextGrid grid_;
  bool graphics_ = false;
  int graphicsW_ = 0, graphicsH_ = 0;
  std::array<std::string, kCols> cells_{};  // the row being written, UTF-8 per column
  std::string pendingBell_;
  int lineRow_ = -1, minCol_ = kCols, maxCol_ = -1;
  long waits_ = 0;
};

}  // namespace veldo
