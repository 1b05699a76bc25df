#pragma once
// Following the chain of data set files that BATCH works through: the name a file's link
// stands for, and the host file behind a name, so that a chain leading back to a file
// already done is seen whatever spelling leads there.

#include <string>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "text/FixedText.h"

namespace veldo {

// The completed name of a chain link, as OPNRFL would open it; empty when the name is
// refused (the refusal is written on console). defaultDrive as FLEXT takes it.
std::string completedChainName(Console& console, char& defaultDrive, FixedText<16> name);

// The host file a program name stands for, so that two spellings of one file (a drive or
// none, a link) are known as the same file; empty when the name resolves to none.
std::string hostKey(const FileSystem& files, const std::string& programName);

// A chain name as the user can read it: control characters shown as blanks.
std::string shownChainName(const FixedText<16>& name);

}  // namespace veldo
