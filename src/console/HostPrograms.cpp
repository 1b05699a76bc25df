// The programs of the host that the file system hands work to: the print spooler and the
// command interpreter.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
  std::string interpreter = "/bin/sh";
  if (auto c = getenv("COMSPEC"); c && !c->empty())
    interpreter = *c;
  else if (auto s = getenv("SHELL"); s && !s->empty())
    interpreter = *s;
  std::vector<std::string> argv{interpreter};
  const std::string_view cmd = trimField(command);
  if (!cmd.empty()) {
    argv.emplace_back("-c");
    argv.emplace_back(cmd);
  }
  return argv;
}

int FileSystem::runProgram(const std::vector<std::string>& args) {
  if (args.empty()) return -1;
  std::vector<char*> argv = argvOf(args);
  // The program being run gets the keyboard's Ctrl-C; we wait for it undisturbed.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  int result = -1;
  if (pid > 0) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result = WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
    else result = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

}  // namespace veldo
