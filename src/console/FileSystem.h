#pragma once
// Files, drives, directories, memory, the printer and the command interpreter, mapped onto
// the host system.
//
// Drives: a letter X names the directory given by the setting VELDO_DRIVE_X; the current
// drive (VELDO_CURRENT_DRIVE, else C) always exists: unless it is mapped it is the host's
// whole file system with the working directory as its current directory. A name without a
// letter is taken from the working directory. Any other letter is an invalid drive (15).
// Existing files are found whatever the case of their name on disk; a name that does not
// exist yet keeps the program's spelling. Both "\" and "/" separate directories. On a mapped
// drive ".." stops at the drive's root, as on a DOS drive: no name reaches above it.
//
//   FileSystem fs;                               // the process environment
//   FileSystem fs(FileSystem::mapEnvironment({{"VELDO_DRIVE_A", "/tmp/a"}}));  // tests
//   auto [code, path] = fs.resolve("A:KELDAR.VLD");
//
// Codes are the system's error codes: 0 success, 2 file not found, 3 path not found,
// 15 invalid drive, 18 no more files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldo {

namespace fserr {
constexpr int ok = 0, fileNotFound = 2, pathNotFound = 3, accessDenied = 5, invalidDrive = 15,
              notReady = 21, noMoreFiles = 18;
}

struct ResolvedPath {
  int code = 0;  // 0, or 15 for an unmapped drive letter, 3 for an empty name
  std::filesystem::path path;
};

// Free space of a drive, in the units the system reports it.
struct DriveSpace {
  int code = 0;
  std::uint64_t sectorsPerCluster = 0, freeClusters = 0, bytesPerSector = 0, totalClusters = 0;
  std::uint64_t freeBytes() const { return freeClusters * sectorsPerCluster * bytesPerSector; }
};

// A print job on the system's print spooler: text written goes to the spooler's input.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual bool write(std::string_view text) = 0;
  // Ends the job; true when the spooler took it.
  virtual bool close() = 0;
};

class FileSystem {
 public:
  // Looks up a setting of the environment; nothing when it is not set.
  using Environment = std::function<std::optional<std::string>(const std::string& name)>;
  static Environment processEnvironment();
  static Environment mapEnvironment(std::map<std::string, std::string> values);

  explicit FileSystem(Environment env = processEnvironment());
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  const Environment& environment() const { return env_; }

  // The host path of a program file name ("A:KELDAR.VLD", "DATA\X.VLD", "x.vld"); trailing
  // blanks and a zero byte end the name.
  ResolvedPath resolve(std::string_view programName) const;
  // The directory a drive letter stands for (its root), or code 15.
  ResolvedPath driveRoot(char letter) const;

  // The current directory of a drive: "path", "X:path", "\abs" or "X:\abs"; the name ends at
  // its first zero byte or at trailing blanks. Returns the code.
  int changeDirectory(std::string_view path);
  // The current directory of the drive (0 or blank: the current drive), without drive and
  // leading backslash, with "\" separators.
  int currentDirectory(char drive, std::string& dir) const;
  char currentDrive() const { return currentDrive_; }

  // The first or next plain file that matches the pattern (DOS wildcards * and ?, compared
  // without regard to case; the pattern ends at its first blank). name gets the file name as
  // on disk, blank-padded to 13 characters; names longer than 12 characters are passed over.
  int findFirst(std::string_view pattern, std::string& name);
  int findNext(std::string& name);

  DriveSpace driveInfo(char drive) const;
  // Memory available to the program in 16-byte paragraphs, capped so that its byte count
  // fits the 7 columns of BYTES FREE.
  long largestFreeBlock() const;

  // The user's configuration directory ($XDG_CONFIG_HOME or ~/.config, then veldo), the
  // defaults file in it, and the data directory ($XDG_DATA_HOME or ~/.local/share, veldo).
  std::filesystem::path configDirectory() const;
  std::filesystem::path defaultsFilePath() const;
  std::filesystem::path dataDirectory() const;

  // PRN, LPT1, LPT2, LPT3 (any case, a trailing ":" allowed) name the system printer.
  static bool isPrinterName(std::string_view name);
  // The spooler command (lp or lpr found on PATH), empty when none is installed.
  std::vector<std::string> printerCommand() const;
  // A job on the spooler; nullptr when there is no spooler or it cannot be started.
  std::unique_ptr<PrintJob> openPrinter() const;

  // The command interpreter: SHELL, else /bin/sh; with a command it is run as
  // interpreter -c command (the command one argument, never re-read by another shell),
  // without one interactively.
  std::vector<std::string> shellCommand(std::string_view command) const;
  // Runs a program (argv[0] looked up on PATH) without a shell and waits for it. Returns its
  // exit status, or -1 when it could not be started.
  static int runProgram(const std::vector<std::string>& argv);
  // The same with an empty standard input, its standard output and error collected into
  // output (the first maxOutput bytes of them), for a run without a terminal.
  static int runProgramCollecting(const std::vector<std::string>& argv, std::string& output,
                                  std::size_t maxOutput = std::size_t(1) << 20);

 private:
  std::optional<std::string> getenv(const std::string& name) const { return env_(name); }
  std::optional<std::filesystem::path> findOnPath(std::string_view program) const;
  struct Split {
    int code = 0;
    char drive = 0;
    std::filesystem::path base;  // directory the relative part starts from
    std::string rest;            // with "/" separators
  };
  Split split(std::string_view programName) const;
  // The same with the name taken from the root of a mapped drive and its ".." stopped
  // there; other names as split gives them.
  Split splitWithinDrive(std::string_view programName) const;
  struct Search;

  Environment env_;
  std::filesystem::path startDirectory_;
  char currentDrive_ = 'C';
  std::map<char, std::string> driveDirs_;  // current directory of mapped drives, relative
  std::unique_ptr<Search> search_;
};

// Finds an existing path whatever the case of each component; the components that do
// not exist keep their spelling.
std::filesystem::path findCaseInsensitive(const std::filesystem::path& base,
                                          std::string_view relative);

// DOS wildcard match (* and ?), without regard to case.
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace veldo
