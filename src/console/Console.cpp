/*
 * Keeps the character grid as the record of the screen and, in graphics modes, mirrors text
 * drawing onto a pixel surface. Teletype output runs from write() through putChar() to setCell()
 * and lineFeed(), which scrolls through scrollRect() on the bottom row. Drawing marks dirty_, and
 * flush() hands grid and surface to the backend and clears the mark. Waiting for a key flushes
 * first, while key polls and Ctrl-K polls flush at most every 50 ms. Program runs and the line
 * dialogue share terminalReleased_, so that the backend is not suspended twice.
 */
#include "console/Console.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "console/ConsoleSlot.h"
#include "console/FileSystem.h"
#include "console/graphics/BitmapFont.h"
#include "console/graphics/Surface.h"

namespace veldo {

namespace {

// Each other number, negative ones included, counts as a graphics mode and gets a surface.
bool isTextMode(int mode) { return mode == 0 || mode == 1 || mode == 2 || mode == 3 || mode == 7; }

// The pixel size of the BIOS graphics modes the screen adapters use.
void usualModeSize(int mode, int& w, int& h) {
  // The cases set only what differs from 640 x 480, so an unlisted positive mode keeps that size.
  // Mode -1 has its own case (640 x 400) and does not reach the test for -2 and below.
  w = 640;
  h = 480;
  switch (mode) {
    case 4:
    case 5:
      w = 320;
      h = 200;
      break;
    case 6:
      h = 200;
      break;
    case 0x0D:
      w = 320;
      h = 200;
      break;
    case 0x0E:
      h = 200;
      break;
    case 0x0F:
    case 0x10:
      h = 350;
      break;
    case 0x11:
    case 0x12:
      h = 480;
      break;
    case 0x13:
      w = 320;
      h = 200;
      break;
    case 0x40:
    case 0x74:
      h = 400;
      break;
    case -1:
      h = 400;
      break;
    case 0x5B:
      w = 800;
      h = 600;
      break;
    case 0x5F:
      w = 1024;
      h = 768;
      break;
    default:
      if (mode <= -2) {  // Hercules
        w = 720;
        h = 348;
      }
      break;
  }
}

}  // namespace

Console::Console(std::unique_ptr<ConsoleBackend> backend, std::unique_ptr<FileSystem> files)
    : backend_(std::move(backend)),
      files_(files ? std::move(files) : std::make_unique<FileSystem>()),
      slots_(std::make_unique<std::array<Slot, kWindowSlots>>()) {
  // Only the initial painter: the member is public and may be replaced, and paintCell() draws
  // nothing when it is empty.
  glyphPainter = paintTextCell;
  // Asked once and kept, so the answer must not change during the backend's life.
  keysInMemory_ = backend_->keysInMemory();
  for (auto& row : grid_.cells) row.fill(Cell{' ', clearAttr_});
}

// Defined here because the unique_ptr members need the complete Surface and Slot types to delete
// them, and the header only declares those.
Console::~Console() = default;

// --- screen and cursor ----------------------------------------------------------------

void Console::clearScreen() {
  if (surface_) {
    // Clearing in a graphics mode also leaves it: mode 2 drops the surface and blanks the grid
    // with the clear attribute.
    setVideoMode(2);
    return;
  }
  for (auto& row : grid_.cells) row.fill(Cell{' ', clearAttr_});
  grid_.cursorRow = 0;
  grid_.cursorCol = 0;
  dirty_ = true;
}

void Console::setClearAttribute(Attr a) { clearAttr_ = a; }

void Console::setTextColour(int colour) { textColour_ = colour & 0x0F; }

void Console::setVideoMode(int mode) {
  if (isTextMode(mode)) {
    surface_.reset();
    grid_.videoMode = mode;
    for (auto& row : grid_.cells) row.fill(Cell{' ', clearAttr_});
    grid_.cursorRow = 0;
    grid_.cursorCol = 0;
    dirty_ = true;
    return;
  }
  int w = 0, h = 0;
  usualModeSize(mode, w, h);
  setVideoMode(mode, w, h);
}

void Console::setVideoMode(int mode, int width, int height) {
  if (isTextMode(mode)) {
    setVideoMode(mode);
    return;
  }
  // Sizes below 1 are raised to 1 pixel, so the surface is never created empty. Assigning it
  // destroys the previous surface, so a pointer obtained earlier from surface() is no longer
  // valid.
  surface_ = std::make_unique<Surface>(std::max(width, 1), std::max(height, 1));
  grid_.videoMode = mode;
  // A mode switch blanks the screen; the grid then only shadows what text is drawn.
  for (auto& row : grid_.cells) row.fill(Cell{' ', 0x07});
  grid_.cursorRow = 0;
  grid_.cursorCol = 0;
  dirty_ = true;
}

int physicalTextRows(int videoMode) { return videoMode == kModeVga480 ? 30 : kRows; }

// In the 640 x 480 mode row 18 stays at 18 but row 19 goes to 24, so physical rows 19 to 23 belong
// to no logical row.
int physicalTextRow(int videoMode, int logicalRow) {
  return videoMode == kModeVga480 && logicalRow >= 19 ? logicalRow + 5 : logicalRow;
}

int Console::physicalRows() const { return physicalTextRows(grid_.videoMode); }

int Console::physicalRow(int logicalRow) const {
  return physicalTextRow(grid_.videoMode, logicalRow);
}

// Integer division leaves spare pixels at the right edge: 640 / 80 gives 8, but 1024 / 80 gives 12
// with 64 pixels over. The height works alike: 348 / 25 gives 13 with 23 lines over.
int Console::cellPixelWidth() const {
  return surface_ ? std::max(surface_->width() / kCols, 1) : 0;
}

int Console::cellPixelHeight() const {
  return surface_ ? std::max(surface_->height() / physicalRows(), 1) : 0;
}

// Indexes the grid unchecked, so callers test row and column first. The glyph colour is
// textColour_, not the cell's foreground; the background is bits 4 to 6 of the attribute, so 0x2F
// gives 2.
void Console::paintCell(int row, int col) {
  if (!surface_ || !glyphPainter) return;
  const Cell& c = grid_.cells[row][col];
  const int w = cellPixelWidth(), h = cellPixelHeight();
  glyphPainter(*surface_, col * w, physicalRow(row) * h, w, h, c.ch, textColour_,
               (c.attr >> 4) & 0x07);
}

// The range test also catches the hidden cursor row 25: characters written there are dropped.
void Console::setCell(int row, int col, unsigned char ch) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  grid_.cells[row][col].ch = ch;
  dirty_ = true;
  paintCell(row, col);
}

