// The terminal backend on a pseudo-terminal: the keys a terminal sends become PC keys, and
// the terminal is given back in its normal state however the program ends.

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/Console.h"
#include "console/KeyNames.h"
#include "console/TerminalBackend.h"
#include "console/graphics/Surface.h"

namespace veldo {
namespace {

// Whether curses would show nothing on the terminal rows from `first` down (defined at the
// end: curses's macros would spoil the names used above).
bool terminalRowsBlankFrom(int first);

struct Child {
  pid_t pid = -1;
  int master = -1;
  int results = -1;    // what the child reports
  std::string screen;  // everything it wrote to the terminal
};

// Runs body in a child process whose terminal is a fresh pseudo-terminal of rows x cols.
template <class Body>
Child startOnPty(int rows, int cols, Body body) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  Child c;
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    close(pipeFds[0]);
    setenv("TERM", "xterm-256color", 1);
    body(pipeFds[1]);
    _exit(0);
  }
  close(pipeFds[1]);
  c.results = pipeFds[0];
  return c;
}

// Reads what the child writes to its terminal for a while.
void drain(Child& c, int millis) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  char buf[4096];
  while (std::chrono::steady_clock::now() < end) {
    struct pollfd p {
      c.master, POLLIN, 0
    };
    if (poll(&p, 1, 20) > 0) {
      const ssize_t n = read(c.master, buf, sizeof buf);
      if (n <= 0) break;
      c.screen.append(buf, static_cast<std::size_t>(n));
    }
  }
}

// Reads until the terminal shows text, for at most `millis` (a loaded machine can be slow to
// put the terminal into raw mode; keys sent before that would be taken as signals).
void drainUntil(Child& c, const std::string& text, int millis) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  while (c.screen.find(text) == std::string::npos && std::chrono::steady_clock::now() < end)
    drain(c, 20);
}

int finish(Child& c, std::string& reported) {
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    drain(c, 20);
    if (waitpid(c.pid, &status, WNOHANG) == c.pid) break;
    if (i == 499) {
      kill(c.pid, SIGKILL);
      waitpid(c.pid, &status, 0);
    }
  }
  char buf[4096];
  ssize_t n;
  while ((n = read(c.results, buf, sizeof buf)) > 0)
    reported.append(buf, static_cast<std::size_t>(n));
  close(c.results);
  return status;
}

void report(int fd, const std::string& s) {
  const ssize_t n = write(fd, s.data(), s.size());
  (void)n;
}

