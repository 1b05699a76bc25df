/*
 * Hands out the words of typed command lines one at a time, statement by statement. WORDIN keeps
 * its place in the shared CommandLine: cmdWordPos is where the next word is sought and cmdStmtEnd
 * is the last position of the current statement, both counted from 1. JNUMIN and INUMIN take
 * further words of the same statement and turn them into numbers, so a call that opens the
 * statement has to come first.
 */
#include "forms/WordReader.h"

#include <algorithm>
#include <string>

#include "forms/LineEditor.h"
#include "text/TextUtil.h"
#include "text/Words.h"

namespace veldo {

namespace {

// The length of s without its trailing blanks.
int lastNonBlank(std::string_view s) {
  return veldo::lastNonBlank(std::span<const char>(s.data(), s.size()), static_cast<int>(s.size()));
}

// The end of the statement that starts at from (1-based): the next ";" (which becomes a
// blank) or the end of the line.
std::int16_t closeStatement(CommandLine& L, int from) {
  const int end = std::min<int>(L.cmdLineLen, CommandLine::kLength);
  for (int p = std::max(from, 1); p <= end; ++p) {
    if (L.cmdLine[p - 1] == ';') {
      L.cmdLine[p - 1] = ' ';
      return static_cast<std::int16_t>(p);
    }
  }
  return L.cmdLineLen;
}

}  // namespace

void WORDIN(Keyboard& kb, std::span<char> word, bool newStatement) {
  CommandLine& L = kb.line;
  if (newStatement) {
    // With LIST;PLOT the length is 9 and the first statement ends at 5, so the next request takes
    // positions 6 to 9 from the buffer; the one after that finds 9 >= 9 and reads a new line.
    if (L.cmdStmtEnd >= L.cmdLineLen) {
      KBDLIN(kb.console, L.cmdLine);
      L.cmdWordPos = 1;
      L.cmdLineLen = static_cast<std::int16_t>(lastNonBlank(L.cmdLine.view()));
      for (int i = 0; i < L.cmdLineLen; ++i) {
        char& c = L.cmdLine[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == ',') c = ' ';
      }
      // The search text is in capitals, so this has to follow the conversion to upper case above.
      IRPLPT(std::span<char>(L.cmdLine.c), "THEN", ";");
      // The replacements shorten the line; a THEN at its end leaves no empty statement.
      L.cmdLineLen = static_cast<std::int16_t>(lastNonBlank(L.cmdLine.view()));
      L.cmdStmtEnd = closeStatement(L, 1);
    } else {
      L.cmdWordPos = static_cast<std::int16_t>(L.cmdStmtEnd + 1);
      L.cmdStmtEnd = closeStatement(L, L.cmdWordPos);
      const int from = L.cmdWordPos, to = L.cmdStmtEnd;
      std::string_view text = L.cmdLine.view().substr(from - 1, std::max(0, to - from + 1));
      text = text.substr(0, lastNonBlank(text));
      int row = 0, col = 0;
      kb.console.getCursor(row, col);
      kb.console.setCursor(row, std::min(col + 1, kCols - 1));
      kb.console.write(text);
    }
  }
  int pos = L.cmdWordPos;
  NXTWRD(L.cmdLine.view(), L.cmdStmtEnd, pos, word);
  L.cmdWordPos = static_cast<std::int16_t>(pos);
}

int JNUMIN(Keyboard& kb, float& value) {
  FixedText<10> word;
  WORDIN(kb, word, false);
  value = 0;
  if (word.blank()) return 1;
  if (readRealField(word.view(), value)) return 0;
  // Clears whatever the failed conversion may have left in value.
  value = 0;
  return -1;
}

int INUMIN(Keyboard& kb, std::int16_t& ivalue) {
  FixedText<10> word;
  WORDIN(kb, word, false);
  ivalue = 0;
  if (word.blank()) return 1;
  std::int32_t v = 0;
  // The range is tested before narrowing, so 40000 gives -1 and a value of 0 rather than a wrapped
  // number.
  if (readIntField(word.view(), v) && v >= -32768 && v <= 32767) {
    ivalue = static_cast<std::int16_t>(v);
    return 0;
  }
  return -1;
}

}  // namespace veldo
