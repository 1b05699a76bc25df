/*
 * Turns DOS-style names with drive letters and backslashes into host paths, and answers the
 * program's questions about directories, files, disk space and memory. A letter is tied to a host
 * directory by a VELDO_DRIVE_ variable; the current drive without one is the host's root. A name
 * is split into a base directory and a rest, kept within its drive where the drive is mapped, and
 * then looked up without regard to case. changeDirectory sets the state later names depend on: a
 * directory per mapped drive and, for the current drive, the working directory of the whole
 * process. findFirst and findNext share one list of results, so one search runs at a time.
 */
#include "console/FileSystem.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "text/TextUtil.h"

namespace veldo {

namespace fs = std::filesystem;

namespace {

char upperChar(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string slashes(std::string_view s) {
  std::string r(s);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

std::string backslashes(std::string s) {
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// Empty parts are dropped, so "/A//B/" gives A and B. "." and ".." are passed on for the callers
// to deal with.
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
  // The working directory may have been removed or be unreadable; the root then stands in for it.
  return ec ? fs::path("/") : p;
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
      // A star first stands for nothing and takes one more character each time the rest fails.
      // With "A*C" and "ABCC" it first takes B, finds the pattern used up with a C left over, then
      // takes "BC" and matches.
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
  // A pattern that ends in a bare dot, such as "README.", matches the name "README" too.
  if (pi + 1 == p.size() && p[pi] == '.') ++pi;
  return pi == p.size();
}

// Follows the name one component at a time. An exact spelling wins over one that differs in case.
// From the first component that is not found, the rest is added as typed, so the result can also
// name a file yet to be created.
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
      // Several entries may differ only in case; the smallest in byte order is taken, so the
      // choice doesn't depend on the order in which the directory lists them.
      if (equalIgnoringCase(name, part) && (found.empty() || name < found)) found = name;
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
  // The environment is read anew at each call, so a variable changed while the program runs takes
  // effect. The value is copied because later changes to the environment may invalidate the
  // pointer.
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

// The sorted names of the last findFirst and the index of the one to hand out next.
struct FileSystem::Search {
  std::vector<std::string> names;
  std::size_t next = 0;
};

FileSystem::FileSystem(Environment env)
    : env_(std::move(env)),
      startDirectory_(workingDirectory()),
      search_(std::make_unique<Search>()) {
  // Only the first character counts, so "d:" selects drive D. A value that doesn't start with a
  // letter is ignored.
  if (auto d = getenv("VELDO_CURRENT_DRIVE");
      d && !d->empty() && std::isalpha(static_cast<unsigned char>((*d)[0])))
    currentDrive_ = upperChar((*d)[0]);
}

// Defined here, where Search is complete, because the unique_ptr has to delete it.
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
  // A setting goes before this rule, so the current drive can be mapped as well. Any other letter
  // without a setting is no drive.
  if (letter == currentDrive_) return {fserr::ok, fs::path("/")};
  return {fserr::invalidDrive, {}};
}

// Separates a name into drive, base directory and rest without looking at the file. "D:LOG\X.DAT"
// gives drive D and rest "LOG/X.DAT", starting from D's own current directory when D is mapped.
FileSystem::Split FileSystem::split(std::string_view programName) const {
  Split s;
  std::string_view name = trimField(programName);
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
  // The variable is tested too, because a drive may be mapped to "/" itself and must still keep a
  // current directory of its own.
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

// Applies ".." to the text of the name, so that it stops at the drive's root as in DOS. With D's
// current directory at WORK/A, "D:..\..\..\X.DAT" removes A and WORK, ignores the third "..", and
// gives X.DAT in the root. Unmapped drives keep the plain split.
FileSystem::Split FileSystem::splitWithinDrive(std::string_view programName) const {
  Split s = split(programName);
  if (s.code != 0 || !getenv(std::string("VELDO_DRIVE_") + s.drive)) return s;
  const fs::path root = driveRoot(s.drive).path;
  const std::string_view name = trimField(programName);
  const bool lettered = name.size() >= 2 && name[1] == ':';
  if (!lettered && s.base != root) return s;  // no letter: the working directory
  // The components below the root: the drive's current directory unless the name starts
  // at the root, then the name's own, with "." dropped and ".." going up but never above.
  std::vector<std::string> parts;
  if (s.base != root) {
    const auto it = driveDirs_.find(s.drive);
    if (it != driveDirs_.end()) parts = splitComponents(it->second);
  }
  for (const std::string& part : splitComponents(s.rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string rest;
  for (const std::string& part : parts) rest += (rest.empty() ? "" : "/") + part;
  s.base = root;
  s.rest = rest;
  return s;
}

// Success means that the name has a place on the host, not that a file is there; callers still
// have to open or test it.
ResolvedPath FileSystem::resolve(std::string_view programName) const {
  if (trimField(programName).empty()) return {fserr::pathNotFound, {}};
  const Split s = splitWithinDrive(programName);
  if (s.code != 0) return {s.code, {}};
  return {fserr::ok, findCaseInsensitive(s.base, s.rest)};
}

int FileSystem::changeDirectory(std::string_view path) {
  // The plain split is used here, so a ".." that leads above a mapped root is refused below
  // instead of being cut off at the root.
  const Split s = split(path);
  if (s.code != 0) return s.code;
  const fs::path target = findCaseInsensitive(s.base, s.rest);
  std::error_code ec;
  if (!fs::is_directory(target, ec)) return fserr::pathNotFound;
  // Links and ".." have to be resolved on both sides before the comparison with the root means
  // anything.
  const fs::path canonical = fs::weakly_canonical(target, ec);
  if (ec) return fserr::pathNotFound;
  const ResolvedPath root = driveRoot(s.drive);
  const bool mapped = static_cast<bool>(getenv(std::string("VELDO_DRIVE_") + s.drive));
  if (mapped) {
    const fs::path rootCanon = fs::weakly_canonical(root.path, ec);
    // With the root /data/d, the target /data/d/work/a gives "work/a" and is accepted, while
    // /data/x gives "../x" and is refused. The root itself gives "." and is stored as an empty
    // string.
    const fs::path rel = canonical.lexically_relative(rootCanon);
    if (ec || rel.empty() || *rel.begin() == "..") return fserr::pathNotFound;  // above the root
    driveDirs_[s.drive] = rel == "." ? std::string() : rel.generic_string();
  }
  // Another drive's directory is merely remembered; changing it must not move the names given
  // without a letter.
  if (s.drive == currentDrive_) {
    fs::current_path(canonical, ec);
    if (ec) return fserr::pathNotFound;
  }
  return fserr::ok;
}

// Gives the directory in DOS form without letter or leading backslash, as "WORK\A"; the root of a
// drive gives an empty string. A drive of 0 or blank means the current one. dir is left alone on
// an error.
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
  // The old results go first, so after a failed findFirst the next findNext reports noMoreFiles
  // instead of continuing an earlier search.
  search_->names.clear();
  search_->next = 0;
  std::string_view p = pattern;
  // The pattern ends at the first blank or NUL, as in a padded field. The length 2 is given
  // because the NUL would otherwise end the literal.
  if (const auto z = p.find_first_of(std::string_view(" \0", 2)); z != std::string_view::npos)
    p = p.substr(0, z);
  if (p.empty()) return fserr::fileNotFound;
  std::string text(p);
  std::string dirPart, filePart = slashes(text);
  const auto slash = filePart.find_last_of('/');
  const auto colon = filePart.find(':');
  // "D:\LOG\*.DAT" splits into "D:/LOG/" and "*.DAT", and "D:*.DAT" into "D:" and "*.DAT".
  // Wildcards count in the last part alone.
  if (slash != std::string::npos) {
    dirPart = filePart.substr(0, slash + 1);
    filePart = filePart.substr(slash + 1);
  } else if (colon == 1) {
    dirPart = filePart.substr(0, 2);
    filePart = filePart.substr(2);
  }
  const Split s = splitWithinDrive(dirPart.empty() ? std::string(".") : dirPart);
  if (s.code != 0) return s.code;
  const fs::path dir = findCaseInsensitive(s.base, s.rest);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return fserr::pathNotFound;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::error_code ec2;
    if (!e.is_regular_file(ec2)) continue;
    const std::string n = e.path().filename().string();
    // 12 characters is the length of a full DOS name, eight, a dot and three. Longer names are
    // left out because they could not be handed over whole.
    if (n.empty() || n[0] == '.' || n.size() > 12) continue;
    if (wildcardMatch(filePart, n)) search_->names.push_back(n);
  }
  // Directory order is unspecified on the host; sorting makes a search give the same sequence each
  // time.
  std::sort(search_->names.begin(), search_->names.end());
  if (search_->names.empty()) return fserr::fileNotFound;
  return findNext(name);
}

int FileSystem::findNext(std::string& name) {
  if (search_->next >= search_->names.size()) return fserr::noMoreFiles;
  name = search_->names[search_->next++];
  // Names in the list have at most 12 characters, so nothing is cut and at least one blank follows
  // the name.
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
  // For the unmapped current drive the root is "/", but the working directory may lie on another
  // file system, and that is the one reported.
  const fs::path where =
      getenv(std::string("VELDO_DRIVE_") + upperChar(drive)) ? root.path : workingDirectory();
  if (statvfs(where.c_str(), &st) != 0) {
    d.code = fserr::notReady;
    return d;
  }
  // Report the space as clusters of one block each, 512-byte sectors where the block allows.
  const std::uint64_t block = st.f_frsize ? st.f_frsize : st.f_bsize;
  // A block of 4096 bytes becomes 8 sectors of 512. A block size that 512 does not divide becomes
  // a single sector of that size.
  d.bytesPerSector = block % 512 == 0 ? 512 : block;
  d.sectorsPerCluster = block / d.bytesPerSector;
  // f_bavail leaves out blocks reserved for the superuser, so this is what an ordinary user can
  // still fill.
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
  // Reads a name and a number, then drops the rest of the line with its unit. The figures are in
  // units of 1024 bytes.
  while (meminfo >> key >> value) {
    std::getline(meminfo, unit);
    if (key == "MemAvailable:") {
      bytes = value * 1024;
      break;
    }
  }
  // Without a MemAvailable figure, the count of free physical pages serves instead.
  if (bytes == 0) {
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0)
      bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
  }
  constexpr std::uint64_t kMaxBytes = 9999999;  // 7 columns
  // The result is in units of 16 bytes. The limit makes it 624999 at most, which times 16 is
  // 9999984 and still fits the 7 columns.
  return static_cast<long>(std::min(bytes, kMaxBytes) / 16);
}

// --- user directories ---------------------------------------------------------------------

fs::path FileSystem::configDirectory() const {
  // A relative XDG_CONFIG_HOME is ignored, as it would change meaning with the working directory.
  // HOME comes next, then /tmp. The directory is only named here, not created.
  if (auto x = getenv("XDG_CONFIG_HOME"); x && !x->empty() && fs::path(*x).is_absolute())
    return fs::path(*x) / "veldo";
  const auto home = getenv("HOME");
  return fs::path(home && !home->empty() ? *home : std::string("/tmp")) / ".config" / "veldo";
}

fs::path FileSystem::defaultsFilePath() const { return configDirectory() / "QUENWOLD.DFL"; }

fs::path FileSystem::dataDirectory() const {
  // Follows the same order of choices as configDirectory, with the data variable first.
  if (auto x = getenv("XDG_DATA_HOME"); x && !x->empty() && fs::path(*x).is_absolute())
    return fs::path(*x) / "veldo";
  const auto home = getenv("HOME");
  return fs::path(home && !home->empty() ? *home : std::string("/tmp")) / ".local" / "share" /
         "veldo";
}

}  // namespace veldo
