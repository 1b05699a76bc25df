#pragma once
// The one way the program puts a whole file on the disk: every "write it new, then swap it
// in" goes through here, so that each such file has the same guarantees.
//
// replaceFile: the bytes go to a new file in the same directory as the target (created
// exclusively under a fresh hidden name, so nothing else's file is ever reused or followed),
// which takes the mode of the file it replaces (a new file: 0666 less the umask), is synced,
// renamed over the target, and the directory is synced. Interrupted system calls are
// retried. On any failure the temporary file is removed and the target is as it was.
//
// copyFile: the same, with the contents of another file; the copy keeps the source's mode
// with owner read and write added, so that a copy of an installed read-only file is the
// user's own.
//
// The system calls used for writing can be replaced (FileServiceCalls) so that tests can
// make a write, a sync or a rename fail.

#include <sys/types.h>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veldo {

// Replaces the contents of path as a whole. False when that failed (why, when given, says
// why in the host's words); the old file is then untouched.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::string* why = nullptr);

// Copies the file from to the file to through a temporary file beside to. False when the
// source cannot be read or the copy cannot be put in place; to is then untouched.
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string* why = nullptr);

// The whole contents of a regular file, at most maxBytes of it; nothing when the file cannot
// be opened or read or is not a regular file.
std::optional<std::string> readFile(const std::filesystem::path& path,
                                    std::size_t maxBytes = std::size_t(1) << 30);

// Whether this process may make new files in the directory dir (why, when given, says why
// not in the host's words).
bool mayCreateFilesIn(const std::filesystem::path& dir, std::string* why = nullptr);

// The host calls the file service writes with. Tests swap them (ScopedFileServiceCalls).
struct FileServiceCalls {
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};
FileServiceCalls& fileServiceCalls();

// Puts other host calls in place for the life of the object.
class ScopedFileServiceCalls {
 public:
  explicit ScopedFileServiceCalls(FileServiceCalls calls) : saved_(fileServiceCalls()) {
    fileServiceCalls() = calls;
  }
  ~ScopedFileServiceCalls() { fileServiceCalls() = saved_; }
  ScopedFileServiceCalls(const ScopedFileServiceCalls&) = delete;
  ScopedFileServiceCalls& operator=(const ScopedFileServiceCalls&) = delete;

 private:
  FileServiceCalls saved_;
};

}  // namespace veldo