// Changes the grid only; writeCell() paints the cell itself afterwards.
void Console::setCellFull(int row, int col, Cell c) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  grid_.cells[row][col] = c;
  dirty_ = true;
}

void Console::fillSurfaceRect(int left, int top, int right, int bottom, Attr attr) {
  if (!surface_) return;
  const int w = cellPixelWidth(), h = cellPixelHeight();
  const auto colour = static_cast<std::uint8_t>((attr >> 4) & 0x07);
  // Goes row by row because logical rows 18 and 19 are not adjacent on the surface in the 640 x
  // 480 mode. The cell bounds are inclusive, hence right + 1.
  for (int r = top; r <= bottom; ++r) {
    const int y0 = physicalRow(r) * h;
    surface_->eraseTexts(left * w, y0, (right + 1) * w, y0 + h);
    for (int y = y0; y < y0 + h; ++y)
      for (int x = left * w; x < (right + 1) * w; ++x) surface_->setPixel(x, y, colour);
  }
}

// Copies pixels instead of redrawing glyphs, so plotted graphics inside the rectangle scroll along
// with the text.
void Console::copySurfaceRow(int fromRow, int toRow, int left, int right) {
  if (!surface_) return;
  const int w = cellPixelWidth(), h = cellPixelHeight();
  const int yFrom = physicalRow(fromRow) * h, yTo = physicalRow(toRow) * h;
  surface_->eraseTexts(left * w, yTo, (right + 1) * w, yTo + h);
  for (int dy = 0; dy < h; ++dy)
    for (int x = left * w; x < (right + 1) * w; ++x)
      surface_->setPixel(x, yTo + dy, surface_->pixel(x, yFrom + dy));
}

