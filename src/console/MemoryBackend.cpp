/*
 * Feeds queued keys to the program and records what it shows and writes, with sleeping reduced to
 * moving a counter. Waiting, polling and busy reads draw on one queue and share one count of
 * delivered keys.
 */
#include "console/MemoryBackend.h"

namespace veldo {

void MemoryBackend::type(std::string_view text) {
  for (char c : text) keys_.push(keyForChar(c));
}

void MemoryBackend::typeAhead(std::string_view text) {
  for (char c : text) keys_.push(keyForChar(c), true);
}

int MemoryBackend::beeps() const {
  int n = 0;
  for (const auto& s : sounds)
    if (s.first == 60 && s.second == 1000) ++n;
  return n;
}

void MemoryBackend::present(const TextGrid& grid, const Surface*) {
  ++presents;
  lastScreen = grid;
}

key::Code MemoryBackend::readKey(bool wait) {
  if (!wait) {
    const key::Code k = keys_.poll();
    if (k) ++keysRead;
    return k;
  }
  // Runs before the empty check, so keys queued by the callback still prevent the stop.
  if (onWait) onWait(lastScreen);
  if (keys_.empty()) throw ProgramStop{"(out of keys)", 3};
  ++keysRead;
  return keys_.take();
}

key::Code MemoryBackend::readKeyWhileBusy() {
  const key::Code k = keys_.pollWhileBusy();
  if (k) ++keysRead;
  return k;
}

void MemoryBackend::textWritten(int row, int, std::string_view text) {
  // lastRow_ starts at -1, so the first write adds no line break.
  if (lastRow_ >= 0 && row != lastRow_) transcript.push_back('\n');
  lastRow_ = row;
  transcript.append(text);
}

void MemoryBackend::sleepHundredths(int n) {
  if (n <= 0) return;
  sleptHundredths += n;
  clock_ += n;
}

}  // namespace veldo
