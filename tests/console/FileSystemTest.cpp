// Drives, names, directories and the user's directories on the host.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "console/FileSystem.h"

namespace veldo {
namespace {

namespace fs = std::filesystem;

// Checks FileSystem against a small tree on the host, with its settings passed in as a map, so
// that each test chooses drive letters, home directory, PATH and shell. The fixture maps A: to one
// directory and makes another the working directory, which serves as the current drive. That
// working directory is shared by the whole process and changeDirectory can move it, so it is saved
// and restored around each test. Tests without the fixture cover wildcards, user directories,
// printing, running programs and the memory figure.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs side by side apart; a tree left by an earlier run
    // under the same name is removed first.
    root = fs::temp_directory_path() /
           ("veldo-fs-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "a" / "Data");
    fs::create_directories(root / "work");
    touch(root / "a" / "Keldar.vld");
    touch(root / "a" / "OTHER.VLD");
    touch(root / "a" / "notes.txt");
    // 21 characters before the dot, too long for an 8.3 name; the directory search is expected to
    // pass it over.
    touch(root / "a" / "averyveryverylongname.vld");
    touch(root / "a" / "Data" / "x.wnd");
    saved = fs::current_path();
    fs::current_path(root / "work");
  }
  void TearDown() override {
    // Leaves the tree before it is deleted, so the process is not left in a directory that no
    // longer exists.
    fs::current_path(saved);
    fs::remove_all(root);
  }
  static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
  FileSystem make(std::map<std::string, std::string> extra = {}) {
    // emplace does not overwrite, so a test that passes its own VELDO_DRIVE_A keeps it.
    extra.emplace("VELDO_DRIVE_A", (root / "a").string());
    return FileSystem(FileSystem::mapEnvironment(extra));
  }

  fs::path root, saved;
};

TEST_F(FileSystemTest, DriveLettersMapToDirectoriesAndNamesAreFoundInAnyCase) {
  FileSystem f = make();
  auto r = f.resolve("A:KELDAR.VLD");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.path, root / "a" / "Keldar.vld");
  // Trailing blanks are dropped, and the directory as well as the file is matched without regard
  // to case.
  r = f.resolve("a:\\DATA\\X.WND    ");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.path, root / "a" / "Data" / "x.wnd");
  // A new file keeps the program's spelling.
  r = f.resolve("A:NEW.VLD");
  EXPECT_EQ(r.path, root / "a" / "NEW.VLD");
  // No letter: the working directory.
  r = f.resolve("KELDAR.VLD");
  EXPECT_EQ(r.code, 0);
  // Both sides are made canonical because the temporary directory may be reached through a
  // symbolic link. The weak form is needed since this file does not exist.
  EXPECT_EQ(fs::weakly_canonical(r.path), fs::weakly_canonical(root / "work" / "KELDAR.VLD"));
  // An unmapped letter is an invalid drive.
  EXPECT_EQ(f.resolve("B:KELDAR.VLD").code, fserr::invalidDrive);
  EXPECT_EQ(f.changeDirectory("Q:\\"), fserr::invalidDrive);
  EXPECT_EQ(f.driveInfo('Q').code, fserr::invalidDrive);
  std::string dir;
  EXPECT_EQ(f.currentDirectory('Q', dir), fserr::invalidDrive);
}

// A name on a mapped drive cannot climb out of it: ".." stops at the drive's root, as on a
// DOS drive, from the root, from the drive's current directory and through any separator.
TEST_F(FileSystemTest, DotDotStopsAtTheRootOfAMappedDrive) {
  FileSystem f = make();
  struct Case {
    const char* name;
    fs::path expected;  // below root / "a"
  } cases[] = {
      {"A:\\..\\X.VLD", "X.VLD"},
      {"A:..\\X.VLD", "X.VLD"},
      {"A:/../../X.VLD", "X.VLD"},
      {"A:..\\..\\..\\..\\etc\\X.TXT", fs::path("etc") / "X.TXT"},
      {"A:DATA\\..\\..\\X.PRN", "X.PRN"},
      {"A:DATA\\..\\KELDAR.VLD", "Keldar.vld"},
      {"A:.\\DATA\\.\\X.WND", fs::path("Data") / "x.wnd"},
  };
  // In "A:DATA\..\..\X.PRN", DATA goes down one level, the first ".." returns to the root and the
  // second has no effect, so the result is X.PRN in the root. The code is 0 each time: stopping at
  // the root is not an error.
  for (const Case& c : cases) {
    const ResolvedPath r = f.resolve(c.name);
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_EQ(r.path, root / "a" / c.expected) << c.name;
  }
  // From the drive's current directory too.
  ASSERT_EQ(f.changeDirectory("A:\\DATA"), 0);
  EXPECT_EQ(f.resolve("A:..\\..\\X.VLD").path, root / "a" / "X.VLD");
  EXPECT_EQ(f.resolve("A:..\\X.VLD").path, root / "a" / "X.VLD");
  EXPECT_EQ(f.resolve("A:X.WND").path, root / "a" / "Data" / "x.wnd");
  // A directory search on the drive stays inside it as well.
  std::string name;
  EXPECT_EQ(f.findFirst("A:\\..\\*.VLD", name), 0);
  // Found names are padded with blanks, so only the 10 characters of Keldar.vld itself are
  // compared.
  EXPECT_EQ(name.substr(0, 10), "Keldar.vld");
}

