/*
 * Plays a scripted run of the console: script text becomes key codes, the codes answer the
 * program's key reads, and positioned writes are turned back into plain lines of text. textWritten
 * gathers one screen row in cells_, and endLine prints and clears it once output moves on. present
 * only remembers the latest grid, which dumpScreen prints at a wait. The output stream is held by
 * reference and must outlive the object, whose destructor still writes to it.
 */
#include "console/ScriptBackend.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "console/Cp437.h"
#include "console/KeyNames.h"
#include "console/TerminalBackend.h"
#include "console/graphics/Surface.h"

namespace veldo {

std::vector<key::Code> ScriptBackend::parseKeys(std::string_view s) {
  std::vector<key::Code> keys;
  int line = 1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;  // CR LF is one Enter
    if (c == '\n') ++line;
    if (c != '{') {
      keys.push_back(keyForChar(c));
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '{') {
      keys.push_back(keyForChar('{'));
      ++i;
      continue;
    }
    const std::size_t close = s.find('}', i + 1);
    const std::size_t newline = s.find('\n', i + 1);
    // npos is the largest value, so a name on the last line passes the second test when no newline
    // follows. If both searches fail the two are equal, which is why a missing "}" needs its own
    // test.
    if (close == std::string_view::npos || close > newline)
      throw ScriptError("script line " + std::to_string(line) +
                        ": \"{\" without \"}\" (write \"{{\" for a brace)");
    const std::string_view name = s.substr(i + 1, close - i - 1);
    const auto k = keyByName(name);
    if (!k)
      throw ScriptError("script line " + std::to_string(line) + ": unknown key {" +
                        std::string(name) + "}");
    keys.push_back(*k);
    // For "{Esc}" at i = 0, close is 4 and the name has 3 characters; the loop's ++i then goes on
    // behind the brace.
    i = close;
  }
  return keys;
}

std::string ScriptBackend::readStream(std::istream& in) {
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string ScriptBackend::readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError("cannot read the script " + path.string());
  return readStream(in);
}

ScriptBackend::ScriptBackend(std::vector<key::Code> keys, std::ostream& out, std::ostream& err,
                             Options options)
    : out_(out), err_(err), options_(options) {
  for (key::Code k : keys) keys_.push(k);
}

ScriptBackend::~ScriptBackend() { finishTranscript(); }

void ScriptBackend::finishTranscript() {
  if (lineRow_ >= 0) endLine();
  out_.flush();
}

void ScriptBackend::endLine() {
  std::string text;
  bool blank = true;
  // Starts at the leftmost column written, so indentation is dropped, while gaps inside become
  // spaces: "AB" at column 10 and "C" at column 13 give "AB C".
  for (int c = minCol_; c <= maxCol_; ++c) {
    const std::string& cell = cells_[static_cast<std::size_t>(c)];
    text += cell.empty() ? std::string(" ") : cell;
    if (!cell.empty() && cell != " ") blank = false;
  }
  // A bell that no character followed goes at the end, and it alone is enough to print the row.
  text += pendingBell_;
  if (!pendingBell_.empty()) blank = false;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!blank) out_ << text << '\n';  // a row that was only blanked leaves no line
  for (auto& cell : cells_) cell.clear();
  pendingBell_.clear();
  minCol_ = kCols;
  maxCol_ = -1;
  lineRow_ = -1;
}

void ScriptBackend::textWritten(int row, int col, std::string_view text) {
  // A new line where output moves to another row, or starts again at the left margin of
  // a row already written (the screen was cleared, a carriage return); writing further
  // right on the row (an editor's echo, a backspace) changes the line in place.
  if (lineRow_ >= 0 && (row != lineRow_ || (col == 0 && maxCol_ >= 0))) endLine();
  lineRow_ = row;
  int c = col;
  for (char ch : text) {
    if (ch == '\a') {
      pendingBell_.push_back(ch);
      continue;
    }
    if (c < 0 || c >= kCols) break;
    const auto u = static_cast<unsigned char>(ch);
    // The bell shares the cell of the next character, so it takes no column and is lost if that
    // cell is overwritten before the line ends.
    cells_[static_cast<std::size_t>(c)] =
        pendingBell_ + (u >= 128 ? cp437ToUtf8(u) : std::string(1, ch));
    pendingBell_.clear();
    minCol_ = std::min(minCol_, c);
    maxCol_ = std::max(maxCol_, c);
    ++c;
  }
}

void ScriptBackend::present(const TextGrid& grid, const Surface* graphics) {
  grid_ = grid;
  // Only the size is kept besides this flag, so the surface is not needed after the call.
  graphics_ = graphics != nullptr;
  if (graphics) {
    graphicsW_ = graphics->width();
    graphicsH_ = graphics->height();
  }
}

void ScriptBackend::dumpScreen() {
  if (lineRow_ >= 0) endLine();
  out_ << "+--- screen " << waits_ << ", cursor " << grid_.cursorRow << "," << grid_.cursorCol;
  if (graphics_) out_ << ", graphics " << graphicsW_ << " x " << graphicsH_;
  out_ << " ---\n";
  for (const auto& row : grid_.cells) {
    std::string s = "|";
    for (const Cell& c : row) s += c.ch == 0 ? std::string(" ") : cp437ToUtf8(c.ch);
    s += "|\n";
    out_ << s;
  }
  out_ << '+' << std::string(kCols, '-') << "+\n";
}

key::Code ScriptBackend::readKey(bool wait) {
  if (!wait) return keys_.poll();
  ++waits_;
  if (options_.screens) dumpScreen();
  // The row being gathered is not in this flush: without screens it stays open across the wait, so
  // an echo further right joins the prompt's line.
  out_.flush();
  if (keys_.empty()) {
    finishTranscript();
    err_ << "veldo: the script ran out of keys while the program waits for a key\n";
    err_.flush();
    throw ProgramStop{"(out of keys)", 3};
  }
  return keys_.take();
}

long ScriptBackend::hundredthsOfDay() { return localHundredthsOfDay(); }

}  // namespace veldo
