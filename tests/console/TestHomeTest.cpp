// The test main keeps every test out of the real home.

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/FileSystem.h"
#include "support/TestHome.h"

namespace veldo::test {
namespace {

TEST(TestHome, DefaultsAndDataDirectoriesLieInTheTemporaryHome) {
  const std::string home = std::getenv("HOME");
  EXPECT_EQ(home, testHome().string());
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    EXPECT_NE(home, std::string(pw->pw_dir));
  }
  // What the program itself would use, read through the same environment.
  FileSystem files;
  const auto under = [&](const std::filesystem::path& p) {
    return p.string().rfind(testHome().string() + "/", 0) == 0;
  };
  EXPECT_TRUE(under(files.configDirectory())) << files.configDirectory();
  EXPECT_TRUE(under(files.dataDirectory())) << files.dataDirectory();
}

}  // namespace
}  // namespace veldo::test
