#pragma once
// A virtual X display for the window tests: the one named by DISPLAY when there is one,
// otherwise a private Xvfb server started for the test and stopped after it. A window test
// is skipped only where Xvfb is not installed; an installed Xvfb that does not start is a
// failure, so that the tests cannot pass unseen where the setup script installed it.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace veldo::test {

class XvfbDisplay {
 public:
  // The display of this test process, started on first use and stopped when the process
  // ends (a window library stays connected to its display for the life of the process).
  static XvfbDisplay& shared() {
    static XvfbDisplay display;
    return display;
  }

  XvfbDisplay() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      ready_ = true;
      return;
    }
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    const char* xvfb = nullptr;
    for (const char* c : candidates)
      if (::access(c, X_OK) == 0) xvfb = c;
    if (!xvfb) {
      why_ = "Xvfb is not installed (package xvfb)";
      return;
    }
    installed_ = true;
    int fds[2];
    if (::pipe(fds) != 0) {
      why_ = "no pipe";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execl(xvfb, xvfb, "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      ::close(fds[0]);
      why_ = "cannot start Xvfb";
      return;
    }
    // Xvfb writes the display number it took once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
      why_ = "Xvfb did not start";
      stop();
      return;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ownDisplay_ = true;
    ready_ = true;
  }
  ~XvfbDisplay() { stop(); }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool ready() const { return ready_; }
  // Xvfb is there (whether or not it started); false when DISPLAY named a display.
  bool installed() const { return installed_; }
  // The display is the private Xvfb of this process (no window manager on it).
  bool own() const { return ownDisplay_; }
  const std::string& why() const { return why_; }

 private:
  void stop() {
    if (ownDisplay_) {
      ::unsetenv("DISPLAY");
      ownDisplay_ = false;
    }
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  pid_t pid_ = -1;
  bool ready_ = false;
  bool installed_ = false;
  bool ownDisplay_ = false;
  std::string why_;
};

}  // namespace veldo::test
