// Chain links of BATCH; see BatchChain.h.

#include "command/BatchChain.h"

#include <cctype>
#include <filesystem>

#include "data/DataSetFileIO.h"

namespace veldo {

// Turns a chain link into an upper-case, completed file name, a host path for comparing files, and
// a printable form; an empty string from the first two means refused or unresolved.
std::string completedChainName(Console& console, char& defaultDrive, FixedText<16> name) {
  for (char& c : name.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!FLEXT(console, defaultDrive, name.trimmed(), "VLD", name)) return {};
  return name.trimmed();
}

std::string hostKey(const FileSystem& files, const std::string& programName) {
  const ResolvedPath rp = files.resolve(programName);
  if (rp.code != fserr::ok) return {};
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(rp.path, ec);
  // If canonicalising fails, the resolved path still serves as key, though links in it may then
  // remain.
  return (ec ? rp.path : canonical).string();
}

std::string shownChainName(const FixedText<16>& name) {
  std::string s = name.str();
  // Bytes above 126 become blanks too, and blanks left at the end are then cut.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace veldo
