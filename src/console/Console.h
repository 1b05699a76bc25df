#pragma once
// The console: the 25 x 80 text grid with PC attributes, the cursor, the window stack,
// message windows, keys, sound, clock and the file system. Every other part of the
// program reaches the screen, the keyboard, files and the clock only through this
// object, so that the whole program also runs on the in-memory backend in tests.
//
// The grid logic (teletype writes, scrolling, windows, message-window geometry) lives
// here once; a backend only shows the grid and delivers keys.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/FileSystem.h"
#include "console/Keys.h"

namespace veldo {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kWindowSlots = 32;

using Attr = std::uint8_t;  // low 4 bits foreground, next 3 background, bit 7 blink

struct Cell {
  unsigned char ch = ' ';  // PC character set (code page 437)
  Attr attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The 640 x 480 graphics mode shows 30 text rows; the program's 25 rows stay where they
// were, with logical rows 19..24 moved to the bottom (physical rows 24..29).
constexpr int kModeVga480 = 0x12;
int physicalTextRows(int videoMode);
int physicalTextRow(int videoMode, int logicalRow);

struct TextGrid {
  std::array<std::array<Cell, kCols>, kRows> cells{};
  int cursorRow = 0, cursorCol = 0;  // row 25 = hidden
  int videoMode = 2;                 // 2 = 80 x 25 text
};

class Surface;  // the graphics pixel surface of the screen plots (console/graphics/Surface.h)

// The end of the run (EXIT, Ctrl-C, or a script that ran out of keys). Thrown through the
// command loop so that the terminal is always given back and tests can see how it ended.
struct ProgramStop {
  std::string stopText;  // "EXIT", "CONTROL-C EXIT", ...
  int status = 0;
};

// Where the console is seen and where its keys come from.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Show the screen as it is now (called before every wait for a key, and on flush()).
  // graphics is the pixel surface while a graphics mode is on (the text written in a
  // graphics mode is drawn onto it), nullptr in text mode.
  virtual void present(const TextGrid& grid, const Surface* graphics) = 0;
  // The next key, or 0 when none is waiting and wait is false. With wait true it blocks;
  // a backend that can never deliver another key (a script that ran out) throws
  // ProgramStop with a non-zero status.
  virtual key::Code readKey(bool wait) = 0;
  // A key waiting while a long computation polls for Ctrl-K (LKILL): keys typed ahead are
  // taken here. A scripted backend hands out only keys that are really waiting (typed
  // ahead, or a Ctrl-K next in its stream) so that polling never eats the script.
  virtual key::Code readKeyWhileBusy() { return readKey(false); }
  // Whether readKeyWhileBusy costs no more than a look into memory (a script, a test's
  // keyboard): then every poll asks it, so that a scripted Ctrl-K is seen at the next poll.
  // Otherwise (a terminal, a window) polls ask only now and then (Console::LKILL).
  virtual bool keysInMemory() const { return false; }
  // Text written through the teletype service at (row, col), for transcripts: each run of
  // characters that lands on one row, the bell character (7) kept where it was written.
  virtual void textWritten(int /*row*/, int /*col*/, std::string_view /*text*/) {}
  // The speaker: cycles square-wave periods, each half period lasting delay busy loops.
  virtual void sound(int cycles, int delay) = 0;
  // Time of day in hundredths of a second since midnight.
  virtual long hundredthsOfDay() = 0;
  // Wait about this many hundredths of a second (the quiet form of sound).
  virtual void sleepHundredths(int n) = 0;
  // Give the screen and keyboard to another program (SHELL) and take them back after.
  virtual void suspend() {}
  virtual void resume() {}
  // Whether the user types into this backend's own keyboard (a raw terminal). Only then is
  // the break key latched; elsewhere an interrupt ends the program as usual.
  virtual bool interactive() const { return false; }
  // Buttons of the pointing device the backend offers; 0: none.
  virtual int mouseButtons() const { return 0; }
};

class Console {
 public:
  explicit Console(std::unique_ptr<ConsoleBackend> backend,
                   std::unique_ptr<FileSystem> files = nullptr);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ConsoleBackend& backend() { return *backend_; }
  FileSystem& files() { return *files_; }  // without one given: the process environment

