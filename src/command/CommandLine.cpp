/*
 * Splits a typed statement into the command fields of RunState and matches words against one
 * vocabulary. A word's table position gives its number, which selects its abbreviation pattern in
 * rs.commandWords. Matching relies on those patterns having been through UNQ10 first.
 */
#include "command/CommandLine.h"

#include <algorithm>

#include "command/RunState.h"

namespace veldo {

namespace {

// Lookup here is exact, so EQUIVALENC must be asked for in this ten-character form.
constexpr std::array<std::string_view, kCommandWordCount> kWords{
    "EDIT",      "FORWARD", "INVERT",  "SHOW",       "OPEN",       "CLOSE",   "FIX",
    "HELP",      "RENAME",  "GET",     "SAVE",       "REPLACE",    "SUBMIT",  "PURGE",
    "NEXT",      "VIEW",    "PLOTTER", "BATCH",      "PRINTER",    "EXIT",    "COMMAND",
    "MENU",      "DATA",    "MODEL",   "FILE",       "RESOLUTION", "IS",      "YES",
    "NO",        "ASSIGN",  "READ",    "PLATE",      "UNITS",      "ANALYZE", "EQUIVALENC",
    "INTERPRET", "MASK",    "AXES",    "PARAMETERS", "TYPE",       "VALUES",  "WRITE",
    "CONVERT",   "SET",     "SHELL",   "DIRECTORY"};

}  // namespace

CommandWords makeCommandWords() {
  CommandWords w{};
  for (int i = 0; i < kCommandWordCount; ++i) w[i].assign(kWords[i]);
  return w;
}

int commandWordNumber(std::string_view upperWord) {
  const auto it = std::find(kWords.begin(), kWords.end(), upperWord);
  return it == kWords.end() ? 0 : static_cast<int>(it - kWords.begin()) + 1;
}

const FixedText<10>& commandPattern(const RunState& rs, std::string_view upperWord) {
  // Returned by reference for unknown words, hence static.
  static const FixedText<10> none;
  const int k = commandWordNumber(upperWord);
  return k == 0 ? none : rs.commandWords[k - 1];
}

bool isWord(const RunState& rs, const FixedText<10>& typed, std::string_view upperWord) {
  const int k = commandWordNumber(upperWord);
  // Testing k first keeps an unknown word from indexing slot -1.
  return k != 0 && LCUQEQ(typed.view(), rs.commandWords[k - 1].view(), 10);
}

bool looksLikeFileName(const FixedText<16>& word) {
  const int c = IFNDPT(word.view(), ":");
  const int d = IFNDPT(word.view(), ".");
  const int t = static_cast<int>(word.trimmed().size());
  // D:WELL.VLD gives c=2, d=7, t=10: name length d-c-1=4, extension t-d=3. Without a dot, d=0
  // fails.
  return (c == 0 || c == 2) && (c != 0 || d != 0) && d - c > 1 && d - c <= 9 && t - d <= 3;
}

void COMEIN(RunState& rs) {
  rs.cmdOperand.fill(' ');
  rs.cmdName.fill(' ');
  WORDIN(rs.keyboard, rs.cmdWord, true);
  WORDIN(rs.keyboard, rs.cmdFile, false);
  rs.console.write("\r\n");
  if (looksLikeFileName(rs.cmdFile)) return;
  // Ten characters are kept so that callers can detect a name cut to eight by testing
  // cmdOperand[8].
  rs.cmdOperand.assign(rs.cmdFile.view().substr(0, 10));
  rs.cmdName.assign(rs.cmdFile.view().substr(0, 8));
  rs.cmdFile.fill(' ');
}

}  // namespace veldo
