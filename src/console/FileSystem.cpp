#include "console/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace veldo {

namespace fs = std::filesystem;

namespace {

char upperChar(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upperChar(x) == upperChar(y); });
}

// The name as the program holds it: up to a zero byte, without surrounding blanks.
std::string_view trimName(std::string_view s) {
  const auto z = s.find('\0');
  if (z != std::string_view::npos) s = s.substr(0, z);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string slashes(std::string_view s) {
  std::string r(s);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

std::string backslashes(std::string s) {
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

std::vector<std::string> splitComponents(const std::string& rel) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : rel) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

fs::path workingDirectory() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? fs::path("/") : p;
}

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

// --- matching helpers ---------------------------------------------------------------------

bool wildcardMatch(std::string_view p, std::string_view n) {
  // Iterative match with backtracking to the last "*".
  std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || upperChar(p[pi]) == upperChar(n[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // DOS treats "NAME.*" as matching a name without extension too.
  if (pi + 2 == p.size() && p[pi] == '.' && p[pi + 1] == '*') pi += 2;
  if (pi + 1 == p.size() && p[pi] == '.') ++pi;
  return pi == p.size();
}

fs::path findCaseInsensitive(const fs::path& base, std::string_view relative) {
  fs::path cur = base;
  bool searching = true;
  for (const std::string& part : splitComponents(slashes(relative))) {
    std::error_code ec;
    if (!searching || part == "." || part == ".." || fs::exists(cur / part, ec)) {
      cur /= part;
      continue;
    }
    std::string found;
    for (const auto& e : fs::directory_iterator(cur, ec)) {
      const std::string name = e.path().filename().string();
      if (equalNoCase(name, part) && (found.empty() || name < found)) found = name;
    }
    if (found.empty()) {
      searching = false;
      cur /= part;
    } else {
      cur /= found;
    }
  }
  return cur;
}

// --- environment --------------------------------------------------------------------------

FileSystem::Environment FileSystem::processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

FileSystem::Environment FileSystem::mapEnvironment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

struct FileSystem::Search {
  std::vector<std::string> names;
  std::size_t next = 0;
};

FileSystem::FileSystem(Environment env)
    : env_(std::move(env)), startDirectory_(workingDirectory()), search_(std::make_unique<Search>()) {
  if (auto d = getenv("VELDO_CURRENT_DRIVE"); d && !d->empty() && std::isalpha(static_cast<unsigned char>((*d)[0])))
    currentDrive_ = upperChar((*d)[0]);
}

FileSystem::~FileSystem() = default;

// --- drives and names ---------------------------------------------------------------------

ResolvedPath FileSystem::driveRoot(char letter) const {
  letter = upperChar(letter);
  if (letter < 'A' || letter > 'Z') return {fserr::invalidDrive, {}};
  if (auto dir = getenv(std::string("VELDO_DRIVE_") + letter); dir && !dir->empty()) {
    // A relative setting stays where it pointed when the program started.
    const fs::path p(*dir);
    return {fserr::ok, p.is_absolute() ? p : startDirectory_ / p};
  }
  if (letter == currentDrive_) return {fserr::ok, fs::path("/")};
  return {fserr::invalidDrive, {}};
}

FileSystem::Split FileSystem::split(std::string_view programName) const {
  Split s;
  std::string_view name = trimName(programName);
  char drive = 0;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    drive = upperChar(name[0]);
    name.remove_prefix(2);
  }
  const bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
  s.rest = slashes(name);
  s.drive = drive ? drive : currentDrive_;
  const ResolvedPath root = driveRoot(s.drive);
  if (root.code != 0) {
    s.code = root.code;
    return s;
  }
  const bool mapped = root.path != fs::path("/") || getenv(std::string("VELDO_DRIVE_") + s.drive);
  if (absolute) {
    s.base = root.path;
  } else if (!drive || !mapped) {
    // No letter, or the unmapped current drive: the working directory.
    s.base = workingDirectory();
  } else {
    const auto it = driveDirs_.find(s.drive);
    s.base = it == driveDirs_.end() ? root.path : root.path / it->second;
  }
  return s;
}

ResolvedPath FileSystem::resolve(std::string_view programName) const {
  if (trimName(programName).empty()) return {fserr::pathNotFound, {}};
  const Split s = split(programName);
  if (s.code != 0) return {s.code, {}};
  return {fserr::ok, findCaseInsensitive(s.base, s.rest)};
}

int FileSystem::changeDirectory(std::string_view path) {
  const Split s = split(path);
  if (s.code != 0) return s.code;
  const fs::path target = findCaseInsensitive(s.base, s.rest);
  std::error_code ec;
  if (!fs::is_directory(target, ec)) return fserr::pathNotFound;
  const fs::path canonical = fs::weakly_canonical(target, ec);
  if (ec) return fserr::pathNotFound;
  const ResolvedPath root = driveRoot(s.drive);
  const bool mapped = static_cast<bool>(getenv(std::string("VELDO_DRIVE_") + s.drive));
  if (mapped) {
    const fs::path rootCanon = fs::weakly_canonical(root.path, ec);
    const fs::path rel = canonical.lexically_relative(rootCanon);
    if (ec || rel.empty() || *rel.begin() == "..") return fserr::pathNotFound;  // above the root
    driveDirs_[s.drive] = rel == "." ? std::string() : rel.generic_string();
  }
  if (s.drive == currentDrive_) {
    fs::current_path(canonical, ec);
    if (ec) return fserr::pathNotFound;
  }
  return fserr::ok;
}

int FileSystem::currentDirectory(char drive, std::string& dir) const {
  if (drive == 0 || drive == ' ') drive = currentDrive_;
  drive = upperChar(drive);
  const ResolvedPath root = driveRoot(drive);
  if (root.code != 0) return root.code;
  if (getenv(std::string("VELDO_DRIVE_") + drive)) {
    const auto it = driveDirs_.find(drive);
    dir = backslashes(it == driveDirs_.end() ? std::string() : it->second);
  } else {
    std::string cwd = workingDirectory().generic_string();
    while (!cwd.empty() && cwd.front() == '/') cwd.erase(cwd.begin());
    dir = backslashes(cwd);
  }
  return fserr::ok;
}

int FileSystem::findFirst(std::string_view pattern, std::string& name) {
  search_->names.clear();
  search_->next = 0;
  std::string_view p = pattern;
  if (const auto z = p.find_first_of(std::string_view(" \0", 2)); z != std::string_view::npos)
    p = p.substr(0, z);
  if (p.empty()) return fserr::fileNotFound;
  std::string text(p);
  std::string dirPart, filePart = slashes(text);
  const auto slash = filePart.find_last_of('/');
  const auto colon = filePart.find(':');
  if (slash != std::string::npos) {
    dirPart = filePart.substr(0, slash + 1);
    filePart = filePart.substr(slash + 1);
  } else if (colon == 1) {
    dirPart = filePart.substr(0, 2);
    filePart = filePart.substr(2);
  }
  const Split s = split(dirPart.empty() ? std::string(".") : dirPart);
  if (s.code != 0) return s.code;
  const fs::path dir = findCaseInsensitive(s.base, s.rest);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return fserr::pathNotFound;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::error_code ec2;
    if (!e.is_regular_file(ec2)) continue;
    const std::string n = e.path().filename().string();
    if (n.empty() || n[0] == '.' || n.size() > 12) continue;
    if (wildcardMatch(filePart, n)) search_->names.push_back(n);
  }
  std::sort(search_->names.begin(), search_->names.end());
  if (search_->names.empty()) return fserr::fileNotFound;
  return findNext(name);
}

int FileSystem::findNext(std::string& name) {
  if (search_->next >= search_->names.size()) return fserr::noMoreFiles;
  name = search_->names[search_->next++];
  name.resize(13, ' ');
  return fserr::ok;
}

DriveSpace FileSystem::driveInfo(char drive) const {
  DriveSpace d;
  if (drive == 0 || drive == ' ') drive = currentDrive_;
  const ResolvedPath root = driveRoot(drive);
  if (root.code != 0) {
    d.code = root.code;
    return d;
  }
  struct statvfs st {};
  const fs::path where = getenv(std::string("VELDO_DRIVE_") + upperChar(drive)) ? root.path : workingDirectory();
  if (statvfs(where.c_str(), &st) != 0) {
    d.code = fserr::notReady;
    return d;
  }
  // Report the space as clusters of one block each, 512-byte sectors where the block allows.
  const std::uint64_t block = st.f_frsize ? st.f_frsize : st.f_bsize;
  d.bytesPerSector = block % 512 == 0 ? 512 : block;
  d.sectorsPerCluster = block / d.bytesPerSector;
  d.freeClusters = st.f_bavail;
  d.totalClusters = st.f_blocks;
  return d;
}

long FileSystem::largestFreeBlock() const {
  std::uint64_t bytes = 0;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t value = 0;
  std::string unit;
  while (meminfo >> key >> value) {
    std::getline(meminfo, unit);
    if (key == "MemAvailable:") {
      bytes = value * 1024;
      break;
    }
  }
  if (bytes == 0) {
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0) bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
  }
  constexpr std::uint64_t kMaxBytes = 9999999;  // 7 columns
  return static_cast<long>(std::min(bytes, kMaxBytes) / 16);
}