  // --- screen and cursor ----------------------------------------------------------
  const TextGrid& grid() const { return grid_; }
  void clearScreen();
  void setClearAttribute(Attr a);
  Attr clearAttribute() const { return clearAttr_; }
  void setTextColour(int colour);
  int textColour() const { return textColour_; }
  void fillRect(int left, int top, int right, int bottom, int lines, Attr attr);
  void writeText(int row, int col, std::string_view text);  // teletype from (row, col)
  void write(std::string_view text);                        // teletype at the cursor
  void writeLine(std::string_view text);                    // text, CR, LF
  void writeChar(char ch);
  void paintAttributes(int row, int col, int n, Attr attr);
  std::string readText(int row, int col, int n) const;
  Cell readCell() const;
  void writeCell(Cell c);
  Attr readAttribute() const;
  void getCursor(int& row, int& col) const;
  void setCursor(int row, int col);
  void setVideoMode(int mode);
  // A graphics mode with the pixel size of the adapter (the surface is created with it);
  // setVideoMode(mode) alone takes the usual size of the BIOS mode number.
  void setVideoMode(int mode, int width, int height);
  bool graphicsMode() const { return surface_ != nullptr; }
  // The 640 x 480 mode has 30 physical text rows; logical rows 19..24 show on 24..29.
  int physicalRows() const;
  int physicalRow(int logicalRow) const;
  // Pixel rectangle of a text cell on the graphics surface (valid in a graphics mode).
  int cellPixelWidth() const;
  int cellPixelHeight() const;
  // Draws one character cell onto the surface in graphics modes: the glyph ch in colour fg
  // over colour bg (palette indices), the cell being the pixel box (x, y, w, h). Set by
  // whoever provides the bitmap font; without it text in graphics modes only reaches the grid.
  using GlyphPainter =
      std::function<void(Surface&, int x, int y, int w, int h, unsigned char ch, int fg, int bg)>;
  GlyphPainter glyphPainter;
  int videoMode() const { return grid_.videoMode; }
  // The pixel surface of the current graphics mode; nullptr in text mode.
  Surface* surface() { return surface_.get(); }
  void flush();  // show the grid now
  // Runs another program on the real screen (the command interpreter of SHELL): the
  // backend gives the terminal to it and takes it back. Returns its exit status, -1 when it
  // could not be started.
  int runProgram(const std::vector<std::string>& argv);

  // --- the command shell's dialogue (SHELL) ---------------------------------------
  // Whether the user sits at a terminal that can be handed over for a line dialogue.
  bool hasTerminal() const { return backend_->interactive(); }
  // Hands the terminal over in its normal state for a while: terminalWrite and
  // terminalReadLine then talk to it line by line and runProgram runs on it as it is.
  // reclaimTerminal takes it back and shows the screen again.
  void releaseTerminal();
  void reclaimTerminal();
  void terminalWrite(std::string_view text);       // standard output
  void terminalWriteError(std::string_view text);  // standard error
  // A line typed on the released terminal, without its line end; false at end of input.
  bool terminalReadLine(std::string& line);
  // Runs a program with an empty input, its output (standard output and error) collected
  // into output, for a run without a terminal. Returns its exit status, -1 when it could
  // not be started.
  int runProgramCollecting(const std::vector<std::string>& argv, std::string& output);

  // --- keyboard, clock and sound --------------------------------------------------
  key::Code keyNoWait();
  key::Code waitKey();  // blocks; shows the grid first
  void flushKeys();
  void getTime(int& hoursMinutes, int& secondsHundredths);
  void sound(int cycles, int delay);
  void pause(int cycles, int delay);
  void beep() { sound(60, 1000); }  // the error beep

