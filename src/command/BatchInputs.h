#pragma once
// What BATCH reads before it fits on a pool of threads: every data set of a file, read
// quietly (on a console of its own, so that nothing shows before its turn), with the bytes
// of its records; and the files later in the chain, read the same way while the earlier
// ones are fitted. A file read ahead may still change before its turn (the stores of the
// files before it, when two names lead to one host file; another program), so what was
// read ahead is only used when the same bytes are read again in the file's turn.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "command/RunState.h"
#include "console/DirectFile.h"

namespace veldo {

// One data set of a file as BATCH fetches it.
struct BatchInput {
  int slot = 0;  // 0-based, in the directory
  FixedText<8> name;
  std::array<Record, 4> records{};  // parts 1 to 4 as they stand in the file
  DataSet ds;
  RunFlags flags;
};

// Every data set of the open file f, fetched onto copies of flags (each onto a fresh data
// set). Nothing when the plain batch could not be followed this way: a data set that
// cannot be read or that the reading remarks on, or a name that stands twice in the
// directory (the plain batch reads the first again after storing it).
std::optional<std::vector<BatchInput>> readBatchInputs(DataSetFile& f, const RunFlags& flags,
                                                       FileNamePrompt& prompt);

// A later file of the chain, read ahead.
struct AheadFile {
  std::string name;  // completed, as the chain names it
  std::string key;   // its host file (hostKey)
  FixedText<16> chainName;
  std::vector<BatchInput> inputs;
};

// Reads up to maxFiles files of the chain that begins with the link chainName, quietly and
// to read only. Stops before a link that is refused, that leads to a file in seen or read
// already, or to a file that does not open without a remark, is empty, or whose data sets
// cannot be read as readBatchInputs reads them: the batch meets those in its turn.
std::vector<AheadFile> readChainAhead(RunState& rs, const FixedText<16>& chainName,
                                      std::vector<std::string> seen, int maxFiles);

}  // namespace veldo