// --- user directories ---------------------------------------------------------------------

fs::path FileSystem::configDirectory() const {
  if (auto x = getenv("XDG_CONFIG_HOME"); x && !x->empty() && fs::path(*x).is_absolute())
    return fs::path(*x) / "veldo";
  const auto home = getenv("HOME");
  return fs::path(home && !home->empty() ? *home : std::string("/tmp")) / ".config" / "veldo";
}

fs::path FileSystem::defaultsFilePath() const { return configDirectory() / "QUENWOLD.DFL"; }

fs::path FileSystem::dataDirectory() const {
  if (auto x = getenv("XDG_DATA_HOME"); x && !x->empty() && fs::path(*x).is_absolute())
    return fs::path(*x) / "veldo";
  const auto home = getenv("HOME");
  return fs::path(home && !home->empty() ? *home : std::string("/tmp")) / ".local" / "share" / "veldo";
}

// --- printer and shell --------------------------------------------------------------------

bool FileSystem::isPrinterName(std::string_view name) {
  std::string_view n = trimName(name);
  if (!n.empty() && n.back() == ':') n.remove_suffix(1);
  return equalNoCase(n, "PRN") || equalNoCase(n, "LPT1") || equalNoCase(n, "LPT2") ||
         equalNoCase(n, "LPT3");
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
  const std::string_view cmd = trimName(command);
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
