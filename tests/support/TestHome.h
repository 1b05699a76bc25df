#pragma once
// The temporary home directory the test main gives each test process.

#include <filesystem>

namespace veldo::test {

// This process's temporary home (HOME points here while the tests run).
const std::filesystem::path& testHome();

}  // namespace veldo::test