void Console::scrollRect(int left, int top, int right, int bottom, int lines, Attr attr) {
  left = std::clamp(left, 0, kCols - 1);
  right = std::clamp(right, 0, kCols - 1);
  top = std::clamp(top, 0, kRows - 1);
  bottom = std::clamp(bottom, 0, kRows - 1);
  if (left > right || top > bottom) return;
  const int height = bottom - top + 1;
  if (lines == 0 || lines >= height || -lines >= height) lines = height;  // blank it all
  auto copyRow = [&](int from, int to) {
    for (int c = left; c <= right; ++c) grid_.cells[to][c] = grid_.cells[from][c];
    copySurfaceRow(from, to, left, right);
  };
  auto blankRow = [&](int r) {
    for (int c = left; c <= right; ++c) grid_.cells[r][c] = Cell{' ', attr};
    fillSurfaceRect(left, r, right, r, attr);
  };
  if (lines == height) {
    for (int r = top; r <= bottom; ++r) blankRow(r);
  } else if (lines > 0) {
    // Runs from the top so that each source row is read before it is overwritten.
    for (int r = top; r + lines <= bottom; ++r) copyRow(r + lines, r);
    for (int r = bottom - lines + 1; r <= bottom; ++r) blankRow(r);
  } else {
    const int n = -lines;
    // Moving down must start at the bottom for the same reason: with rows 5 to 10 and n = 2, row 8
    // goes to 10 first and row 5 to 7 last.
    for (int r = bottom; r - n >= top; --r) copyRow(r - n, r);
    for (int r = top; r < top + n; ++r) blankRow(r);
  }
  dirty_ = true;
}

// Fills only when lines is 0 or reaches the height; other values scroll the rectangle.
void Console::fillRect(int left, int top, int right, int bottom, int lines, Attr attr) {
  scrollRect(left, top, right, bottom, lines, attr);
}

void Console::lineFeed() {
  if (grid_.cursorRow < kRows - 1) {
    ++grid_.cursorRow;
  } else if (grid_.cursorRow == kRows - 1) {
    // The new bottom line takes the attribute of the cell the cursor stands on.
    const Attr a = grid_.cells[kRows - 1][std::clamp(grid_.cursorCol, 0, kCols - 1)].attr;
    scrollRect(0, 0, kCols - 1, kRows - 1, 1, a);
  }
  // A hidden cursor (row 25) stays hidden.
}

void Console::putChar(unsigned char ch) {
  switch (ch) {
    case 7:
      backend_->sound(60, 1000);
      return;
    case 8:
      // Backspace only moves the cursor; it erases nothing and stops at column 0.
      if (grid_.cursorCol > 0) --grid_.cursorCol;
      return;
    case 13:
      grid_.cursorCol = 0;
      return;
    case 10:
      lineFeed();
      return;
    default:
      break;
  }
  setCell(grid_.cursorRow, grid_.cursorCol, ch);
  // The wrap happens at once, not at the next character: writing into row 24, column 79 already
  // scrolls the screen.
  if (++grid_.cursorCol >= kCols) {
    grid_.cursorCol = 0;
    lineFeed();
  }
}

void Console::write(std::string_view text) {
  // The transcript receives each run of characters that lands on one row.
  std::string run;
  int runRow = grid_.cursorRow, runCol = grid_.cursorCol;
  auto flushRun = [&] {
    if (!run.empty()) backend_->textWritten(runRow, runCol, run);
    run.clear();
  };
  for (char c : text) {
    const auto ch = static_cast<unsigned char>(c);
    if (ch == 7) {  // sounds, takes no cell; kept in the transcript where it was written
      if (run.empty()) {
        runRow = grid_.cursorRow;
        runCol = grid_.cursorCol;
      }
      run.push_back(c);
      putChar(ch);
      continue;
    }
    if (ch == 8 || ch == 10 || ch == 13) {
      flushRun();
      putChar(ch);
      runRow = grid_.cursorRow;
      runCol = grid_.cursorCol;
      continue;
    }
    if (run.empty()) {
      runRow = grid_.cursorRow;
      runCol = grid_.cursorCol;
    }
    const int row = grid_.cursorRow;
    // Text sent to the hidden row takes no cell, so it stays out of the transcript too.
    if (row >= 0 && row < kRows) run.push_back(c);
    putChar(ch);
    // Comparing rows alone would miss a wrap on the bottom row, where scrolling leaves the cursor
    // on row 24; column 0 after a printed character reveals it.
    if (grid_.cursorRow != row || grid_.cursorCol == 0) flushRun();  // wrapped
  }
  flushRun();
}

void Console::writeText(int row, int col, std::string_view text) {
  setCursor(row, col);
  write(text);
}

void Console::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

void Console::writeChar(char ch) { write(std::string_view(&ch, 1)); }

