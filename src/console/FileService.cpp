#include "console/FileService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

namespace veldo {

FileServiceCalls& fileServiceCalls() {
  static FileServiceCalls calls{::write, ::fsync, ::rename};
  return calls;
}

namespace {

std::string errnoText(int e) { return std::strerror(e); }

// Sets why from errno and gives false, for the failure paths.
bool fail(std::string* why, int e) {
  if (why) *why = errnoText(e);
  return false;
}

std::filesystem::path directoryOf(const std::filesystem::path& path) {
  std::filesystem::path dir = path.parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

// A fresh hidden name beside the target: "." name "." six letters or digits.
std::string temporaryName(const std::filesystem::path& path) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()) ^
                                   (counter++ * 2654435761u));
  std::string suffix(6, 'x');
  for (char& c : suffix) c = kChars[random() % (sizeof kChars - 1)];
  return (directoryOf(path) / ("." + path.filename().string() + "." + suffix)).string();
}

bool writeAll(int fd, const char* bytes, std::size_t count, std::string* why) {
  while (count > 0) {
    const ssize_t n = fileServiceCalls().write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(why, errno);
    // A write that takes nothing would loop for ever; it means the disk is full.
    if (n == 0) return fail(why, ENOSPC);
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

int retryInterrupted(const std::function<int()>& call) {
  int r;
  do r = call();
  while (r < 0 && errno == EINTR);
  return r;
}

// Writes through a temporary file beside path: fill writes the contents to the descriptor.
// mode, when given, is the new file's mode; otherwise the mode of the file replaced, or
// for a new file what the umask leaves of 0666.
bool writeThroughTemporary(const std::filesystem::path& path, std::optional<mode_t> mode,
                           const std::function<bool(int fd, std::string* why)>& fill,
                           std::string* why) {
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = temporaryName(path);
    fd = retryInterrupted(
        [&] { return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
    if (fd < 0 && errno != EEXIST) return fail(why, errno);
  }
  if (fd < 0) return fail(why, EEXIST);

  bool ok = true;
  if (!mode) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) mode = old.st_mode & 07777;
  }
  if (mode && ::fchmod(fd, *mode) != 0) ok = fail(why, errno);
  ok = ok && fill(fd, why);
  if (ok && retryInterrupted([&] { return fileServiceCalls().fsync(fd); }) != 0)
    ok = fail(why, errno);
  // close is not retried: on this host the descriptor is gone even when it reports EINTR.
  if (::close(fd) != 0 && ok) ok = fail(why, errno);
  if (ok &&
      retryInterrupted([&] { return fileServiceCalls().rename(tmp.c_str(), path.c_str()); }) != 0)
    ok = fail(why, errno);
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename is only durable once the directory is on the disk too. Some file systems
  // cannot sync a directory; the file itself is in place by then, so that is no failure.
  const int dfd = retryInterrupted(
      [&] { return ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (dfd >= 0) {
    retryInterrupted([&] { return fileServiceCalls().fsync(dfd); });
    ::close(dfd);
  }
  return true;
}

int openRegularForReading(const std::filesystem::path& path, struct stat& st) {
  const int fd =
      retryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

}  // namespace

bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string* why) {
  return writeThroughTemporary(
      path, std::nullopt,
      [&](int fd, std::string* w) { return writeAll(fd, bytes.data(), bytes.size(), w); }, why);
}

bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string* why) {
  struct stat st {};
  const int in = openRegularForReading(from, st);
  if (in < 0) return fail(why, errno);
  const mode_t mode = (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
  const bool ok = writeThroughTemporary(
      to, mode,
      [&](int fd, std::string* w) {
        char buf[1 << 16];
        for (;;) {
          const ssize_t n = ::read(in, buf, sizeof buf);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) return fail(w, errno);
          if (n == 0) return true;
          if (!writeAll(fd, buf, static_cast<std::size_t>(n), w)) return false;
        }
      },
      why);
  ::close(in);
  return ok;
}

bool mayCreateFilesIn(const std::filesystem::path& dir, std::string* why) {
  if (::access(dir.c_str(), W_OK) != 0) return fail(why, errno);
  return true;
}

std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  struct stat st {};
  const int fd = openRegularForReading(path, st);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[1 << 16];
  bool ok = true;
  while (text.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buf, maxBytes - text.size());
    const ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace veldo
