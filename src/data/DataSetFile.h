#pragma once
// The open data set file and its directory.

#include <array>
#include <cstdint>

#include "console/DirectFile.h"
#include "text/FixedText.h"

namespace veldo {

constexpr int kMaxDataSets = 20;

struct DataSetFile {
  bool fileOpen = false;
  FixedText<16> fileName;
  FixedText<16> chainName;
  std::int16_t dirCount = 0;
  std::array<FixedText<8>, kMaxDataSets> dirName{};
  std::array<bool, kMaxDataSets> dirSubmitted{};
  char defaultDrive = ' ';  // default drive letter, blank when none

  DirectFile unit;  // the host file the data set file is attached to
  // Opened to read only because another program has it open for writing: stores refused.
  bool sharedReadOnly = false;
};

}  // namespace veldo