void Console::paintAttributes(int row, int col, int n, Attr attr) {
  if (row < 0 || row >= kRows) return;
  // Clips to the row: col -3 with n 5 touches columns 0 and 1. The surface is not repainted.
  for (int c = std::max(col, 0); c < std::min(col + n, kCols); ++c) grid_.cells[row][c].attr = attr;
  dirty_ = true;
}

// Returns n characters for any positive n, with spaces for positions outside the grid, so callers
// can rely on the length.
std::string Console::readText(int row, int col, int n) const {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const int c = col + i;
    s.push_back(row >= 0 && row < kRows && c >= 0 && c < kCols
                    ? static_cast<char>(grid_.cells[row][c].ch)
                    : ' ');
  }
  return s;
}

Cell Console::readCell() const {
  const int r = grid_.cursorRow, c = grid_.cursorCol;
  // A hidden cursor reads as a blank with attribute 7.
  if (r < 0 || r >= kRows || c < 0 || c >= kCols) return Cell{};
  return grid_.cells[r][c];
}

void Console::writeCell(Cell cell) {
  setCellFull(grid_.cursorRow, grid_.cursorCol, cell);
  const int r = grid_.cursorRow, c = grid_.cursorCol;
  if (r >= 0 && r < kRows && c >= 0 && c < kCols) paintCell(r, c);
}

Attr Console::readAttribute() const {
  // Attributes are reported only in mode 2; every other mode, text or graphics, answers 7.
  if (grid_.videoMode != 2) return 7;
  return readCell().attr;
}

void Console::getCursor(int& row, int& col) const {
  row = grid_.cursorRow;
  col = grid_.cursorCol;
}

void Console::setCursor(int row, int col) {
  grid_.cursorRow = std::clamp(row, 0, kRows);  // row 25: hidden
  grid_.cursorCol = std::clamp(col, 0, kCols - 1);
  dirty_ = true;
}

void Console::flush() {
  backend_->present(grid_, surface_.get());
  dirty_ = false;
  lastPresent_ = std::chrono::steady_clock::now();
}

int Console::runProgram(const std::vector<std::string>& argv) {
  // The backend is already suspended here, and resuming it would end the line dialogue early.
  if (terminalReleased_) return FileSystem::runProgram(argv);
  backend_->suspend();
  const int status = FileSystem::runProgram(argv);
  backend_->resume();
  // The other program may have written over the screen, so it is shown again at once.
  dirty_ = true;
  flush();
  return status;
}

void Console::releaseTerminal() {
  if (terminalReleased_) return;
  // Shows pending output before the backend gives up the screen. A repeated release does nothing,
  // so one reclaimTerminal() undoes any number of them.
  flush();
  backend_->suspend();
  terminalReleased_ = true;
}

void Console::reclaimTerminal() {
  if (!terminalReleased_) return;
  terminalReleased_ = false;
  backend_->resume();
  dirty_ = true;
  flush();
}

void Console::terminalWrite(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Without the flush a prompt that has no line end could stay in the buffer while the user is
  // expected to answer.
  std::fflush(stdout);
}

