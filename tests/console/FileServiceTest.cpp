// The file service: whole files replaced or copied through a temporary file, with write,
// sync and rename failures injected to show that the old file survives them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/FileService.h"

namespace veldo {
namespace {

namespace fs = std::filesystem;

// Drives replaceFile, copyFile and readFile against real files in a new directory for each test,
// then checks contents, permission bits and the names left behind. Failures are injected through
// ScopedFileServiceCalls, which takes a write, an fsync and a rename function, so a test can mix a
// failing one from here with the real host calls. The injecting object lives in an inner block and
// is gone before the results are checked. The umask belongs to the whole process, so it is set and
// put back around each test.
class FileServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "veldo-fsvc-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so it needs writable storage, and
    // pattern holds the real directory name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    savedMask = ::umask(022);
  }
  void TearDown() override {
    ::umask(savedMask);
    // The error_code form of remove_all does not throw, so a failed cleanup cannot raise an
    // exception out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const fs::path& p, const std::string& text, mode_t mode) {
    // The unnamed stream is destroyed at the end of this statement, so the text is on file before
    // the mode changes.
    std::ofstream(p, std::ios::binary) << text;
    // chmod ignores the umask, so the file gets exactly the bits asked for.
    ASSERT_EQ(::chmod(p.c_str(), mode), 0);
  }
  static mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    // Drops the file type bits and keeps the permission, set-id and sticky bits.
    return st.st_mode & 07777;
  }
  // Every name in the directory, so that a temporary file left behind shows.
  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted to be comparable.
    std::sort(v.begin(), v.end());
    return v;
  }

  fs::path dir;
  mode_t savedMask = 0;
};

// Injected host calls: each failing one sets errno like the host would.
ssize_t failingWrite(int, const void*, std::size_t) {
  errno = EIO;
  return -1;
}
// Takes no bytes yet reports no error and leaves errno alone; the test below expects the text for
// ENOSPC all the same.
ssize_t fullDiskWrite(int, const void*, std::size_t) { return 0; }
int failingFsync(int) {
  errno = EIO;
  return -1;
}
int failingRename(const char*, const char*) {
  errno = EXDEV;
  return -1;
}
// Interrupted on every other call, and taking one byte at a time when it does write.
int writeCalls = 0;
ssize_t interruptedWrite(int fd, const void* bytes, std::size_t) {
  // Calls 0, 2, 4 and so on are interrupted; calls 1, 3, 5 each write one byte.
  if (writeCalls++ % 2 == 0) {
    errno = EINTR;
    return -1;
  }
  return ::write(fd, bytes, 1);
}
int fsyncCalls = 0;
int interruptedFsync(int fd) {
  if (fsyncCalls++ == 0) {
    errno = EINTR;
    return -1;
  }
  return ::fsync(fd);
}

TEST_F(FileServiceTest, ANewFileGetsTheUsualModeAndNoTemporaryIsLeft) {
  std::string why;
  ASSERT_TRUE(replaceFile(dir / "NEW.TXT", "one\ntwo\n", &why)) << why;
  EXPECT_EQ(contents(dir / "NEW.TXT"), "one\ntwo\n");
  EXPECT_EQ(modeOf(dir / "NEW.TXT"), 0644u);  // 0666 less the umask 022
  EXPECT_EQ(names(), std::vector<std::string>{"NEW.TXT"});
}

TEST_F(FileServiceTest, AReplacedFileKeepsItsMode) {
  // 0640 differs from the 0644 a new file would get here, so a mode lost in the replacement would
  // show.
  put(dir / "OLD.TXT", "old contents", 0640);
  ASSERT_TRUE(replaceFile(dir / "OLD.TXT", "new"));
  EXPECT_EQ(contents(dir / "OLD.TXT"), "new");
  EXPECT_EQ(modeOf(dir / "OLD.TXT"), 0640u);
  EXPECT_EQ(names(), std::vector<std::string>{"OLD.TXT"});
}

