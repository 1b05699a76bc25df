// The programs of the host that the file system hands work to: the print spooler and the
// command interpreter.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "console/FileSystem.h"
#include "text/TextUtil.h"

namespace veldo {

namespace fs = std::filesystem;

namespace {

// Spooler job: the spooler runs with a pipe as its standard input.
class SpoolerJob : public PrintJob {
 public:
  SpoolerJob(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
  ~SpoolerJob() override { close(); }
  bool write(std::string_view text) override {
    if (fd_ < 0) return false;
    while (!text.empty()) {
      const ssize_t n = ::write(fd_, text.data(), text.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  bool close() override {
    if (fd_ < 0) return ok_;
    ::close(fd_);
    fd_ = -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ok_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ok_;
  }

 private:
  pid_t pid_;
  int fd_;
  bool ok_ = false;
};

std::vector<char*> argvOf(const std::vector<std::string>& args) {
  std::vector<char*> v;
  for (const auto& a : args) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

}  // namespace

// --- printer and shell --------------------------------------------------------------------

bool FileSystem::isPrinterName(std::string_view name) {
  std::string_view n = trimField(name);
  if (!n.empty() && n.back() == ':') n.remove_suffix(1);
  for (const char* printer : {"PRN", "LPT1", "LPT2", "LPT3"})
    if (equalIgnoringCase(n, printer)) return true;
  return false;
}

std::optional<fs::path> FileSystem::findOnPath(std::string_view program) const {
  const auto path = getenv("PATH");
  std::string_view dirs = path ? std::string_view(*path) : std::string_view("/usr/bin:/bin");
  while (true) {
    const auto colon = dirs.find(':');
    const std::string_view d = dirs.substr(0, colon);
    if (!d.empty()) {
      const fs::path candidate = fs::path(std::string(d)) / std::string(program);
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::vector<std::string> FileSystem::printerCommand() const {
  if (auto lp = findOnPath("lp")) return {lp->string()};
  if (auto lpr = findOnPath("lpr")) return {lpr->string()};
  return {};
}

std::unique_ptr<PrintJob> FileSystem::openPrinter() const {
  const std::vector<std::string> cmd = printerCommand();
  if (cmd.empty()) return nullptr;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  std::vector<char*> argv = argvOf(cmd);
  const pid_t pid = fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return nullptr;
  }
  if (pid == 0) {
    dup2(fds[0], STDIN_FILENO);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, STDOUT_FILENO);  // "request id is ..." would spoil the screen
    execv(argv[0], argv.data());
    _exit(127);
  }
  ::close(fds[0]);
  return std::make_unique<SpoolerJob>(pid, fds[1]);
}

std::vector<std::string> FileSystem::shellCommand(std::string_view command) const {
  // The user's own interpreter; COMSPEC is not asked: on this system it would name a DOS
  // interpreter left in the environment by an emulator, if anything.
  std::string interpreter = "/bin/sh";
  if (auto s = getenv("SHELL"); s && !s->empty()) interpreter = *s;
  std::vector<std::string> argv{interpreter};
  const std::string_view cmd = trimField(command);
  if (!cmd.empty()) {
    argv.emplace_back("-c");
    argv.emplace_back(cmd);
  }
  return argv;
}

namespace {

// A child program started with the keyboard's Ctrl-C going to it alone, until it is waited
// for. Whether it could be started at all is told apart from a program that exits with 127
// by a pipe that the child closes by starting.
class Child {
 public:
  // input and output: descriptors for its standard input and for its standard output and
  // error, -1 to keep ours. output is closed here once the child has it.
  Child(const std::vector<std::string>& args, int input, int output) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
    if (args.empty() || pipe2(failed_, O_CLOEXEC) != 0) {
      if (output >= 0) ::close(output);
      return;
    }
    std::vector<char*> argv = argvOf(args);
    pid_ = fork();
    if (pid_ == 0) {
      ::close(failed_[0]);
      signal(SIGINT, SIG_DFL);
      signal(SIGQUIT, SIG_DFL);
      if (input >= 0) dup2(input, STDIN_FILENO);
      if (output >= 0) {
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
      }
      execvp(argv[0], argv.data());
      const int e = errno;
      while (::write(failed_[1], &e, sizeof e) < 0 && errno == EINTR) {
      }
      _exit(127);
    }
    ::close(failed_[1]);
    failed_[1] = -1;
    if (output >= 0) ::close(output);
  }
  ~Child() {
    if (failed_[0] >= 0) ::close(failed_[0]);
    if (failed_[1] >= 0) ::close(failed_[1]);
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Its exit status, -1 when it could not be started.
  int wait() {
    if (pid_ <= 0) return -1;
    int e = 0;
    ssize_t n;
    while ((n = ::read(failed_[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    if (n > 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }

 private:
  pid_t pid_ = -1;
  int failed_[2] = {-1, -1};
  struct sigaction oldInt_ {
  }, oldQuit_{};
};

}  // namespace

int FileSystem::runProgram(const std::vector<std::string>& args) {
  Child child(args, -1, -1);
  return child.wait();
}

int FileSystem::runProgramCollecting(const std::vector<std::string>& args, std::string& output,
                                     std::size_t maxOutput) {
  output.clear();
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  const int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
  Child child(args, none, out[1]);
  if (none >= 0) ::close(none);
  // Read to the end while it runs, so that it never blocks on a full pipe; what comes past
  // maxOutput is read and dropped.
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const std::size_t room = maxOutput > output.size() ? maxOutput - output.size() : 0;
    output.append(buf, std::min(room, static_cast<std::size_t>(n)));
  }
  ::close(out[0]);
  return child.wait();
}

}  // namespace veldo
