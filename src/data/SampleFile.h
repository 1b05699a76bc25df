#pragma once
// The sample data set file that start-up opens: where the installed copy is, and the
// user's own copy of it, which SAVE and REPLACE may change.

#include <filesystem>
#include <string_view>

namespace veldo {

class FileSystem;

constexpr std::string_view kSampleFileName = "KELDAR.VLD";

// The installed sample: $VELDO_SHARE_DIR/KELDAR.VLD when that is set, else share/veldo
// beside the program's directory (the build tree and the installed layout both), else the
// share directory the program was built for. Empty when none exists.
std::filesystem::path installedSampleFile(const FileSystem& fs);
// Any file installed with the program (the help file VELDO.HLP), looked for in the same
// places as the sample; empty when none exists.
std::filesystem::path installedShareFile(const FileSystem& fs, std::string_view name);

// The user's copy in the data directory (XDG_DATA_HOME/veldo/KELDAR.VLD), copied from the
// installed sample on first use. Empty when there is neither.
std::filesystem::path userSampleFile(const FileSystem& fs);

}  // namespace veldo