TEST_F(FileServiceTest, AFailedWriteSyncOrRenameLeavesTheOldFileIntact) {
  struct Case {
    const char* what;
    FileServiceCalls calls;
    std::string why;
  };
  const Case cases[] = {
      {"write", {failingWrite, ::fsync, ::rename}, std::strerror(EIO)},
      {"full disk", {fullDiskWrite, ::fsync, ::rename}, std::strerror(ENOSPC)},
      {"sync", {::write, failingFsync, ::rename}, std::strerror(EIO)},
      {"rename", {::write, ::fsync, failingRename}, std::strerror(EXDEV)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts from the same old file, so no case depends on the one before it.
    put(dir / "KEEP.WND", "the old plate\n", 0600);
    std::string why;
    {
      ScopedFileServiceCalls injected(c.calls);
      EXPECT_FALSE(replaceFile(dir / "KEEP.WND", "a new plate that must not appear\n", &why));
    }
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(contents(dir / "KEEP.WND"), "the old plate\n");
    EXPECT_EQ(modeOf(dir / "KEEP.WND"), 0600u);
    EXPECT_EQ(names(), std::vector<std::string>{"KEEP.WND"});
  }
}

TEST_F(FileServiceTest, InterruptedAndShortWritesAreCarriedOn) {
  // The counters are globals and would carry over if the test were repeated in one process.
  writeCalls = fsyncCalls = 0;
  const std::string text(300, 'x');
  {
    ScopedFileServiceCalls injected({interruptedWrite, interruptedFsync, ::rename});
    ASSERT_TRUE(replaceFile(dir / "SLOW.TXT", text));
  }
  EXPECT_EQ(contents(dir / "SLOW.TXT"), text);
  EXPECT_EQ(writeCalls, 600);  // one interruption before each byte
  // One interrupted call and at least one retry; further syncs are allowed.
  EXPECT_GE(fsyncCalls, 2);
}

TEST_F(FileServiceTest, AMissingDirectoryOrADirectoryAsTargetFails) {
  std::string why;
  EXPECT_FALSE(replaceFile(dir / "NO" / "SUCH.TXT", "x", &why));
  EXPECT_EQ(why, std::strerror(ENOENT));
  fs::create_directory(dir / "SUB");
  EXPECT_FALSE(replaceFile(dir / "SUB", "x"));
  EXPECT_TRUE(fs::is_directory(dir / "SUB"));
  EXPECT_EQ(names(), std::vector<std::string>{"SUB"});
}

TEST_F(FileServiceTest, ACopyOfAReadOnlyFileIsTheOwnersToWrite) {
  // The explicit length keeps the leading NUL from ending the string; the 10 bytes are the 9
  // written out plus the literal's own terminator.
  put(dir / "SRC.VLD", std::string("\0\1binary\xff", 10), 0444);
  ASSERT_TRUE(copyFile(dir / "SRC.VLD", dir / "COPY.VLD"));
  EXPECT_EQ(contents(dir / "COPY.VLD"), std::string("\0\1binary\xff", 10));
  // The source's 0444 is not carried over: the copy gets the mode of a new file.
  EXPECT_EQ(modeOf(dir / "COPY.VLD"), 0644u);
  EXPECT_EQ(names(), (std::vector<std::string>{"COPY.VLD", "SRC.VLD"}));
}

TEST_F(FileServiceTest, AFailedCopyLeavesTheTargetAsItWas) {
  put(dir / "SRC.VLD", "source", 0644);
  put(dir / "DST.VLD", "earlier copy", 0644);
  EXPECT_FALSE(copyFile(dir / "MISSING.VLD", dir / "DST.VLD"));
  {
    ScopedFileServiceCalls injected({failingWrite, ::fsync, ::rename});
    EXPECT_FALSE(copyFile(dir / "SRC.VLD", dir / "DST.VLD"));
  }
  {
    ScopedFileServiceCalls injected({::write, ::fsync, failingRename});
    EXPECT_FALSE(copyFile(dir / "SRC.VLD", dir / "DST.VLD"));
  }
  EXPECT_EQ(contents(dir / "DST.VLD"), "earlier copy");
  EXPECT_EQ(names(), (std::vector<std::string>{"DST.VLD", "SRC.VLD"}));
}

TEST_F(FileServiceTest, ReadingTakesOnlyRegularFilesAndStopsAtTheLimit) {
  put(dir / "A.TXT", "0123456789", 0644);
  EXPECT_EQ(readFile(dir / "A.TXT"), "0123456789");
  // Reaching the limit is no failure: the first 4 bytes are returned.
  EXPECT_EQ(readFile(dir / "A.TXT", 4), "0123");
  EXPECT_EQ(readFile(dir / "NONE.TXT"), std::nullopt);
  EXPECT_EQ(readFile(dir), std::nullopt);
  // A named pipe with no writer would block a plain open for ever.
  ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0600), 0);
  EXPECT_EQ(readFile(dir / "PIPE"), std::nullopt);
}

}  // namespace
}  // namespace veldo
