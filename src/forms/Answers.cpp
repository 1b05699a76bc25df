/*
 * Settles command-line questions by reading until the input is usable, so neither function has a
 * failure result for its caller. Typed text is folded to upper case before it is tested, and a
 * rejected entry leads back to KBDLIN.
 */
#include "forms/Answers.h"

#include <algorithm>
#include <limits>

#include "forms/LineEditor.h"
#include "text/Words.h"

namespace veldo {

namespace {

char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool LANSW(Console& console, std::string_view answer) {
  FixedText<3> field(answer.substr(0, std::min<std::size_t>(answer.size(), 2)));
  // Callers hand over the answer as typed: "y" is as good an answer as "Y".
  for (char& c : field.c) c = toUpper(c);
  // The answer passed in is tested before anything is read. If it fails, the first line is read
  // without a prompt; the prompt appears from the second pass on.
  for (int attempt = 1;; ++attempt) {
    if (LCUQEQ(field.view(), "Yes", 3)) return true;
    if (LCUQEQ(field.view(), "No ", 3)) return false;
    if (attempt > 1) console.write(" ANSWER YES OR NO:");
    KBDLIN(console, field);
    int row = 0, col = 0;
    console.getCursor(row, col);
    console.setCursor(row, std::min(col + 3, kCols - 1));
    console.write("\r\n");
    for (char& c : field.c) c = toUpper(c);
  }
}

void I2IN(Console& console, std::int16_t& i1, std::int16_t& i2) {
  FixedText<20> line;
  for (;;) {
    line.fill(' ');
    KBDLIN(console, line);
    console.write("\r\n");
    for (char& c : line.c) c = toUpper(c);
    std::int32_t v1 = 0, v2 = 0;
    if (readIntField(line.view().substr(0, 10), v1) &&
        readIntField(line.view().substr(10, 10), v2) &&
        v1 >= std::numeric_limits<std::int16_t>::min() &&
        v1 <= std::numeric_limits<std::int16_t>::max() &&
        v2 >= std::numeric_limits<std::int16_t>::min() &&
        v2 <= std::numeric_limits<std::int16_t>::max()) {
      // Both values have passed by now, so a line with 40000 (above 32767) changes neither
      // argument.
      if (v1 != 0) i1 = static_cast<std::int16_t>(v1);
      if (v2 != 0) i2 = static_cast<std::int16_t>(v2);
      return;
    }
    console.write("\aINPUT ERROR -- TRY AGAIN.\r\n");
  }
}

}  // namespace veldo