// Names made of "..", ".", both separators and letters, from the root and from the drive's
// current directory: every one resolves inside the drive.
TEST_F(FileSystemTest, NoNameClimbsOutOfAMappedDrive) {
  FileSystem f = make();
  ASSERT_EQ(f.changeDirectory("A:\\DATA"), 0);
  const fs::path drive = root / "a";
  // Three of the seven entries are "..", so climbing is tried often.
  const char* parts[] = {"..", ".", "X", "DATA", "..", "...", ".."};
  // The fixed seed gives the same names on every run, so a failure can be repeated.
  std::mt19937 rng(7104);
  for (int round = 0; round < 3000; ++round) {
    std::string name = "A:";
    // About half the names start at the drive's root, the others from DATA.
    if (rng() % 2) name += rng() % 2 ? "\\" : "/";
    const int n = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < n; ++i) {
      if (i) name += rng() % 2 ? "\\" : "/";
      name += parts[rng() % (sizeof parts / sizeof parts[0])];
    }
    const ResolvedPath r = f.resolve(name);
    ASSERT_EQ(r.code, 0) << name;
    // Works on the text of the path alone, so nothing has to exist. The result is empty if the two
    // paths cannot be related and begins with ".." if the path lies outside the drive.
    const fs::path rel = r.path.lexically_normal().lexically_relative(drive);
    ASSERT_FALSE(rel.empty()) << name << " -> " << r.path;
    ASSERT_NE(*rel.begin(), "..") << name << " -> " << r.path;
  }
}

TEST_F(FileSystemTest, ARelativeDriveSettingKeepsItsPlace) {
  // "../a" is meant from root/work, the working directory at this moment. It must be fixed before
  // the next line moves away, or A: would then point somewhere else.
  FileSystem f(FileSystem::mapEnvironment({{"VELDO_DRIVE_A", "../a"}}));
  ASSERT_EQ(f.changeDirectory("C:\\"), 0);  // the working directory moves away
  const auto r = f.resolve("A:KELDAR.VLD");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(fs::weakly_canonical(r.path), fs::weakly_canonical(root / "a" / "Keldar.vld"));
}

TEST_F(FileSystemTest, ChangeDirectoryOnAMappedDrive) {
  FileSystem f = make();
  std::string dir = "?";
  EXPECT_EQ(f.currentDirectory('A', dir), 0);
  EXPECT_EQ(dir, "");
  // A NUL after the name is accepted as its end. The name read back is the host's spelling,
  // "Data", not the "data" that was typed.
  EXPECT_EQ(f.changeDirectory(std::string("A:\\data") + '\0'), 0);
  EXPECT_EQ(f.currentDirectory('A', dir), 0);
  EXPECT_EQ(dir, "Data");
  EXPECT_EQ(f.resolve("A:X.WND").path, root / "a" / "Data" / "x.wnd");
  EXPECT_EQ(f.changeDirectory("A:\\NOWHERE"), fserr::pathNotFound);
  // Unlike resolve, which stops at the root, changing directory above it is an error. DATA stays
  // current, which is why the single ".." that follows still succeeds.
  EXPECT_EQ(f.changeDirectory("A:..\\.."), fserr::pathNotFound);  // above the drive's root
  EXPECT_EQ(f.changeDirectory("A:.."), 0);
  EXPECT_EQ(f.currentDirectory('A', dir), 0);
  EXPECT_EQ(dir, "");
}

