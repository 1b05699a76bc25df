#include "console/TerminalBackend.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <langinfo.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <string>
#include <string_view>

#include "console/Cp437.h"
#include "console/KeyNames.h"
#include "console/graphics/BlockRender.h"
#include "console/graphics/ChafaLibrary.h"
#include "console/graphics/ChafaRender.h"
#include "console/graphics/Surface.h"

#include <poll.h>
#include <sys/ioctl.h>

// Last: curses defines function-like macros (erase, move, clear) that would spoil the
// standard headers.
#include <curses.h>

namespace veldo {

// --- giving the terminal back, whatever happens ---------------------------------------------
//
// A signal handler may only use async-signal-safe calls, so the terminal's original
// settings and the byte sequence that leaves the full-screen mode are prepared beforehand
// and put back with tcsetattr() and write().

namespace {

std::atomic<bool> gTerminalTaken{false};
struct termios gSavedTermios {};
bool gHaveTermios = false;
char gRestoreSeq[256];
std::size_t gRestoreLen = 0;
std::terminate_handler gPreviousTerminate = nullptr;
bool gAtExitRegistered = false;

constexpr std::array<int, 9> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                              SIGBUS, SIGFPE,  SIGILL, SIGABRT};
std::array<struct sigaction, kFatalSignals.size()> gOldActions{};

void restoreTerminalRaw() {
  if (!gTerminalTaken.exchange(false)) return;
  if (gHaveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
  if (gRestoreLen > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, gRestoreSeq, gRestoreLen);
    (void)n;
  }
}

extern "C" void restoreOnSignal(int sig) {
  restoreTerminalRaw();
  // SA_RESETHAND put the default action back; the signal, raised again, takes its course.
  ::raise(sig);
}

[[noreturn]] void restoreOnTerminate() {
  restoreTerminalRaw();
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void restoreAtExit() { restoreTerminalRaw(); }

void appendCap(const char* name) {
  char* cap = tigetstr(const_cast<char*>(name));
  if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return;
  const std::size_t n = std::strlen(cap);
  if (gRestoreLen + n >= sizeof gRestoreSeq) return;
  std::memcpy(gRestoreSeq + gRestoreLen, cap, n);
  gRestoreLen += n;
}

void installRestoreHandlers() {
  struct sigaction sa {};
  sa.sa_handler = restoreOnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &sa, &gOldActions[i]);
  gPreviousTerminate = std::set_terminate(restoreOnTerminate);
  if (!gAtExitRegistered) {
    std::atexit(restoreAtExit);
    gAtExitRegistered = true;
  }
}

void removeRestoreHandlers() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction current {};
    sigaction(kFatalSignals[i], nullptr, &current);
    // Leave a handler alone that someone installed after us (the break handler).
    if (current.sa_handler == restoreOnSignal)
      sigaction(kFatalSignals[i], &gOldActions[i], nullptr);
  }
  std::set_terminate(gPreviousTerminate);
}

// PC colour numbers (blue = 1, red = 4) to curses colour numbers (red = 1, blue = 4).
constexpr std::array<short, 8> kPcToCurses = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                              COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                              COLOR_YELLOW, COLOR_WHITE};

}  // namespace

