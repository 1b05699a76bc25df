/*
 * Reads and writes the fixed-size records of one open file by their number. Either openExisting or
 * create must succeed first; both close what was open before, and a failure leaves the object
 * closed. Records count from 1, so record n starts at byte (n - 1) * kRecordSize, and each call
 * gives its own position. If the file could only be opened for reading, readOnly_ makes
 * writeRecord and sync return false.
 */
#include "data/DirectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace veldo {

// Leaves -1 in o, so that only one object closes the descriptor.
DirectFile::DirectFile(DirectFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), readOnly_(o.readOnly_), path_(std::move(o.path_)) {}

DirectFile& DirectFile::operator=(DirectFile&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = std::exchange(o.fd_, -1);
    readOnly_ = o.readOnly_;
    path_ = std::move(o.path_);
  }
  return *this;
}

bool DirectFile::openExisting(const std::string& hostPath) {
  close();
  // O_NOFOLLOW is not used: a data set file reached through a link is still the user's file.
  int fd = ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC);
  bool ro = false;
  // Only a refusal of write access leads to a second try for reading; a missing file fails at
  // once.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    ro = true;
  }
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  readOnly_ = ro;
  path_ = hostPath;
  return true;
}

bool DirectFile::create(const std::string& hostPath) {
  close();
  // O_EXCL makes this fail when the file exists, so its contents are never overwritten.
  int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  fd_ = fd;
  readOnly_ = false;
  path_ = hostPath;
  return true;
}

void DirectFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  readOnly_ = false;
  path_.clear();
}

long DirectFile::recordCount() const {
  if (fd_ < 0) return 0;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return 0;
  // The division drops an incomplete record at the end of the file.
  return static_cast<long>(st.st_size / kRecordSize);
}

bool DirectFile::readRecord(long n, Record& rec) const {
  if (fd_ < 0 || n < 1) return false;
  off_t at = static_cast<off_t>(n - 1) * kRecordSize;
  std::size_t done = 0;
  while (done < rec.size()) {
    ssize_t got = ::pread(fd_, rec.data() + done, rec.size() - done, at + static_cast<off_t>(done));
    // A signal came before any byte was moved, so the same read is tried again.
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
        ::pwrite(fd_, rec.data() + done, rec.size() - done, at + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool DirectFile::sync() {
  if (fd_ < 0 || readOnly_) return false;
  return ::fsync(fd_) == 0;
}

}  // namespace veldo
