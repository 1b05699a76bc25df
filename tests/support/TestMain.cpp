// The main of every test program: before any test runs, HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME point into a fresh temporary directory of this process, removed at the end.
// ctest runs each test in a process of its own, so no test sees another's defaults file or
// data set copy, and none can write into the real home of whoever runs the suite (tests that
// build their own environment map keep doing so; this is the floor under them).

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestHome.h"

namespace veldo::test {

const std::filesystem::path& testHome() {
  static const std::filesystem::path home = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "veldo-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("veldo tests: no temporary home");
      std::exit(1);
    }
    return std::filesystem::path(pattern);
  }();
  return home;
}

namespace {

class TemporaryHome : public ::testing::Environment {
 public:
  TemporaryHome() {
    const auto& home = testHome();
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(testHome(), ec);
  }
};

}  // namespace
}  // namespace veldo::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (ctest's discovery) needs no home and must leave no directory behind.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  ::testing::AddGlobalTestEnvironment(new veldo::test::TemporaryHome);
  return RUN_ALL_TESTS();
}