  // --- windows --------------------------------------------------------------------
  int freeSlot() const;  // first free of 0..15, or 255
  // First form: finds a free slot (returned in slot); attr 7 means the slot-dependent
  // attribute, returned in attr; attr 0 means 112. Returns 0 or a non-zero failure code.
  int openWindow(int left, int top, int right, int bottom, int& slot, Attr& attr);
  // Second form: the caller names the slot (0..31, must be free).
  int openWindowAt(int left, int top, int right, int bottom, int slot, Attr attr);
  void restoreWindow(int slot);
  void closeWindow(int slot);
  void drawFrame(int left, int top, int right, int bottom);
  void windowText(int row, int col, std::string_view text);

  // --- message windows (";" starts a new line) ------------------------------------
  void message(std::string_view text);       // "PRESS ANY KEY", with the beep
  void messageQuiet(std::string_view text);  // "PRESS ANY KEY", no beep
  bool askYesNo(std::string_view text);      // "PRESS Y OR N"; false when no window could open
  // "(Y/N/<ENTER>) [Y]": Enter keeps answer; returns the (possibly changed) answer.
  bool askYesNoDefault(std::string_view text, bool answer);
  // "YOUR CHOICE": returns the allowed character the key matched (upper-case compare);
  // 0 when no window could open.
  char choose(std::string_view text, std::string_view allowed);
  // Whether the last message window was shown (false: no free slot or empty text).
  bool lastMessageShown() const { return lastMessageShown_; }

  // --- shared console state -------------------------------------------------------
  key::Code lastKeyCode = 0;  // full code of the last key read
  int lastKey = 0;            // its scan code (1 = Esc); 0 at the top of the loop
  std::array<Attr, 7> screenColors{0x30, 0x2F, 0x1F, 0x60, 0x5F, 0x74, 0x4A};
  Attr color(int entry) const { return screenColors[entry - 1]; }  // entries 1..7

  // Ctrl-K polling of long computations: mode > 0 arms, < 0 disarms, 0 polls.
  bool LKILL(int mode);

  // The break key (SIGINT) only sets the break latch from now on, on an interactive
  // backend; the keyboard's Ctrl-C reaches the program as a key anyway.
  void installBreakHandler();
  static bool breakLatched();

  // The number of mouse buttons, 0 when there is no mouse.
  int mouseReset() const { return backend_->mouseButtons(); }

  // Ends the run with the stop text (throws ProgramStop).
  [[noreturn]] void stop(std::string_view stopText, int status = 0);

 private:
  std::unique_ptr<ConsoleBackend> backend_;
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<Surface> surface_;
  TextGrid grid_;
  Attr clearAttr_ = 0x07;
  int textColour_ = 15;
  bool killRequested_ = false, killDisabled_ = true;
  // The stop poll's look at the clock, the screen and a real keyboard, every lookStride_
  // polls (see LKILL).
  bool keysInMemory_ = false;
  int pollsUntilLook_ = 1, lookStride_ = 1;
  std::chrono::steady_clock::time_point lastLook_{};
  void lookAround();
  struct Slot;
  std::unique_ptr<std::array<Slot, kWindowSlots>> slots_;
  bool lastMessageShown_ = false;
  bool terminalReleased_ = false;
  bool dirty_ = true;
  std::chrono::steady_clock::time_point lastPresent_{};
  enum class MessageForm { Plain, Quiet, YesNo, YesNoDefault, Choice };
  int messageWindow(MessageForm form, std::string_view text, bool answer, std::string_view allowed);
  void putChar(unsigned char ch);
  void lineFeed();
  void setCell(int row, int col, unsigned char ch);  // character only, attribute kept
  void setCellFull(int row, int col, Cell c);
  void paintCell(int row, int col);  // onto the surface in graphics modes
  void fillSurfaceRect(int left, int top, int right, int bottom, Attr attr);
  void copySurfaceRow(int fromRow, int toRow, int left, int right);
  void scrollRect(int left, int top, int right, int bottom, int lines, Attr attr);
  void presentIfDue();
};

}  // namespace veldo