void Console::terminalWriteError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool Console::terminalReadLine(std::string& line) {
  line.clear();
  for (;;) {
    const int c = std::fgetc(stdin);
    if (c == EOF) {
      // Clears the end-of-file state so that a later call can read again. Characters before the
      // end still count as a line: "dir" without a newline returns true.
      std::clearerr(stdin);
      return !line.empty();
    }
    if (c == '\n') return true;
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
}

int Console::runProgramCollecting(const std::vector<std::string>& argv, std::string& output) {
  return FileSystem::runProgramCollecting(argv, output);
}

// Polling loops and long computations show their progress now and then without
// redrawing the terminal on every poll.
void Console::presentIfDue() {
  // Polled inside computations: look at the clock only when there is something to show.
  if (!dirty_ && !surface_) return;
  // A surface passes the test above even when dirty_ is clear, because drawing through surface()
  // does not set it.
  if (std::chrono::steady_clock::now() - lastPresent_ >= std::chrono::milliseconds(50)) flush();
}

// --- keyboard, clock and sound ----------------------------------------------------------

key::Code Console::keyNoWait() {
  presentIfDue();
  const key::Code k = backend_->readKey(false);
  // An empty poll leaves lastKeyCode and lastKey at the previous key.
  if (k != 0) {
    lastKeyCode = k;
    lastKey = key::scanOf(k);
  }
  return k;
}

key::Code Console::waitKey() {
  flush();
  const key::Code k = backend_->readKey(true);
  lastKeyCode = k;
  lastKey = key::scanOf(k);
  return k;
}

void Console::flushKeys() {
  // The limit of 20 keeps a backend that always has a key from holding the loop forever. Discarded
  // keys do not change lastKey.
  for (int i = 0; i < 20; ++i)
    if (backend_->readKey(false) == 0) break;
}

// Packs each pair as high byte and low byte. 13:45:30.25 arrives as 4953025 and gives 13 * 256 +
// 45 = 3373 and 30 * 256 + 25 = 7705.
void Console::getTime(int& hoursMinutes, int& secondsHundredths) {
  long t = backend_->hundredthsOfDay();
  const int hundredths = static_cast<int>(t % 100);
  t /= 100;
  const int seconds = static_cast<int>(t % 60);
  t /= 60;
  const int minutes = static_cast<int>(t % 60);
  const int hours = static_cast<int>((t / 60) % 24);
  hoursMinutes = hours * 256 + minutes;
  secondsHundredths = seconds * 256 + hundredths;
}

void Console::sound(int cycles, int delay) { backend_->sound(cycles, delay); }

// The busy loop of the speaker routine took about a microsecond per iteration: the error
// beep (60 periods of 2 x 1000 iterations) lasted about a tenth of a second.
void Console::pause(int cycles, int delay) {
  // The error beep's 60 and 1000 make 120000 iterations, thus 10 hundredths. Negative arguments
  // count as 0, and the wait is capped at 100000 hundredths.
  const long iterations = 2L * std::max(cycles, 0) * std::max(delay, 0);
  backend_->sleepHundredths(static_cast<int>(std::min(iterations / 12000L, 100000L)));
}

// Computations poll many thousand times a second (an unconfined-model calculation some
// 7,000 times in a few milliseconds), and reading the clock, redrawing the screen or asking
// a terminal on every poll cost more than the computation between polls. So a poll looks
// around only every lookStride_ polls, and the stride follows the pace of the polls: it
// doubles while looks come less than 1 ms apart and halves when they come more than 10 ms
// apart (a plot on a slow plotter polls seldom), so that Ctrl-K is still seen within a few
// milliseconds. A keyboard in memory is asked at every poll all the same.
bool Console::LKILL(int mode) {
  // Arming drops an old request but keeps the stride reached by earlier computations. Polls answer
  // false until the first arming, since killDisabled_ starts true.
  if (mode > 0) {
    killRequested_ = false;
    killDisabled_ = false;
    pollsUntilLook_ = lookStride_;
    lastLook_ = std::chrono::steady_clock::now();
    return false;
  }
  if (mode < 0) {
    killRequested_ = false;
    killDisabled_ = true;
    return false;
  }
  if (killDisabled_) return false;
  // A request stays set until the next arming or disarming, so later polls answer without asking
  // the backend.
  if (killRequested_) return true;
  // With a stride of 4, three polls only count down and the fourth looks; lookAround() then
  // reloads the counter.
  const bool look = --pollsUntilLook_ <= 0;
  if (look) {
    lookAround();
  } else if (!keysInMemory_) {
    return false;
  }
  // Takes up to 20 waiting keys and does not stop at Ctrl-K (character 11). The other keys taken
  // here are lost to later reads.
  for (int i = 0; i < 20; ++i) {
    const key::Code k = backend_->readKeyWhileBusy();
    if (k == 0) break;
    if (key::charOf(k) == 11) killRequested_ = true;
  }
  return killRequested_;
}

void Console::lookAround() {
  constexpr int kMaxStride = 1024;
  const auto now = std::chrono::steady_clock::now();
  const auto since = now - lastLook_;
  lastLook_ = now;
  // From a stride of 8, a look after 0.4 ms gives 16 and one after 12 ms gives 4; in between it
  // stays. The limits are 1 and 1024.
  if (since < std::chrono::milliseconds(1)) {
    lookStride_ = std::min(2 * lookStride_, kMaxStride);
  } else if (since > std::chrono::milliseconds(10)) {
    lookStride_ = std::max(lookStride_ / 2, 1);
  }
  pollsUntilLook_ = lookStride_;
  if ((dirty_ || surface_) && now - lastPresent_ >= std::chrono::milliseconds(50)) flush();
}

void Console::stop(std::string_view stopText, int status) {
  // Copies the text into the exception, so the caller's buffer may vanish while the stack unwinds.
  throw ProgramStop{std::string(stopText), status};
}

}  // namespace veldo
