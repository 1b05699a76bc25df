/*
 * Runs the entry of one form field at a time, from highlighting it to showing the accepted value.
 * A getter first fills kb.field through prepareField, then calls EBDLIN, which reads those
 * settings and either collects typed characters or passes the field's text to STREFS for editing
 * in place. The getter then interprets the result, puts the saved attributes back and rewrites the
 * field. The settings in kb.field outlive a single EBDLIN call, so a retry after a rejected entry
 * continues in the mode the last attempt ended in.
 */
#include "forms/Fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "forms/Keyboard.h"
#include "text/FieldText.h"
#include "text/Words.h"

namespace veldo {

namespace {

char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isBlank(std::span<const char> s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// The temporary input strip: the cells it covers are kept and put back when it goes.
class InputStrip {
 public:
  InputStrip(Console& console, int row, int col, int width, Attr attr)
      : console_(console), row_(row), col_(col) {
    width = std::clamp(width, 0, kCols);
    // The strip is pushed left until it fits: with 80 columns, a strip 14 wide asked for at column
    // 75 starts at 66. A row off the screen leaves saved_ empty, which turns restore into a no-op.
    col_ = std::clamp(col_, 0, kCols - width);
    if (row_ < 0 || row_ >= kRows) return;
    const auto& cells = console.grid().cells[row_];
    // The cells must be copied before the strip is blanked, or there would be nothing to put back.
    saved_.assign(cells.begin() + col_, cells.begin() + col_ + width);
    console.writeText(row_, col_, std::string(width, ' '));
    console.paintAttributes(row_, col_, width, attr);
    console.setCursor(row_, std::min(col_ + 1, kCols - 1));
  }
  void restore() {
    if (saved_.empty()) return;
    int r = 0, c = 0;
    console_.getCursor(r, c);
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      console_.setCursor(row_, col_ + static_cast<int>(i));
      console_.writeCell(saved_[i]);
    }
    console_.setCursor(r, c);
    // Emptying the copy makes a second call harmless; EBDLIN restores early on F2 and again on its
    // way out.
    saved_.clear();
  }

 private:
  Console& console_;
  int row_, col_;
  std::vector<Cell> saved_;
};

// The attributes of a field, to be put back after it was highlighted.
std::vector<Attr> fieldAttributes(Console& console, int row, int col, int n) {
  std::vector<Attr> a;
  for (int i = 0; i < n; ++i) {
    const int c = col + i;
    // Columns off the screen get a filler attribute, so the result has one entry per column and
    // index i still means col + i when it is painted back.
    a.push_back(row >= 0 && row < kRows && c >= 0 && c < kCols ? console.grid().cells[row][c].attr
                                                               : Attr{0x07});
  }
  return a;
}

void paintFieldAttributes(Console& console, int row, int col, const std::vector<Attr>& a) {
  for (std::size_t i = 0; i < a.size(); ++i)
    console.paintAttributes(row, col + static_cast<int>(i), 1, a[i]);
}

// Leading blanks move to the end and the length stays the same: "  12 " becomes "12   ". An
// all-blank field is unchanged.
void leftJustify(std::span<char> s) {
  auto first = std::find_if(s.begin(), s.end(), [](char c) { return c != ' '; });
  std::rotate(s.begin(), first, s.end());
}

// The range-error window under or above the field: "VALUE MUST BE BETWEEN", then the two
// limits with "AND" between them on the third text row.
template <typename Write>
void openRangeWindow(Keyboard& kb, int row, int col, Write writeLimits) {
  Console& console = kb.console;
  // The window stays up over repeated range errors, so a second error must not open another one.
  if (kb.field.errorSlot >= 0) return;
  // The window is five rows high and clear of the field: row 13 puts it on rows 5 to 9, row 12 on
  // rows 14 to 18. Limiting left to 52 keeps its right edge at column 75 or less.
  const int top = row > 12 ? row - 8 : row + 2;
  const int left = std::min(col, 52);
  int slot = 0;
  Attr attr = console.color(7);
  if (console.openWindow(left, top, left + 23, top + 4, slot, attr) != 0) return;
  kb.field.errorSlot = slot;
  console.writeText(top + 1, left + 2, "VALUE MUST BE BETWEEN");
  writeLimits(top + 3, left);
  console.writeText(top + 3, left + 11, "AND");
}

void closeRangeWindow(Keyboard& kb) {
  if (kb.field.errorSlot < 0) return;
  kb.console.closeWindow(kb.field.errorSlot);
  kb.field.errorSlot = -1;
}

// Step 1 of every getter: the field-editor flags for this field.
void prepareField(Keyboard& kb, int row, int col, int width, FieldEntry entry) {
  FieldEditor& f = kb.field;
  f.fieldWidth = width;
  f.fieldStripRight = false;
  f.fieldInPlace = false;
  if (entry == FieldEntry::InPlace) f.fieldInPlace = true;
  if (entry == FieldEntry::StripRight) f.fieldStripRight = true;
  f.fieldStrip = !f.fieldInPlace && kb.console.videoMode() == 2;
  f.fieldRow = row;
  f.fieldCol = col;
  f.fieldLeftJustify = true;
}

}  // namespace

void HILITE(Console& console, std::string_view text, int line) {
  const int n = static_cast<int>(std::min<std::size_t>(text.size(), kCols));
  int first = 0;
  while (first < n && text[first] == ' ') ++first;
  int last = n - 1;
  while (last >= first && text[last] == ' ') --last;
  // For "  Linear  " first is 2 and last is 7, so six columns are painted. An all-blank text ends
  // with first above last and paints nothing, but the prompt is still written.
  if (first <= last) console.paintAttributes(2 * line, first, last - first + 1, console.color(2));
  console.writeText(20, 17, "Press <return> to keep present Type or");
}

// Typing and in-place editing meet in one exit path. Enter while typing returns 0; another ending
// key returns its scan code, with the characters typed so far still in str.
int EBDLIN(Keyboard& kb, std::span<char> str) {
  Console& console = kb.console;
  FieldEditor& f = kb.field;
  const int n = static_cast<int>(str.size());
  int row0 = 0, col0 = 0;
  console.getCursor(row0, col0);
  int key = 0;
  std::unique_ptr<InputStrip> strip;
  bool special = false;

  if (f.fieldInPlace) {
    f.fieldStrip = false;
    // Acting as if F2 had been pressed sends the in-place entry through the same code as a real F2
    // during typing.
    console.lastKey = key::scan::F2;
    special = true;
  } else {
    std::fill(str.begin(), str.end(), ' ');
    int c = 0;
    if (f.fieldStrip) {
      // The two extra columns leave a margin on each side of the text. Below the field, the strip
      // starts one column to the left, so the first typed character stands under the field's first
      // column unless the strip had to be shifted to fit.
      const int width = std::min(n + 2, kCols);
      if (f.fieldStripRight)
        strip = std::make_unique<InputStrip>(console, f.fieldRow, f.fieldCol + n + 1, width,
                                             console.color(3));
      else
        strip = std::make_unique<InputStrip>(console, f.fieldRow + 1, f.fieldCol - 1, width,
                                             console.color(3));
    }
    for (;;) {
      int ch = 0;
      KBDIN(console, ch, console.lastKey);
      if (ch == 127) ch = 8;
      if (ch == 8 || ch == 21) {
        // Backspace passes through once; Ctrl-U (21) repeats until the field is empty. At c = 0
        // nothing is erased, so the cursor cannot back out of the field.
        do {
          if (c > 0) {
            str[--c] = ' ';
            console.write("\b \b");
          }
        } while (ch == 21 && c > 0);
        continue;
      }
      if (ch == 13) break;
      if (ch == 27 || ch == 0) {
        special = true;
        break;
      }
      // Other control characters are dropped here, so the codes with a meaning have to be tested
      // above this line.
      if (ch < 32) continue;
      if (c < n) {
        str[c++] = static_cast<char>(ch);
        console.writeChar(static_cast<char>(ch));
      } else {
        console.beep();
      }
    }
  }

  if (special) {
    if (console.lastKey == key::scan::F2) {
      // Only the columns of the field are its text: a number field edits more characters
      // than it may show, and what stands beside it belongs to the form.
      const int shown = f.fieldWidth > 0 ? f.fieldWidth : n;
      // In mode 2 typing went to the strip, so the field still shows its old value; that is what
      // gets edited, and the typed characters are dropped. In other modes the characters in str
      // are used.
      std::string t = console.videoMode() == 2 ? console.readText(f.fieldRow, f.fieldCol, shown)
                                               : std::string(str.begin(), str.end());
      t.resize(static_cast<std::size_t>(shown), ' ');
      if (strip) strip->restore();
      if (f.fieldLeftJustify) {
        leftJustify(std::span<char>(t.data(), t.size()));
        console.writeText(f.fieldRow, f.fieldCol, t);
      }
      // The field and the buffer may differ in length. With 12 characters and a field 8 wide, 8
      // are edited and the last 4 stay blank; with a field 20 wide, the first 12 are edited.
      const int m = std::min(n, shown);
      std::fill(str.begin(), str.end(), ' ');
      std::copy_n(t.begin(), m, str.begin());
      STREFS(console, f.fieldRow, f.fieldCol, str.first(static_cast<std::size_t>(m)));
      // If the getter rejects the result and calls again, editing resumes on the text in the field
      // instead of starting from blanks.
      f.fieldInPlace = true;
    }
    // Read after STREFS, so following an in-place edit this is the key that ended the edit, not
    // F2.
    key = console.lastKey;
  }

  console.setCursor(row0, col0);
  if (strip) strip->restore();
  return key;
}

// Changes go straight into str, so Esc ends the edit without undoing them. The position p is
// 1-based and stays within 1..n; typing overwrites, and at the last position each further
// character replaces the one before.
void STREFS(Console& console, int row, int col, std::span<char> str) {
  const int n = static_cast<int>(str.size());
  if (n <= 0) return;
  const std::vector<Attr> old = fieldAttributes(console, row, col, n);
  console.paintAttributes(row, col, n, console.color(2));
  auto redraw = [&] { console.writeText(row, col, std::string_view(str.data(), str.size())); };
  redraw();
  int p = 1;
  for (;;) {
    console.setCursor(row, std::min(col + p - 1, kCols - 1));
    int ch = 0;
    KBDIN(console, ch, console.lastKey);
    const int scan = console.lastKey;
    if (ch >= 32 && ch <= 126) {
      str[p - 1] = static_cast<char>(ch);
      console.writeText(row, col + p - 1, std::string(1, static_cast<char>(ch)));
      p = std::min(p + 1, n);
    } else if (ch == 27 || ch == 13) {
      break;
    } else if (ch == 0 && scan == key::scan::Ins) {
      // The tail moves right and its last character is lost: "ABCD" with p = 2 becomes "A BC".
      std::copy_backward(str.begin() + p - 1, str.end() - 1, str.end());
      str[p - 1] = ' ';
      redraw();
    } else if (ch == 0 && scan == key::scan::Del) {
      // The tail closes the gap and a blank enters at the end: "ABCD" with p = 2 becomes "ACD ".
      std::copy(str.begin() + p, str.end(), str.begin() + p - 1);
      str[n - 1] = ' ';
      redraw();
    } else if (ch == 8) {
      // Backspace only moves left here; it erases nothing, unlike in EBDLIN.
      p = std::max(p - 1, 1);
    } else if (ch == 1) {
      console.lastKey = 1024;
      break;
    } else if (ch == 2) {
      console.lastKey = 2048;
      break;
    } else if (ch == 0 && scan == key::scan::Left) {
      p = std::max(p - 1, 1);
    } else if (ch == 0 && scan == key::scan::Right) {
      p = std::min(p + 1, n);
    } else if (ch == 0 &&
               (scan == key::scan::Up || scan == key::scan::Down || scan == key::scan::End)) {
      break;
    } else if (ch == 9) {
      p = std::min(p + 8, n);
    } else {
      console.beep();
    }
  }
  paintFieldAttributes(console, row, col, old);
}

namespace {

// What distinguishes the real and the integer field: how many characters are read, the
// unknown value and the limit from which values count as unknown, and the number forms.
struct RealKind {
  using Value = float;
  static constexpr int kTextLength = 12;
  static constexpr float kUnknown = kUnknownReal;
  static constexpr float kNoneShown = kNoneShownReal;
  static bool read(std::string_view text, float& v) { return readRealField(text, v); }
  static void out(Console& c, int row, int col, float v, int width) {
    FPNOUT(c, row, col, v, width);
  }
};

struct IntKind {
  using Value = int;
  static constexpr int kTextLength = 10;
  static constexpr int kUnknown = kUnknownInt;
  static constexpr int kNoneShown = kNoneShownInt;
  static bool read(std::string_view text, int& v) {
    std::int32_t r = 0;
    // Limiting the number to 16 bits here lets GETINT narrow it without changing it. On failure v
    // is left alone.
    if (!readIntField(text, r) || r < -32768 || r > 32767) return false;
    v = r;
    return true;
  }
  static void out(Console& c, int row, int col, int v, int width) { INTOUT(c, row, col, v, width); }
};

// The field getter: edit, take NONE/UNKNOWN, read the number, check the range (with the
// error window), and show the accepted value.
template <typename Kind>
void getNumber(Keyboard& kb, int row, int col, typename Kind::Value& value, int width,
               typename Kind::Value vmin, typename Kind::Value vmax, FieldEntry entry) {
  using Value = typename Kind::Value;
  Console& console = kb.console;
  const int editWidth = width > 18 ? 20 : width;
  // The mode is set once, before the loop, so that an F2 pressed in one attempt still counts in
  // the next.
  prepareField(kb, row, col, width, entry);
  const std::vector<Attr> old = fieldAttributes(console, row, col, editWidth);
  console.paintAttributes(row, col, editWidth, console.color(2));
  console.setCursor(row, col);
  FixedText<Kind::kTextLength> text;
  for (;;) {
    EBDLIN(kb, std::span<char>(text.c));
    // Starting from the present value lets an empty answer fall through to acceptance. It skips
    // the range check too, so a value already outside the limits can be kept.
    Value v = value;
    FixedText<Kind::kTextLength> upper = text;
    for (char& c : upper.c) c = toUpper(c);
    if (text.blank()) {
      // an empty answer keeps the value
    } else if (LCUQEQ(upper.view(), "None ", 5) || LCUQEQ(upper.view(), "Unknown ", 8)) {
      v = Kind::kUnknown;
    } else if (!Kind::read(text.view(), v)) {
      console.beep();
      // The old value is shown again after an unreadable number; value itself changes only on
      // acceptance.
      Kind::out(console, row, col, value, width);
      continue;
    } else if (!(vmax <= vmin || (vmin <= v && v <= vmax))) {
      // A typed number is checked against the limits however large it is: one beyond the
      // limit of unknown values would show as NONE and slip past a limited field (an
      // acceptable level, a plate border) as a wrong bound. The words NONE and UNKNOWN
      // still give the unknown value at once.
      openRangeWindow(kb, row, col, [&](int r, int left) {
        Kind::out(console, r, left + 2, vmin, 8);
        // The limits may be of any size, so an upper limit at or above the kNoneShown threshold is
        // given as a word.
        if (vmax >= Kind::kNoneShown)
          console.writeText(r, left + 15, "INFINITY");
        else
          Kind::out(console, r, left + 15, vmax, 8);
      });
      console.beep();
      // With limits 1 and 10, typing 25 leads here: the window stays open and value is unchanged.
      // A later 7, or an empty answer, is accepted and closes it.
      continue;
    }
    paintFieldAttributes(console, row, col, old);
    value = v;
    Kind::out(console, row, col, value, width);
    kb.field.fieldStripRight = false;
    closeRangeWindow(kb);
    return;
  }
}

}  // namespace

void GETFPN(Keyboard& kb, int row, int col, float& value, int width, float vmin, float vmax,
            FieldEntry entry) {
  getNumber<RealKind>(kb, row, col, value, width, vmin, vmax, entry);
}

void GETINT(Keyboard& kb, int row, int col, std::int16_t& ivalue, int width, int imin, int imax,
            FieldEntry entry) {
  // getNumber works on int, so the value is widened for the call and narrowed afterwards.
  int v = ivalue;
  getNumber<IntKind>(kb, row, col, v, width, imin, imax, entry);
  ivalue = static_cast<std::int16_t>(v);
}

void GETSTR(Keyboard& kb, int row, int col, std::span<char> text, FieldEntry entry) {
  Console& console = kb.console;
  const int n = static_cast<int>(text.size());
  prepareField(kb, row, col, n, entry);
  const std::vector<Attr> old = fieldAttributes(console, row, col, n);
  console.paintAttributes(row, col, n, console.color(2));
  console.setCursor(row, col);
  // A separate buffer is needed because EBDLIN blanks its own when typing starts. Only a non-blank
  // result is copied, so an existing text cannot be cleared by entering blanks. The ending key is
  // not consulted: text typed before Esc is stored as well.
  std::vector<char> typed(text.size(), ' ');
  EBDLIN(kb, std::span<char>(typed));
  paintFieldAttributes(console, row, col, old);
  if (!isBlank(typed)) std::copy(typed.begin(), typed.end(), text.begin());
  console.writeText(row, col, std::string_view(text.data(), text.size()));
  kb.field.fieldStripRight = false;
}

void GETANS(Keyboard& kb, int row, int col, bool& answer) {
  Console& console = kb.console;
  prepareField(kb, row, col, 3, FieldEntry::StripRight);
  const std::vector<Attr> old = fieldAttributes(console, row, col, 3);
  console.paintAttributes(row, col, 3, console.color(2));
  console.setCursor(row, col);
  FixedText<3> text;
  for (;;) {
    EBDLIN(kb, std::span<char>(text.c));
    for (char& c : text.c) c = toUpper(c);
    // Shifting the letters to the front lets an answer typed after a blank count. An empty field
    // leaves answer as it was; anything unrecognised beeps and is asked again.
    leftJustify(std::span<char>(text.c));
    if (text.blank()) break;
    if (LCUQEQ(text.view(), "Yes ", 4)) {
      answer = true;
      break;
    }
    if (LCUQEQ(text.view(), "No  ", 4)) {
      answer = false;
      break;
    }
    console.beep();
  }
  paintFieldAttributes(console, row, col, old);
  NOYES(console, row, col, answer);
  kb.field.fieldStripRight = false;
}

void FPNOUT(Console& console, int row, int col, float value, int width, FieldAlign align) {
  if (width <= 0) return;
  console.writeText(row, col, FPNTXT(value, width, align));
}

void INTOUT(Console& console, int row, int col, int ivalue, int width) {
  if (width <= 0) return;
  console.writeText(row, col, INTTXT(ivalue, width));
}

void NOYES(Console& console, int row, int col, bool answer) {
  // The blank after NO overwrites the S of an earlier YES.
  console.writeText(row, col, answer ? "YES" : "NO ");
}

}  // namespace veldo
