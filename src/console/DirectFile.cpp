#include "console/DirectFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace veldo {

DirectFile::DirectFile(DirectFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)),
      readOnly_(o.readOnly_),
      inUse_(o.inUse_),
      path_(std::move(o.path_)) {}

DirectFile& DirectFile::operator=(DirectFile&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = std::exchange(o.fd_, -1);
    readOnly_ = o.readOnly_;
    inUse_ = o.inUse_;
    path_ = std::move(o.path_);
  }
  return *this;
}

RecordWriteCall& recordWriteCall() {
  static RecordWriteCall call = &::pwrite;
  return call;
}

namespace {

// Takes the exclusive lock of a file opened for writing without waiting. False only when
// another open of the file holds it; a file system without locks lets the file be used.
bool lockForWriting(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    return errno != EWOULDBLOCK;
  }
}

}  // namespace

bool DirectFile::openExisting(const std::string& hostPath, bool readOnly) {
  close();
  // O_NOFOLLOW is not used: a data set file reached through a link is still the user's file.
  // O_NONBLOCK: the open of a FIFO never waits for its other end (it is refused below).
  int fd = readOnly ? -1 : ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  bool ro = readOnly;
  if (readOnly) {
    fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } else if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    ro = true;
  }
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  if (!ro && !lockForWriting(fd)) {
    ::close(fd);
    inUse_ = true;
    return false;
  }
  fd_ = fd;
  readOnly_ = ro;
  path_ = hostPath;
  return true;
}

bool DirectFile::create(const std::string& hostPath) {
  close();
  int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  lockForWriting(fd);  // a file just made is nobody else's
  fd_ = fd;
  readOnly_ = false;
  path_ = hostPath;
  return true;
}

void DirectFile::close() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the last descriptor of the open
  fd_ = -1;
  readOnly_ = false;
  inUse_ = false;
  path_.clear();
}

long DirectFile::recordCount() const {
  if (fd_ < 0) return 0;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return 0;
  return static_cast<long>(st.st_size / kRecordSize);
}

bool DirectFile::readRecord(long n, Record& rec) const {
  if (fd_ < 0 || n < 1) return false;
  off_t at = static_cast<off_t>(n - 1) * kRecordSize;
  std::size_t done = 0;
  while (done < rec.size()) {
    ssize_t got = ::pread(fd_, rec.data() + done, rec.size() - done, at + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // error, or the record is not all there
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool DirectFile::writeRecord(long n, const Record& rec) {
  if (fd_ < 0 || readOnly_ || n < 1) return false;
  off_t at = static_cast<off_t>(n - 1) * kRecordSize;
  std::size_t done = 0;
  while (done < rec.size()) {
    ssize_t put =
        recordWriteCall()(fd_, rec.data() + done, rec.size() - done, at + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool DirectFile::dropPartialRecord() {
  if (fd_ < 0 || readOnly_) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return false;
  const off_t whole = st.st_size / kRecordSize * kRecordSize;
  if (whole == st.st_size) return true;
  while (::ftruncate(fd_, whole) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool DirectFile::sync() {
  if (fd_ < 0 || readOnly_) return false;
  return ::fsync(fd_) == 0;
}

}  // namespace veldo