long localHundredthsOfDay() {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local {};
  const time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  return ((local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec) * 100L +
         ts.tv_nsec / 10000000L;
}

void sleepForHundredths(int n) {
  if (n <= 0) return;
  struct timespec ts {};
  ts.tv_sec = n / 100;
  ts.tv_nsec = (n % 100) * 10000000L;
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

bool terminalAvailable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<ConsoleBackend> makeTerminalBackend() {
  return std::make_unique<TerminalBackend>();
}

// --- the backend ----------------------------------------------------------------------------

struct TerminalBackend::Impl {
  SCREEN* screen = nullptr;
  int colourMode = 0;           // 0 none, 8 eight colours (+ bold), 16 sixteen colours
  bool unicode = true;          // the locale's character set is UTF-8
  bool wideBackground = false;  // 16 background colours available (for plots)
  TextGrid lastGrid;
  const Surface* lastSurface = nullptr;
  bool haveGrid = false;
  bool tooSmall = false;
  std::deque<key::Code> pending;
  // How plots are shown: an image in the terminal's graphics protocol, or symbols.
  TerminalGraphics graphics = TerminalGraphics::Symbols;
  bool chafa = false;          // the Chafa library loaded
  bool imageShown = false;     // an image is on the terminal, to be wiped in text mode
  bool waitingForKey = false;  // the program waits for a key (the plot says so)

  short pairFor(int fg, int bg) const {
    if (colourMode == 16) {
      if (!wideBackground) bg &= 7;
      return static_cast<short>(1 + bg * 16 + fg);
    }
    return static_cast<short>(1 + (bg & 7) * 8 + (fg & 7));
  }

  void initColours() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 129) {
      colourMode = 16;
      wideBackground = COLOR_PAIRS >= 257;
      const int bgs = wideBackground ? 16 : 8;
      for (int bg = 0; bg < bgs; ++bg)
        for (int fg = 0; fg < 16; ++fg)
          init_pair(pairFor(fg, bg), static_cast<short>(kPcToCurses[fg & 7] + (fg & 8)),
                    static_cast<short>(kPcToCurses[bg & 7] + (bg & 8)));
    } else if (COLOR_PAIRS >= 65) {
      colourMode = 8;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg) init_pair(pairFor(fg, bg), kPcToCurses[fg], kPcToCurses[bg]);
    }
  }

  // The VT100 line-drawing character for a box-drawing or block character, 0 if none.
  static char lineDrawing(char32_t u) {
    switch (u) {
      case U'\u2554':
      case U'\u250C':
      case U'\u2552':
      case U'\u2553':
        return 'l';
      case U'\u2557':
      case U'\u2510':
      case U'\u2555':
      case U'\u2556':
        return 'k';
      case U'\u255A':
      case U'\u2514':
      case U'\u2558':
      case U'\u2559':
        return 'm';
      case U'\u255D':
      case U'\u2518':
      case U'\u255B':
      case U'\u255C':
        return 'j';
      case U'\u2550':
      case U'\u2500':
        return 'q';
      case U'\u2551':
      case U'\u2502':
        return 'x';
      case U'\u256C':
      case U'\u253C':
      case U'\u256A':
      case U'\u256B':
        return 'n';
      case U'\u2560':
      case U'\u251C':
      case U'\u255E':
      case U'\u255F':
        return 't';
      case U'\u2563':
      case U'\u2524':
      case U'\u2561':
      case U'\u2562':
        return 'u';
      case U'\u2569':
      case U'\u2534':
      case U'\u2567':
      case U'\u2568':
        return 'v';
      case U'\u2566':
      case U'\u252C':
      case U'\u2564':
      case U'\u2565':
        return 'w';
      case U'\u2591':
      case U'\u2592':
      case U'\u2593':
        return 'a';
      case U'\u2588':
      case U'\u2584':
      case U'\u2580':
      case U'\u258C':
      case U'\u2590':
      case U'\u25A0':
        return '0';
      case U'\u00B0':
        return 'f';
      case U'\u00B1':
        return 'g';
      case U'\u2264':
        return 'y';
      case U'\u2265':
        return 'z';
      case U'\u03C0':
        return '{';
      case U'\u00B7':
      case U'\u2219':
        return '~';
      default:
        return 0;
    }
  }

  // Draws one cell: character (PC set) in PC colours fg 0..15 over bg.
  void put(int row, int col, char32_t ch, int fg, int bg, bool blink) {
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (colourMode == 16) {
      pair = pairFor(fg, bg);
    } else if (colourMode == 8) {
      pair = pairFor(fg, bg);
      if (fg & 8) attrs |= A_BOLD;
    } else {
      // Monochrome: a light background is shown reversed, a bright foreground bold.
      if ((bg & 7) != 0 && (bg & 7) >= (fg & 7)) attrs |= A_REVERSE;
      if (fg & 8) attrs |= A_BOLD;
    }
    if (blink) attrs |= A_BLINK;
    if (!unicode && ch >= 128) {
      // Without a UTF-8 locale: the terminal's line-drawing set for the lines, else "?".
      const char acs = lineDrawing(ch);
      if (acs != 0) attrs |= A_ALTCHARSET;
      ch = acs != 0 ? static_cast<char32_t>(acs) : U'?';
    }
    wchar_t wc[2] = {static_cast<wchar_t>(ch), 0};
    cchar_t cc;
    setcchar(&cc, wc, attrs, pair, nullptr);
    mvadd_wch(row, col, &cc);
  }

  void drawTooSmall() {
    erase();
    const std::string notice[] = {
        "VELDO needs a terminal of at least 80 x 25.",
        "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
        "Please enlarge the window (Ctrl-C or q quits).",
    };
    int row = std::max(0, LINES / 2 - 1);
    for (const auto& l : notice) {
      mvaddnstr(row++, std::max(0, (COLS - static_cast<int>(l.size())) / 2), l.c_str(), COLS);
    }
    curs_set(0);
    refresh();
  }

  void draw() {
    tooSmall = LINES < kRows || COLS < kCols;
    if (tooSmall) {
      drawTooSmall();
      return;
    }
    const TextGrid& g = lastGrid;
    if (lastSurface) {
      drawGraphics(g, *lastSurface);
    } else {
      wipeImage();
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
          const Cell& cell = g.cells[r][c];
          put(r, c, cp437ToUnicode(cell.ch), cell.attr & 0x0F, (cell.attr >> 4) & 0x07,
              cell.attr & 0x80);
        }
      // A plot fills the whole terminal; back in text mode the columns right of the 80
      // and the rows below the 25 text rows must not keep it.
      if (COLS > kCols)
        for (int r = 0; r < kRows; ++r) {
          move(r, kCols);
          clrtoeol();
        }
      if (LINES > kRows) {
        move(kRows, 0);
        clrtobot();
      }
    }
    if (lastSurface || g.cursorRow >= kRows) {
      curs_set(0);
    } else {
      curs_set(1);
      move(g.cursorRow, g.cursorCol);
    }
    refresh();
  }

  // The plot over the whole terminal (Chafa), with the text of the grid over it: an image
  // where the terminal speaks a graphics protocol, else braille symbols (blocks where the
  // terminal has no Unicode or Chafa is missing).
  void drawGraphics(const TextGrid& g, const Surface& s) {
    if (graphics != TerminalGraphics::Symbols && unicode) {
      drawImage(g, s);
      return;
    }
    const int physRows = physicalTextRows(g.videoMode);
    // The grid's text is written over the picture below: its glyphs' pixels are left out
    // of the picture, which would show them again as dots or blocks beside it.
    const Surface plot = surfaceWithoutGridText(s, g);
    if (unicode && chafa) {
      const std::vector<SymbolCell> cells = renderSurfaceAsSymbols(plot, COLS, LINES);
      for (int row = 0; row < LINES; ++row)
        for (int col = 0; col < COLS; ++col) {
          const SymbolCell& c = cells[static_cast<std::size_t>(row) * COLS + col];
          put(row, col, decodeUtf8(c.utf8), c.fg & 15, c.bg & 15, false);
        }
    } else {
      renderSurfaceAsBlocks(surfaceWithoutTexts(plot), LINES, COLS,
                            [&](int row, int col, const std::string& utf8, int fg, int bg) {
                              put(row, col, decodeUtf8(utf8), fg & 15, bg & 15, false);
                            });
      // The plot's own texts as characters where their strokes are left out, as in braille.
      for (const PlacedChar& c : placeSurfaceTexts(plot, COLS, LINES))
        put(c.row, c.col, static_cast<char32_t>(static_cast<unsigned char>(c.ch)), c.colour & 15, 0,
            false);
    }
    // The text where its row and column fall on the larger terminal, one character a cell
    // so that axis texts stay readable.
    for (int r = 0; r < kRows; ++r) {
      const int tr = physicalTextRow(g.videoMode, r) * LINES / physRows;
      for (int c = 0; c < kCols; ++c) {
        const Cell& cell = g.cells[r][c];
        if (cell.ch == ' ' || cell.ch == 0) continue;
        put(tr, c * COLS / kCols, cp437ToUnicode(cell.ch), cell.attr & 0x0F,
            (cell.attr >> 4) & 0x07, false);
      }
    }
    if (waitingForKey && plotAlone(g)) pressAnyKey();
  }

  // The image of the plot and its text, written after curses has blanked the screen.
  void drawImage(const TextGrid& g, const Surface& s) {
    erase();
    if (waitingForKey && plotAlone(g)) pressAnyKey();
    refresh();
    struct winsize ws {};
    int cellW = 8, cellH = 16;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 &&
        ws.ws_col > 0 && ws.ws_row > 0) {
      cellW = ws.ws_xpixel / ws.ws_col;
      cellH = ws.ws_ypixel / ws.ws_row;
    }
    // The last row is kept for the key prompt.
    const int rows = std::max(1, LINES - 1);
    const std::string image =
        renderSurfaceAsImage(surfaceWithText(s, g), graphics, COLS, rows, cellW, cellH);
    std::string out = "\x1b[H" + image;
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    imageShown = true;
  }

  // An image stays on the terminal until it is overwritten (kitty: deleted).
  void wipeImage() {
    if (!imageShown) return;
    if (graphics == TerminalGraphics::Kitty) {
      static constexpr char kDeleteAll[] = "\x1b_Ga=d\x1b\\";
      std::fwrite(kDeleteAll, 1, sizeof kDeleteAll - 1, stdout);
      std::fflush(stdout);
    }
    clearok(curscr, TRUE);
    imageShown = false;
  }

  // No text on the screen: the plot alone, which a key ends.
  static bool plotAlone(const TextGrid& g) {
    for (const auto& row : g.cells)
      for (const Cell& c : row)
        if (c.ch != ' ' && c.ch != 0) return false;
    return true;
  }

  void pressAnyKey() {
    static constexpr std::string_view kText = " PRESS ANY KEY ";
    const int col = std::max(0, COLS - static_cast<int>(kText.size()));
    for (std::size_t i = 0; i < kText.size() && col + static_cast<int>(i) < COLS; ++i)
      put(LINES - 1, col + static_cast<int>(i), static_cast<char32_t>(kText[i]), 0, 7, false);
  }

  static char32_t decodeUtf8(const std::string& utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    if (utf8.size() == 1) return p[0];
    if (utf8.size() == 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    if (utf8.size() == 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return ' ';
  }

  static key::Code functionKey(wint_t k) {
    switch (k) {
      case KEY_UP:
        return key::Up;
      case KEY_DOWN:
        return key::Down;
      case KEY_LEFT:
        return key::Left;
      case KEY_RIGHT:
        return key::Right;
      case KEY_HOME:
        return key::Home;
      case KEY_END:
        return key::End;
      case KEY_PPAGE:
        return key::PgUp;
      case KEY_NPAGE:
        return key::PgDn;
      case KEY_IC:
        return key::Ins;
      case KEY_DC:
        return key::Del;
      case KEY_B2:
        return key::Centre;
      case KEY_ENTER:
        return key::Enter;
      case KEY_BACKSPACE:
        return key::Backspace;
      case KEY_BTAB:
        return key::make(key::scan::Tab, 0);  // Shift-Tab
      default:
        break;
    }
    for (int i = 1; i <= 10; ++i)
      if (k == static_cast<wint_t>(KEY_F(i))) return key::make(key::scan::F1 + i - 1, 0);
    if (k == static_cast<wint_t>(KEY_F(11))) return key::make(0x85, 0);
    if (k == static_cast<wint_t>(KEY_F(12))) return key::make(0x86, 0);
    // Cursor keys with Shift, Ctrl or Alt come as extended keys named like "kRIT5"; they
    // count as the plain key.
    if (const char* name = keyname(static_cast<int>(k))) {
      static const std::pair<const char*, key::Code> kModified[] = {
          {"kRIT", key::Right}, {"kLFT", key::Left}, {"kUP", key::Up},    {"kDN", key::Down},
          {"kHOM", key::Home},  {"kEND", key::End},  {"kPRV", key::PgUp}, {"kNXT", key::PgDn},
          {"kDC", key::Del},    {"kIC", key::Ins}};
      const std::string n(name);
      for (const auto& [prefix, code] : kModified) {
        const std::string p(prefix);
        if (n.size() > p.size() && n.compare(0, p.size(), p) == 0 &&
            std::isdigit(static_cast<unsigned char>(n[p.size()])))
          return code;
      }
    }
    return 0;
  }

  static key::Code characterKey(wint_t c) {
    if (c == 13 || c == 10) return key::Enter;
    if (c == 127 || c == 8) return key::Backspace;
    if (c < 128) return keyForChar(static_cast<char>(c));
    const int pc = unicodeToCp437(static_cast<char32_t>(c));
    return pc < 0 ? 0 : key::make(0, pc);
  }

  // The rest of a cursor or function key sequence that curses did not know (a terminal
  // that sends ESC [ A whatever keypad mode it is in): ESC [ or ESC O has been read.
  key::Code escapeSequence(char introducer) {
    std::string params;
    wint_t c = 0;
    for (int i = 0; i < 16; ++i) {
      wtimeout(stdscr, 30);
      if (wget_wch(stdscr, &c) != OK) return introducer == 'O' ? key::alt('O') : key::Esc;
      if (c >= 0x40 && c <= 0x7E) break;
      params.push_back(static_cast<char>(c));
    }
    // Modifiers (";5" and the like) are ignored: Ctrl-Up is Up.
    const std::string first = params.substr(0, params.find(';'));
    switch (c) {
      case 'A':
        return key::Up;
      case 'B':
        return key::Down;
      case 'C':
        return key::Right;
      case 'D':
        return key::Left;
      case 'E':
        return key::Centre;
      case 'H':
        return key::Home;
      case 'F':
        return key::End;
      case 'M':
        return key::Enter;
      case 'P':
        return key::F1;
      case 'Q':
        return key::F2;
      case 'R':
        return key::F3;
      case 'S':
        return key::F4;
      case '~':
        break;
      default:
        return 0;
    }
    static const std::pair<const char*, key::Code> kTilde[] = {
        {"1", key::Home}, {"2", key::Ins},  {"3", key::Del}, {"4", key::End}, {"5", key::PgUp},
        {"6", key::PgDn}, {"7", key::Home}, {"8", key::End}, {"11", key::F1}, {"12", key::F2},
        {"13", key::F3},  {"14", key::F4},  {"15", key::F5}, {"17", key::F6}, {"18", key::F7},
        {"19", key::F8},  {"20", key::F9},  {"21", key::F10}};
    for (const auto& [code, k] : kTilde)
      if (first == code) return k;
    return 0;
  }

  // One key from the terminal; 0 when none (not waiting) or one that means nothing here.
  key::Code next(bool wait) {
    wtimeout(stdscr, wait ? -1 : 0);
    wint_t wch = 0;
    const int rc = wget_wch(stdscr, &wch);
    if (rc == ERR) return 0;
    if (rc == KEY_CODE_YES) {
      if (wch == KEY_RESIZE) {
        draw();
        return 0;
      }
      return functionKey(wch);
    }
    if (wch == 27) {
      // Esc alone, or Esc followed at once by a letter: the Alt-letter of the terminal.
      wtimeout(stdscr, 30);
      wint_t n = 0;
      const int rc2 = wget_wch(stdscr, &n);
      if (rc2 == OK && (n == '[' || n == 'O')) return escapeSequence(static_cast<char>(n));
      if (rc2 == OK) {
        if (n < 128 && std::isalpha(static_cast<int>(n)))
          return key::alt(static_cast<char>(std::toupper(static_cast<int>(n))));
        unget_wch(static_cast<wchar_t>(n));
      } else if (rc2 == KEY_CODE_YES && n != KEY_RESIZE) {
        if (const key::Code f = functionKey(n)) pending.push_back(f);
      }
      return key::Esc;
    }
    return characterKey(wch);
  }
};

namespace {

// The terminal's answer to the primary device attributes query (ESC [ c), waited for up to
// 300 ms; empty when none came. Asked before curses takes the terminal. Whatever else came
// in meanwhile is what the user typed ahead: it goes to typedAhead, for curses to read.
std::string askDeviceAttributes(std::string& typedAhead) {
  struct termios saved {};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return {};
  struct termios raw = saved;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return {};
  std::string answer;
  if (::write(STDOUT_FILENO, "\x1b[c", 3) == 3) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      struct pollfd pfd {
        STDIN_FILENO, POLLIN, 0
      };
      if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
      char buf[64];
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n <= 0) break;
      answer.append(buf, static_cast<std::size_t>(n));
      if (const auto at = answer.find("\x1b[?");
          at != std::string::npos && answer.find('c', at) != std::string::npos)
        break;
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  if (const auto at = answer.find("\x1b[?"); at != std::string::npos) {
    if (const auto end = answer.find('c', at); end != std::string::npos) {
      typedAhead = answer.substr(0, at) + answer.substr(end + 1);
      return answer.substr(at, end + 1 - at);
    }
  }
  typedAhead = answer;
  return {};
}

// How this terminal shows pixels: from its environment, and for an xterm (whose TERM does not
// tell whether it runs as a VT340) from its answer to the device attributes query.
TerminalGraphics terminalGraphics(std::string& typedAhead) {
  const std::vector<std::string> env = processEnvironment();
  TerminalGraphics g = detectTerminalGraphics(env);
  const char* term = std::getenv("TERM");
  const bool overridden = std::getenv("VELDO_TERMINAL_GRAPHICS") != nullptr;
  if (g == TerminalGraphics::Symbols && !overridden && term &&
      std::string_view(term).rfind("xterm", 0) == 0 && !std::getenv("TERM_PROGRAM") &&
      deviceAttributesListSixels(askDeviceAttributes(typedAhead)))
    g = TerminalGraphics::Sixels;
  return g;
}

}  // namespace