TEST_F(FileSystemTest, TheCurrentDriveIsTheWorkingDirectory) {
  FileSystem f = make();
  EXPECT_EQ(f.currentDrive(), 'C');
  std::string dir;
  // A blank drive letter means the current drive.
  EXPECT_EQ(f.currentDirectory(' ', dir), 0);
  // The answer has no leading separator, so the first slash is cut: /tmp/x is reported as tmp\x.
  std::string expected = fs::weakly_canonical(root / "work").generic_string().substr(1);
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(dir, expected);
  fs::create_directories(root / "work" / "Sub");
  EXPECT_EQ(f.changeDirectory("sub"), 0);
  EXPECT_EQ(fs::current_path(), fs::weakly_canonical(root / "work" / "Sub"));
  EXPECT_EQ(f.changeDirectory("C:.."), 0);
  EXPECT_EQ(fs::current_path(), fs::weakly_canonical(root / "work"));
  EXPECT_EQ(f.driveInfo('C').code, 0);
  EXPECT_GT(f.driveInfo('C').freeBytes(), 0u);
  // The setting names the letter for the working directory, in either case. With D in use, C is no
  // longer mapped.
  FileSystem g = make({{"VELDO_CURRENT_DRIVE", "d"}});
  EXPECT_EQ(g.currentDrive(), 'D');
  EXPECT_EQ(g.resolve("C:X").code, fserr::invalidDrive);
}

TEST_F(FileSystemTest, FindFirstAndNextListMatchingFiles) {
  FileSystem f = make();
  std::string name;
  // The pattern ends at the first blank, so GARBAGE plays no part in the match.
  ASSERT_EQ(f.findFirst("A:*.vld GARBAGE", name), 0);
  EXPECT_EQ(name, "Keldar.vld   ");
  // Room for the 12 characters of a full 8.3 name and one blank more.
  EXPECT_EQ(name.size(), 13u);
  ASSERT_EQ(f.findNext(name), 0);
  EXPECT_EQ(name, "OTHER.VLD    ");
  EXPECT_EQ(f.findNext(name), fserr::noMoreFiles);  // the long name is passed over
  EXPECT_EQ(f.findFirst("A:\\DATA\\*.*", name), 0);
  EXPECT_EQ(name, "x.wnd        ");
  EXPECT_EQ(f.findFirst("A:K?LDAR.*", name), 0);
  // A directory with no match gives fileNotFound, while a directory that does not exist gives
  // pathNotFound.
  EXPECT_EQ(f.findFirst("A:*.PLT", name), fserr::fileNotFound);
  EXPECT_EQ(f.findFirst("A:\\MISSING\\*.*", name), fserr::pathNotFound);
  EXPECT_EQ(f.findFirst("B:*.*", name), fserr::invalidDrive);
}

TEST(Wildcards, DosPatterns) {
  EXPECT_TRUE(wildcardMatch("*.VLD", "keldar.vld"));
  EXPECT_TRUE(wildcardMatch("A*", "ABC.VLD"));
  // By DOS custom "*.*" also matches a name without a dot.
  EXPECT_TRUE(wildcardMatch("*.*", "README"));
  EXPECT_TRUE(wildcardMatch("?B?.X", "abc.x"));
  // Each "?" takes exactly one character, so the three-place pattern cannot cover the four of
  // "abcd".
  EXPECT_FALSE(wildcardMatch("?B?.X", "abcd.x"));
  EXPECT_FALSE(wildcardMatch("*.VLD", "keldar.vld.bak"));
}

