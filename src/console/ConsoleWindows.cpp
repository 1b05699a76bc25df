// The window slots, frames and message windows of the console.

#include <algorithm>

#include "console/Console.h"
#include "console/ConsoleSlot.h"
#include "console/graphics/Surface.h"

namespace veldo {

namespace {

constexpr unsigned char kFrameTopLeft = 201, kFrameTopRight = 187, kFrameBottomLeft = 200,
                        kFrameBottomRight = 188, kFrameHorizontal = 205, kFrameVertical = 186;

constexpr Attr kDefaultWindowAttr = 112;  // black on grey
constexpr int kMaxAutoSlot = 16;          // automatic search looks at slots 0..15 only

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// --- windows ------------------------------------------------------------------------------

int Console::freeSlot() const {
  // The lowest free slot wins. 255 is the answer for no free slot, and both openWindow and
  // messageWindow test for it before using the number as an index.
  for (int i = 0; i < kMaxAutoSlot; ++i)
    if (!(*slots_)[i].inUse) return i;
  return 255;
}

// Returns 0 on success, 1 when no slot is free and 2 for a bad rectangle. slot and attr are
// written back only on success, so a failed call leaves the caller's values alone.
int Console::openWindow(int left, int top, int right, int bottom, int& slot, Attr& attr) {
  const int s = freeSlot();
  if (s == 255) return 1;
  // Attribute 7 asks for a colour chosen by slot: slots 0, 1 and 2 take colours 3, 4 and 5, and
  // slot 3 starts again at 3. Windows in neighbouring slots can thus be told apart.
  const bool slotAttr = attr == 7;
  const Attr a = slotAttr ? color(3 + s % 3) : attr;
  const int rc = openWindowAt(left, top, right, bottom, s, a);
  if (rc == 0) {
    slot = s;
    if (slotAttr) attr = a;
  }
  return rc;
}

int Console::openWindowAt(int left, int top, int right, int bottom, int slot, Attr attr) {
  // Both checks come before anything is changed, so a refused window leaves the slot and the
  // screen as they were.
  if (slot < 0 || slot >= kWindowSlots || (*slots_)[slot].inUse) return 1;
  if (left > right || top > bottom || left < 0 || top < 0 || right >= kCols || bottom >= kRows)
    return 2;
  if (attr == 0) attr = kDefaultWindowAttr;
  Slot& s = (*slots_)[slot];
  s.left = left;
  s.top = top;
  s.right = right;
  s.bottom = bottom;
  // closeWindow puts this cursor back. messageWindow overwrites it afterwards with the position it
  // noted itself.
  s.cursorRow = grid_.cursorRow;
  s.cursorCol = grid_.cursorCol;
  s.saved.clear();
  // Cells are kept row by row, left to right, and restoreWindow must read them in the same order.
  // A window of 3 columns and 2 rows keeps 6 cells.
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) s.saved.push_back(grid_.cells[r][c]);
  // Cleared even without a surface, because restoreWindow takes an empty list to mean that there
  // are no pixels to put back.
  s.savedPixels.clear();
  s.savedTexts.clear();
  if (surface_) {
    const int w = cellPixelWidth(), h = cellPixelHeight();
    s.pixelX = left * w;
    s.pixelW = (right - left + 1) * w;
    s.pixelY = physicalRow(top) * h;
    // The height runs from the top of the first physical row to the end of the last, so physical
    // rows that physicalRow skips between two text rows are saved as well.
    s.pixelH = (physicalRow(bottom) + 1) * h - s.pixelY;
    for (int y = s.pixelY; y < s.pixelY + s.pixelH; ++y)
      for (int x = s.pixelX; x < s.pixelX + s.pixelW; ++x)
        s.savedPixels.push_back(surface_->pixel(x, y));
    s.savedTexts =
        surface_->textsMeeting(s.pixelX, s.pixelY, s.pixelX + s.pixelW, s.pixelY + s.pixelH);
  }
  // Drawing may start only now that cells, pixels and texts are saved; any earlier and the slot
  // would keep the window itself.
  scrollRect(left, top, right, bottom, 0, attr);
  drawFrame(left, top, right, bottom);
  s.inUse = true;
  return 0;
}

// Puts the saved content back but keeps the slot in use, and leaves the cursor alone. The content
// is written back regardless of what is there now, so overlapping windows must be closed newest
// first: closing the older one first would paint over the newer, whose own closing would then
// bring part of the old window back.
void Console::restoreWindow(int slot) {
  if (slot < 0 || slot >= kWindowSlots || !(*slots_)[slot].inUse) return;
  const Slot& s = (*slots_)[slot];
  std::size_t i = 0;
  for (int r = s.top; r <= s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) grid_.cells[r][c] = s.saved[i++];
  if (surface_ && !s.savedPixels.empty()) {
    i = 0;
    for (int y = s.pixelY; y < s.pixelY + s.pixelH; ++y)
      for (int x = s.pixelX; x < s.pixelX + s.pixelW; ++x)
        surface_->setPixel(x, y, s.savedPixels[i++]);
    surface_->restoreTexts(s.pixelX, s.pixelY, s.pixelX + s.pixelW, s.pixelY + s.pixelH,
                           s.savedTexts);
  }
  dirty_ = true;
}

void Console::closeWindow(int slot) {
  if (slot < 0 || slot >= kWindowSlots || !(*slots_)[slot].inUse) return;
  // Must come before the slot is released, since restoreWindow ignores a slot not in use and needs
  // the saved data.
  restoreWindow(slot);
  Slot& s = (*slots_)[slot];
  s.inUse = false;
  s.saved.clear();
  s.saved.shrink_to_fit();
  s.savedPixels.clear();
  s.savedPixels.shrink_to_fit();
  s.savedTexts.clear();
  grid_.cursorRow = s.cursorRow;
  grid_.cursorCol = s.cursorCol;
}

void Console::drawFrame(int left, int top, int right, int bottom) {
  for (int c = left + 1; c < right; ++c) {
    setCell(top, c, kFrameHorizontal);
    setCell(bottom, c, kFrameHorizontal);
  }
  for (int r = top + 1; r < bottom; ++r) {
    setCell(r, left, kFrameVertical);
    setCell(r, right, kFrameVertical);
  }
  // Corners go last, so in a window one row or column wide, where corners share cells, the later
  // ones win.
  setCell(top, left, kFrameTopLeft);
  setCell(top, right, kFrameTopRight);
  setCell(bottom, left, kFrameBottomLeft);
  setCell(bottom, right, kFrameBottomRight);
}

// The text starts two rows below and two columns right of the given corner, inside the frame. A
// semicolon ends a line: with row 10, "A;;B" puts A on row 12, leaves row 13 empty and puts B on
// row 14.
void Console::windowText(int row, int col, std::string_view text) {
  int r = row + 2;
  std::string line;
  auto flushLine = [&] {
    writeText(r, col + 2, line);
    line.clear();
  };
  for (char ch : text) {
    if (ch == ';') {
      flushLine();
      ++r;
    } else if (ch != '\0') {
      line.push_back(ch);
    }
  }
  flushLine();
}

// --- message windows --------------------------------------------------------------------

int Console::messageWindow(MessageForm form, std::string_view text, bool answer,
                           std::string_view allowed) {
  lastMessageShown_ = false;
  const int savedRow = grid_.cursorRow, savedCol = grid_.cursorCol;
  const int slot = freeSlot();
  if (slot == 255 || text.empty()) {
    grid_.cursorRow = savedRow;
    grid_.cursorCol = savedCol;
    return -1;
  }
  const bool beeps = form == MessageForm::Plain || form == MessageForm::YesNo;
  const bool yesNo = form == MessageForm::YesNo || form == MessageForm::YesNoDefault;

  // w becomes the length of the longest line and s the number of line breaks.
  int w = 0, s = 0, len = 0;
  for (char ch : text) {
    if (ch == ';') {
      ++s;
      len = 0;
    } else {
      w = std::max(w, ++len);
    }
  }
  // 17 is the length of the longest yes/no prompt. At that width left is 29 and right is 49, so
  // the prompt written from column 31 ends at 47, inside the frame.
  if (yesNo) w = std::max(w, 17);
  const int left = (79 - w) / 2 - 2;
  const int right = left + w + 3;
  // The box grows around the middle of the screen, with a blank row above and below the text. One
  // line gives rows 10 to 14 with text on 12; four lines (s = 3) give rows 9 to 16 with text on 11
  // to 14.
  const int top = 10 - s / 2;
  const int bottom = 14 + s / 2 + s % 2;

  const Attr attr = beeps ? color(7) : color(3 + slot % 3);
  if (openWindowAt(std::max(left, 0), std::max(top, 0), std::min(right, kCols - 1),
                   std::min(bottom, kRows - 1), slot, attr) != 0) {
    grid_.cursorRow = savedRow;
    grid_.cursorCol = savedCol;
    return -1;
  }
  // The cursor to put back is the one from before the window.
  (*slots_)[slot].cursorRow = savedRow;
  (*slots_)[slot].cursorCol = savedCol;
  lastMessageShown_ = true;
  windowText(top, left, text);

  switch (form) {
    case MessageForm::Plain:
    case MessageForm::Quiet:
      writeText(bottom, 33, "PRESS ANY KEY");
      break;
    case MessageForm::YesNo:
      writeText(bottom, 33, "PRESS Y OR N");
      break;
    case MessageForm::YesNoDefault:
      writeText(bottom, 31, answer ? "(Y/N/<ENTER>) [Y]" : "(Y/N/<ENTER>) [N]");
      break;
    case MessageForm::Choice:
      writeText(bottom, 33, "YOUR CHOICE");
      break;
  }
  if (beeps) beep();

  int result = 0;
  for (;;) {
    const key::Code k = waitKey();
    const char ch = upper(static_cast<char>(key::charOf(k)));
    if (form == MessageForm::Plain || form == MessageForm::Quiet) break;
    if (yesNo && (ch == 'Y' || ch == 'N')) {
      result = ch == 'Y';
      break;
    }
    if (form == MessageForm::YesNoDefault && key::scanOf(k) == key::scan::Enter) {
      result = answer;
      break;
    }
    if (form == MessageForm::Choice && ch != 0) {
      // Case is ignored, but the result is the character as allowed spells it: with "abC", the key
      // A gives 'a'. Choice needs at least one character in allowed, since nothing else ends its
      // loop.
      const auto pos =
          std::find_if(allowed.begin(), allowed.end(), [&](char a) { return upper(a) == ch; });
      if (pos != allowed.end()) {
        // The cast keeps codes above 127 positive, so that none is taken for the -1 of a message
        // not shown.
        result = static_cast<unsigned char>(*pos);
        break;
      }
    }
    beep();
  }
  closeWindow(slot);
  return result;
}

void Console::message(std::string_view text) { messageWindow(MessageForm::Plain, text, false, {}); }

void Console::messageQuiet(std::string_view text) {
  messageWindow(MessageForm::Quiet, text, false, {});
}

bool Console::askYesNo(std::string_view text) {
  // A message that could not be shown gives -1 and so counts as no.
  return messageWindow(MessageForm::YesNo, text, false, {}) == 1;
}

bool Console::askYesNoDefault(std::string_view text, bool answer) {
  const int r = messageWindow(MessageForm::YesNoDefault, text, answer, {});
  // Without a window the default stands in for the user's answer.
  return r < 0 ? answer : r == 1;
}

char Console::choose(std::string_view text, std::string_view allowed) {
  const int r = messageWindow(MessageForm::Choice, text, false, allowed);
  return r < 0 ? '\0' : static_cast<char>(r);
}

}  // namespace veldo