TEST(TerminalBackend, TerminalKeysBecomePcKeys) {
  const std::vector<std::string> sent = {"a",         "\x1bOP", "\x1b[A",   "\x1b[6~", "\x1b[3~",
                                         "\x1b[1;5C", "\x03",   "\x0b",     "\x1bw",   "\x7f",
                                         "\r",        "\t",     "\x1b[15~", "\x1b"};
  const std::vector<key::Code> expected = {
      keyForChar('a'), key::F1,        key::Up,        key::PgDn,     key::Del,
      key::Right,      key::ctrl('C'), key::ctrl('K'), key::alt('W'), key::Backspace,
      key::Enter,      key::Tab,       key::F5,        key::Esc};
  Child c = startOnPty(30, 100, [&](int out) {
    Console con(makeTerminalBackend());
    con.writeText(0, 0, "READY");
    std::string got;
    for (std::size_t i = 0; i < expected.size(); ++i) got += keyName(con.waitKey()) + ",";
    report(out, got);
  });
  drainUntil(c, "READY", 10000);
  for (const std::string& s : sent) {
    ASSERT_EQ(write(c.master, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    drain(c, 120);
  }
  std::string got;
  const int status = finish(c, got);
  std::string want;
  for (key::Code k : expected) want += keyName(k) + ",";
  EXPECT_EQ(got, want);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(c.screen.find("READY"), std::string::npos);
  EXPECT_NE(c.screen.rfind("\x1b[?1049l"), std::string::npos);  // full-screen mode left
  close(c.master);
}

// An xterm is asked at start-up whether it draws sixels; keys the user types while it
// answers are the program's first keys, not thrown away with the answer.
TEST(TerminalBackend, KeysTypedWhileTheTerminalAnswersAreKept) {
  Child c = startOnPty(30, 100, [&](int out) {
    unsetenv("TERM_PROGRAM");
    unsetenv("VELDO_TERMINAL_GRAPHICS");
    Console con(makeTerminalBackend());
    con.writeText(0, 0, "READY");
    std::string got;
    for (int i = 0; i < 3; ++i) got += keyName(con.waitKey()) + ",";
    report(out, got);
  });
  // Without Chafa nothing is asked and the keys simply come as typed.
  drainUntil(c, "\x1b[c", 3000);
  const std::string typed = "a\x1b[?62;4cb";
  ASSERT_EQ(write(c.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  drainUntil(c, "READY", 10000);
  ASSERT_EQ(write(c.master, "z", 1), 1);
  std::string got;
  finish(c, got);
  EXPECT_EQ(got, keyName(keyForChar('a')) + "," + keyName(keyForChar('b')) + "," +
                     keyName(keyForChar('z')) + ",");
  close(c.master);
}

TEST(TerminalBackend, ASignalGivesTheTerminalBackFirst) {
  Child c = startOnPty(30, 100, [&](int out) {
    Console con(makeTerminalBackend());
    report(out, "started");
    con.writeText(0, 0, "READY");
    con.waitKey();
    raise(SIGTERM);
  });
  drainUntil(c, "READY", 10000);
  ASSERT_EQ(write(c.master, "x", 1), 1);
  std::string got;
  const int status = finish(c, got);
  EXPECT_EQ(got, "started");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  const auto leave = c.screen.rfind("\x1b[?1049l");
  EXPECT_NE(leave, std::string::npos);
  struct termios t {};
  // The pseudo-terminal's settings are the ones it had before the program took it.
  ASSERT_EQ(tcgetattr(c.master, &t), 0);
  {
    EXPECT_TRUE(t.c_lflag & ICANON);
    EXPECT_TRUE(t.c_lflag & ECHO);
  }
  close(c.master);
}

TEST(TerminalBackend, AnInternalErrorGivesTheTerminalBackFirst) {
  Child c = startOnPty(30, 100, [&](int out) {
    Console con(makeTerminalBackend());
    con.flush();
    report(out, "started");
    // An exception nobody catches ends the program through std::terminate.
    std::thread([] { throw std::runtime_error("lost"); }).join();
  });
  std::string got;
  const int status = finish(c, got);
  EXPECT_EQ(got, "started");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_NE(c.screen.rfind("\x1b[?1049l"), std::string::npos);
  struct termios t {};
  ASSERT_EQ(tcgetattr(c.master, &t), 0);
  EXPECT_TRUE(t.c_lflag & ICANON);
  close(c.master);
}

TEST(TerminalBackend, AProgramRunsOnTheTerminalInItsNormalState) {
  Child c = startOnPty(30, 100, [&](int out) {
    Console con(makeTerminalBackend());
    con.writeText(0, 0, "BEFORE");
    con.flush();
    const int status =
        con.runProgram({"/bin/sh", "-c", "stty -a | tr ' ' '\\n' | grep -x -e icanon -e -icanon"});
    report(out, "status " + std::to_string(status) + ";");
    con.writeText(1, 0, "AFTER");
    con.waitKey();
    report(out, "key");
  });
  // The key goes only to a program that has its screen back (a loaded machine is slow).
  drainUntil(c, "AFTER", 10000);
  ASSERT_EQ(write(c.master, "k", 1), 1);
  std::string got;
  finish(c, got);
  EXPECT_EQ(got, "status 0;key");
  // The child printed its terminal mode on the normal screen; the grid came back after.
  const auto mode = c.screen.find("icanon");
  ASSERT_NE(mode, std::string::npos);
  EXPECT_NE(c.screen[mode - 1], '-');
  EXPECT_NE(c.screen.find("BEFORE", mode), std::string::npos);
  close(c.master);
}

// The command shell's dialogue: the terminal handed over in its normal state, a line typed
// and read back, a program run on it as it is, the screen taken back afterwards.
TEST(TerminalBackend, AHandedOverTerminalTalksLineByLine) {
  Child c = startOnPty(30, 100, [&](int out) {
    Console con(makeTerminalBackend());
    con.writeText(0, 0, "BEFORE");
    con.flush();
    con.releaseTerminal();
    con.terminalWrite("PROMPT=>\r\n");
    std::string line;
    const bool got = con.terminalReadLine(line);
    const int status =
        con.runProgram({"/bin/sh", "-c", "stty -a | tr ' ' '\\n' | grep -x -e icanon -e -icanon"});
    con.reclaimTerminal();
    report(out, std::string(got ? "line " : "none ") + line + "; status " + std::to_string(status) +
                    ";");
    con.writeText(1, 0, "AFTER");
    con.waitKey();
    report(out, "key");
  });
  drainUntil(c, "PROMPT=>", 5000);
  ASSERT_EQ(write(c.master, "ls -l\n", 6), 6);
  drainUntil(c, "AFTER", 10000);
  ASSERT_EQ(write(c.master, "k", 1), 1);
  std::string got;
  finish(c, got);
  EXPECT_EQ(got, "line ls -l; status 0;key");
  const auto mode = c.screen.find("icanon");
  ASSERT_NE(mode, std::string::npos);
  EXPECT_NE(c.screen[mode - 1], '-');                           // cooked, as a shell expects it
  EXPECT_NE(c.screen.find("BEFORE", mode), std::string::npos);  // the grid came back
  close(c.master);
}

TEST(TerminalBackend, ASmallTerminalGetsANoticeAndCtrlCQuits) {
  Child c = startOnPty(20, 60, [&](int out) {
    try {
      Console con(makeTerminalBackend());
      con.waitKey();
      report(out, "key");
    } catch (const ProgramStop& s) {
      report(out, "stop " + std::to_string(s.status));
    }
  });
  drainUntil(c, "60 x 20", 10000);
  drain(c, 100);
  ASSERT_EQ(write(c.master, "x\x03", 2), 2);
  std::string got;
  finish(c, got);
  EXPECT_EQ(got, "stop 1");
  EXPECT_NE(c.screen.find("at least 80 x 25"), std::string::npos);
  EXPECT_NE(c.screen.find("60 x 20"), std::string::npos);
  close(c.master);
}

TEST(TerminalBackend, LeavingA30RowPlotClearsTheRowsBelowTheText) {
  Child c = startOnPty(30, 100, [&](int out) {
    Console con(makeTerminalBackend());
    con.setVideoMode(kModeVga480);
    Surface* s = con.surface();
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < 4; ++x) s->setPixel(x, y, 15);  // a half block down column 0
    con.flush();
    const bool plotted = !terminalRowsBlankFrom(25);
    con.setVideoMode(2);
    con.writeText(0, 0, "TEXT");
    con.flush();
    report(out, std::string(plotted ? "plotted;" : "not plotted;") +
                    (terminalRowsBlankFrom(25) ? "blank" : "plot left"));
  });
  std::string got;
  finish(c, got);
  EXPECT_EQ(got, "plotted;blank");
  close(c.master);
}

}  // namespace
}  // namespace veldo

#include <curses.h>

namespace veldo {
namespace {
bool terminalRowsBlankFrom(int first) {
  for (int r = first; r < LINES; ++r)
    for (int col = 0; col < COLS; ++col) {
      cchar_t cc;
      if (mvin_wch(r, col, &cc) == ERR) return false;
      wchar_t wc[CCHARW_MAX + 1] = {};
      attr_t attrs;
      short pair;
      getcchar(&cc, wc, &attrs, &pair, nullptr);
      if (wc[0] != L' ') return false;
    }
  return true;
}
}  // namespace
}  // namespace veldo