TEST(UserDirectories, FollowXdgWithHomeFallbacks) {
  FileSystem xdg(FileSystem::mapEnvironment(
      {{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/dat"}, {"HOME", "/home/u"}}));
  EXPECT_EQ(xdg.configDirectory(), fs::path("/cfg/veldo"));
  EXPECT_EQ(xdg.defaultsFilePath(), fs::path("/cfg/veldo/QUENWOLD.DFL"));
  EXPECT_EQ(xdg.dataDirectory(), fs::path("/dat/veldo"));
  FileSystem home(FileSystem::mapEnvironment({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "rel"}}));
  EXPECT_EQ(home.configDirectory(), fs::path("/home/u/.config/veldo"));  // relative is ignored
  EXPECT_EQ(home.dataDirectory(), fs::path("/home/u/.local/share/veldo"));
}

TEST(Printer, NamesAndSpooler) {
  // Case, a closing colon and blank padding make no difference to a printer name.
  for (const char* n : {"PRN", "prn", "LPT1", "lpt3:", "PRN             "})
    EXPECT_TRUE(FileSystem::isPrinterName(n)) << n;
  for (const char* n : {"LPT4", "REPORT.LST", "PRNX", ""})
    EXPECT_FALSE(FileSystem::isPrinterName(n)) << n;
  // With no spooler to be found on PATH, the command is empty and opening the printer gives a null
  // pointer.
  FileSystem none(FileSystem::mapEnvironment({{"PATH", "/nonexistent"}}));
  EXPECT_TRUE(none.printerCommand().empty());
  EXPECT_EQ(none.openPrinter(), nullptr);
}

TEST(Printer, JobsGoToTheSpoolerWithoutAShell) {
  const fs::path dir = fs::temp_directory_path() / ("veldo-lp-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "printed";
  {
    std::ofstream lp(dir / "lp");
    // A small script takes the place of the spooler and copies its standard input to a file the
    // test can read.
    lp << "#!/bin/sh\ncat > '" << out.string() << "'\n";
  }
  // The script must be executable to be found and run. The block above has closed it by now; a
  // file still open for writing can be refused by the system when it is started.
  fs::permissions(dir / "lp", fs::perms::owner_all);
  FileSystem f(FileSystem::mapEnvironment({{"PATH", dir.string()}}));
  ASSERT_EQ(f.printerCommand(), std::vector<std::string>{(dir / "lp").string()});
  auto job = f.openPrinter();
  ASSERT_NE(job, nullptr);
  // The semicolon would end a command if a shell read this text; it has to arrive as plain data.
  EXPECT_TRUE(job->write("PAGE 1\n; rm -rf /\n"));
  // The output is written by another process, so it is read only after the job is closed.
  EXPECT_TRUE(job->close());
  std::ifstream in(out);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "PAGE 1\n; rm -rf /\n");
  fs::remove_all(dir);
}

TEST(Shell, InterpreterChoice) {
  using V = std::vector<std::string>;
  // A DOS interpreter named in COMSPEC is not taken on this system.
  EXPECT_EQ(FileSystem(FileSystem::mapEnvironment(
                           {{"COMSPEC", "C:\\COMMAND.COM"}, {"SHELL", "/bin/bash"}}))
                .shellCommand("DIR"),
            (V{"/bin/bash", "-c", "DIR"}));
  // The trailing blank is trimmed before the command is handed over.
  EXPECT_EQ(FileSystem(FileSystem::mapEnvironment({{"SHELL", "/bin/bash"}})).shellCommand("ls -l "),
            (V{"/bin/bash", "-c", "ls -l"}));
  // With no command the shell is started by itself, without -c, and /bin/sh is used when SHELL is
  // not set.
  EXPECT_EQ(FileSystem(FileSystem::mapEnvironment({})).shellCommand(""), (V{"/bin/sh"}));
  EXPECT_EQ(FileSystem::runProgram({"/bin/sh", "-c", "exit 3"}), 3);
  // -1 means that the program could not be started, which keeps it apart from any exit status.
  EXPECT_EQ(FileSystem::runProgram({"/no/such/program"}), -1);
  // A program that ends with 127 was started all the same.
  EXPECT_EQ(FileSystem::runProgram({"/bin/sh", "-c", "exit 127"}), 127);
}

TEST(Shell, OutputCollectedWithoutATerminal) {
  std::string out;
  // The cat ends only when its input does, so it would hang here if it were left waiting for a
  // terminal.
  EXPECT_EQ(FileSystem::runProgramCollecting(
                {"/bin/sh", "-c", "echo one; echo two >&2; cat; exit 4"}, out),
            4);
  EXPECT_EQ(out, "one\ntwo\n");  // standard error too; the input is empty
  // Reading on past the limit matters: a child with 100000 bytes to write would block on a full
  // pipe if the reader stopped at 10. The status 0 is that of head, the last in the pipeline.
  EXPECT_EQ(FileSystem::runProgramCollecting({"/bin/sh", "-c", "yes | head -c 100000"}, out, 10),
            0);
  EXPECT_EQ(out, "y\ny\ny\ny\ny\n");  // the first 10 bytes, the rest read and dropped
  EXPECT_EQ(FileSystem::runProgramCollecting({"/no/such/program"}, out), -1);
}

TEST(Memory, BytesFreeFitsSevenColumns) {
  FileSystem f(FileSystem::mapEnvironment({}));
  const long paragraphs = f.largestFreeBlock();
  EXPECT_GT(paragraphs, 0);
  // A paragraph is 16 bytes, so the largest count allowed is 624999, which makes 9999984 bytes and
  // still fits seven digits.
  EXPECT_LE(paragraphs * 16, 9999999);
}

}  // namespace
}  // namespace veldo
