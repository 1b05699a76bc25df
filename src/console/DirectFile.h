#pragma once
// A direct-access file of fixed 512-byte records on the host, numbered from 1: the unit
// a data set file is attached to. Move-only; closes itself.
//
// A file opened for writing is held under an exclusive advisory lock (flock) for as long as
// it is open, so that two programs never write one file at once: the second is told the
// file is in use and may open it to read only. Closing the file (or ending the program)
// lets the lock go. Where the file system keeps no locks the file is opened all the same.

#include <sys/types.h>
#include <array>
#include <cstdint>
#include <string>

namespace veldo {

constexpr int kRecordSize = 512;
using Record = std::array<std::uint8_t, kRecordSize>;

// The host write call of every DirectFile. Tests put another in place to cut writes off
// at a chosen one, as a kill or a full disk would.
using RecordWriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t count, off_t at);
RecordWriteCall& recordWriteCall();

class DirectFile {
 public:
  DirectFile() = default;
  ~DirectFile() { close(); }
  DirectFile(const DirectFile&) = delete;
  DirectFile& operator=(const DirectFile&) = delete;
  DirectFile(DirectFile&& o) noexcept;
  DirectFile& operator=(DirectFile&& o) noexcept;

  // Opens an existing regular file for reading and writing, or for reading only when it
  // may not be written or readOnly asks so (its writes then fail). False when it cannot be
  // opened, and also when another program holds it for writing (inUse() then tells).
  bool openExisting(const std::string& hostPath, bool readOnly = false);
  // Creates a new file, locked as above; false when it exists already or cannot be made.
  bool create(const std::string& hostPath);
  // The last openExisting failed because another program has the file open for writing.
  bool inUse() const { return inUse_; }
  void close();

  bool isOpen() const { return fd_ >= 0; }
  bool readOnly() const { return readOnly_; }
  const std::string& hostPath() const { return path_; }
  // Records wholly present in the file (a partial last record does not count).
  long recordCount() const;

  // Reads record n (1-based); false unless all 512 bytes are there.
  bool readRecord(long n, Record& rec) const;
  // Writes record n in place (the file grows when n is past its end); false on any error.
  bool writeRecord(long n, const Record& rec);
  // Cuts a partial record off the end of the file (one a failed write left); false when
  // the file could not be cut.
  bool dropPartialRecord();
  // Puts what was written on the disk.
  bool sync();

 private:
  int fd_ = -1;
  bool readOnly_ = false;
  bool inUse_ = false;
  std::string path_;
};

}  // namespace veldo