TerminalBackend::TerminalBackend() : impl_(std::make_unique<Impl>()) {
  if (!terminalAvailable())
    throw std::runtime_error("standard input and output are not a terminal");
  // Wide characters need the user's character set; numbers keep the "C" form.
  std::setlocale(LC_CTYPE, "");
  impl_->unicode = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  if (tcgetattr(STDIN_FILENO, &gSavedTermios) == 0) gHaveTermios = true;
  // Without Chafa the plots are drawn in blocks (see drawGraphics).
  std::string noChafa;
  impl_->chafa = loadChafa(noChafa) != nullptr;
  std::string typedAhead;
  impl_->graphics = impl_->chafa ? terminalGraphics(typedAhead) : TerminalGraphics::Symbols;
  set_escdelay(25);
  impl_->screen = newterm(nullptr, stdout, stdin);
  if (impl_->screen == nullptr)
    throw std::runtime_error("this terminal type is not known to curses");
  set_term(impl_->screen);
  gRestoreLen = 0;
  appendCap("sgr0");
  appendCap("cnorm");
  appendCap("rmcup");
  gTerminalTaken = true;
  installRestoreHandlers();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  meta(stdscr, TRUE);
  impl_->initColours();
  impl_->tooSmall = LINES < kRows || COLS < kCols;
  // Keys typed while the terminal was asked what it is are read first, in their order
  // (curses takes back the last one pushed first).
  for (auto it = typedAhead.rbegin(); it != typedAhead.rend(); ++it)
    ungetch(static_cast<unsigned char>(*it));
}

