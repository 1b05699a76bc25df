/*
 * Edits a fixed-length line in place on the console, key by key, until Enter, Esc or, on request,
 * a cursor-pad key ends it. KBDLIN keeps two positions in step: c, the index into the buffer, and
 * the console's own cursor, which the helpers treat as one linear position so that a line may
 * wrap. The buffer arrives with its earlier contents, which F3, F2 and Right copy from. Keys that
 * end or erase are handled before the keys that need room in the line.
 */
#include "forms/LineEditor.h"

#include <algorithm>
#include <string>

#include "forms/Keyboard.h"

namespace veldo {

namespace {

int linear(Console& console) {
  int row = 0, col = 0;
  console.getCursor(row, col);
  return row * kCols + col;
}

void moveTo(Console& console, int pos) {
  pos = std::clamp(pos, 0, kRows * kCols - 1);
  console.setCursor(pos / kCols, pos % kCols);
}

// Writes text at the cursor and puts the cursor back where it was, also when the text
// scrolled the screen up.
void writeKeepingCursor(Console& console, std::string_view text) {
  if (text.empty()) return;
  const int before = linear(console);
  console.write(text);
  const int after = linear(console);
  // A scroll leaves the cursor short of where the text length puts it. On a 25 by 80 screen, 20
  // characters from 1990 end at 1930 instead of 2010, so scrolled is 80 and the cursor returns to
  // 1910.
  const int scrolled = before + static_cast<int>(text.size()) - after;
  moveTo(console, before - std::max(scrolled, 0));
}

// Backspace, blank, backspace; also across the row boundary of a line that wrapped.
void visualBackspace(Console& console) {
  const int pos = linear(console) - 1;
  moveTo(console, pos);
  console.writeChar(' ');
  moveTo(console, pos);
}

int trimmedLength(std::span<const char> line) {
  int n = static_cast<int>(line.size());
  while (n > 0 && line[n - 1] == ' ') --n;
  return n;
}

}  // namespace

void KBDLIN(Console& console, std::span<char> line, LineEnd end) {
  const int n = static_cast<int>(line.size());
  const KeyWait wait = end == LineEnd::CursorPad ? KeyWait::BlinkingCursor : KeyWait::Plain;
  int c = 0;  // characters left of the cursor
  bool insert = false;
  // The rest of the line from position c (0-based) on, and one blank for a removed character.
  auto redrawFrom = [&](int from) {
    const int len = trimmedLength(line);
    std::string tail(line.begin() + from, line.begin() + std::max(from, len));
    tail.push_back(' ');
    writeKeepingCursor(console, tail);
  };
  auto backspace = [&] {
    if (c <= 0) return;
    // Outside insert mode the character is blanked on the screen alone and stays in the buffer, so
    // Right or F3 can bring it back.
    if (insert) {
      std::copy(line.begin() + c, line.end(), line.begin() + c - 1);
      line[n - 1] = ' ';
    }
    --c;
    visualBackspace(console);
    if (insert) redrawFrom(c);
  };

  for (;;) {
    int ch = 0, scan = 0;
    KBDIN(console, ch, scan, wait);
    const bool extended = ch == 0;
    // This comes before Left is turned into a backspace, so in this mode the arrows end the line
    // instead of editing it.
    if (end == LineEnd::CursorPad && extended && scan >= key::scan::Home && scan <= key::scan::PgDn)
      ch = 13;  // a cursor-pad key ends the line as Enter does

    if (ch == 27) {
      std::fill(line.begin(), line.end(), ' ');
      if (n > 0) line[0] = 27;
      return;
    }
    if (ch == 127 || (extended && scan == key::scan::Left)) ch = 8;
    if (ch == 8) {
      backspace();
      continue;
    }
    if (ch == 13) {
      moveTo(console, linear(console) - c);
      std::fill(line.begin() + c, line.end(), ' ');
      return;
    }
    if (extended && scan == key::scan::Ins)
      insert = true;
    else if (ch < 32)
      insert = false;

    // Code 21 has just switched insert mode off, so these backspaces leave the buffer whole for
    // F3.
    if (ch == 21) {  // Ctrl-U
      while (c > 0) backspace();
      continue;
    }
    if (c >= n) {
      console.beep();
      continue;
    }
    if (extended && scan == key::scan::F3) {
      moveTo(console, linear(console) - c);
      c = trimmedLength(line);
      console.write(std::string_view(line.data(), c));
      continue;
    }
    if (extended && scan == key::scan::F2) {
      int xch = 0, xscan = 0;
      KBDIN(console, xch, xscan, wait);
      if (xch < 32) continue;
      // The search includes position c itself: in ABCABC with c at 1, F2 C writes BC and sets c to
      // 3. Without a match nothing moves.
      for (int q = c; q < n; ++q) {
        if (static_cast<unsigned char>(line[q]) == xch) {
          console.write(std::string_view(line.data() + c, q + 1 - c));
          c = q + 1;
          break;
        }
      }
      continue;
    }
    if (extended && scan == key::scan::Right) {
      if (trimmedLength(line) > c) {
        console.writeChar(line[c]);
        ++c;
      }
      continue;
    }
    if (extended && scan == key::scan::Del) {
      if (c >= 1) {
        std::copy(line.begin() + c, line.end(), line.begin() + c - 1);
        line[n - 1] = ' ';
        moveTo(console, linear(console) - 1);
        redrawFrom(c - 1);
        moveTo(console, linear(console) + 1);
      }
      continue;
    }
    if (ch >= 32) {
      if (insert) {
        // Opens a gap at c and drops the last character of the line; c < n holds here, so the
        // range is valid.
        std::copy_backward(line.begin() + c, line.end() - 1, line.end());
      }
      line[c] = static_cast<char>(ch);
      console.writeChar(line[c]);
      ++c;
      if (insert && c < n) redrawFrom(c);
      continue;
    }
    // other keys: no effect
  }
}

}  // namespace veldo