TerminalBackend::~TerminalBackend() {
  if (impl_->screen) {
    if (gTerminalTaken.exchange(false)) endwin();
    delscreen(impl_->screen);
  }
  removeRestoreHandlers();
}

void TerminalBackend::present(const TextGrid& grid, const Surface* graphics) {
  impl_->lastGrid = grid;
  impl_->lastSurface = graphics;
  impl_->haveGrid = true;
  impl_->draw();
}

key::Code TerminalBackend::readKey(bool wait) {
  // A plot alone on the screen waits for a key: say so.
  if (wait && impl_->lastSurface && !impl_->waitingForKey && impl_->pending.empty() &&
      !impl_->tooSmall) {
    impl_->waitingForKey = true;
    impl_->draw();
  }
  struct Waited {
    bool& flag;
    ~Waited() { flag = false; }
  } waited{impl_->waitingForKey};
  for (;;) {
    if (!impl_->pending.empty()) {
      const key::Code k = impl_->pending.front();
      impl_->pending.pop_front();
      return k;
    }
    const key::Code k = impl_->next(wait);
    if (impl_->tooSmall) {
      if (k == key::ctrl('C') || key::charOf(k) == 'q' || key::charOf(k) == 'Q')
        throw ProgramStop{"TERMINAL TOO SMALL", 1};
      if (!wait) return 0;
      continue;  // wait until it is enlarged
    }
    if (k != 0 || !wait) return k;
  }
}

key::Code TerminalBackend::readKeyWhileBusy() {
  // A computation polls for Ctrl-K many thousand times a second, and asking the terminal
  // each time costs far more than the computation itself. Keys wait in the terminal's
  // buffer meanwhile, so looking every 10 ms loses none and still stops at once.
  const auto now = std::chrono::steady_clock::now();
  if (impl_->pending.empty() && now - lastBusyPoll_ < std::chrono::milliseconds(10)) return 0;
  lastBusyPoll_ = now;
  return readKey(false);
}

void TerminalBackend::sound(int, int) { beep(); }

long TerminalBackend::hundredthsOfDay() { return localHundredthsOfDay(); }

void TerminalBackend::sleepHundredths(int n) {
  refresh();
  sleepForHundredths(n);
}

void TerminalBackend::suspend() {
  def_prog_mode();
  endwin();
  gTerminalTaken = false;
}

void TerminalBackend::resume() {
  reset_prog_mode();
  gTerminalTaken = true;
  clearok(curscr, TRUE);
  if (impl_->haveGrid)
    impl_->draw();
  else
    refresh();
}

}  // namespace veldo
