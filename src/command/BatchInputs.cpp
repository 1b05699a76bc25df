// Reading for the batch on a pool of threads; see BatchInputs.h.

#include "command/BatchInputs.h"

#include <algorithm>
#include <memory>
#include <set>

#include "command/BatchChain.h"
#include "console/MemoryBackend.h"
#include "data/DataSetFileIO.h"
#include "data/DataSetRecords.h"

namespace veldo {

namespace {

// A console that shows nothing, whose transcript tells whether anything would have shown.
struct QuietConsole {
  Console console{std::make_unique<MemoryBackend>()};
  bool silent() { return static_cast<MemoryBackend&>(console.backend()).transcript.empty(); }
};

bool readRecords(const DirectFile& unit, int slot, std::array<Record, 4>& records) {
  const int k = slot + 1;
  return unit.readRecord(part1Record(k), records[0]) &&
         unit.readRecord(part2Record(k), records[1]) &&
         unit.readRecord(part3Record(k), records[2]) && unit.readRecord(part4Record(k), records[3]);
}

}  // namespace

std::optional<std::vector<BatchInput>> readBatchInputs(DataSetFile& f, const RunFlags& flags,
                                                       FileNamePrompt& prompt) {
  const int count = std::min<int>(f.dirCount, kMaxDataSets);
  std::set<std::string> names;
  for (int i = 0; i < count; ++i)
    if (!names.insert(f.dirName[static_cast<std::size_t>(i)].str()).second) return std::nullopt;
  QuietConsole quiet;
  std::vector<BatchInput> inputs(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    BatchInput& in = inputs[static_cast<std::size_t>(i)];
    in.slot = i;
    in.name = f.dirName[static_cast<std::size_t>(i)];
    in.flags = flags;
    FileContext ctx{in.ds, in.flags, f, quiet.console, prompt};
    FixedText<8> name = in.name;
    if (!FILEIO(ctx, name, FixedText<10>("GET")) || !quiet.silent() ||
        !readRecords(f.unit, i, in.records))
      return std::nullopt;
  }
  return inputs;
}

std::vector<AheadFile> readChainAhead(RunState& rs, const FixedText<16>& chainName,
                                      std::vector<std::string> seen, int maxFiles) {
  std::vector<AheadFile> files;
  FixedText<16> link = chainName;
  while (static_cast<int>(files.size()) < maxFiles && !link.blank()) {
    QuietConsole quiet;
    char drive = rs.file.defaultDrive;
    AheadFile a;
    a.name = completedChainName(quiet.console, drive, link);
    if (a.name.empty() || !quiet.silent()) break;
    a.key = hostKey(rs.console.files(), a.name);
    if (a.key.empty() || std::find(seen.begin(), seen.end(), a.key) != seen.end()) break;
    seen.push_back(a.key);

    // A file of its own, opened as the batch opens it but only to read: never created,
    // never repaired, not held against the batch's own open in its turn.
    DataSetFile file;
    file.defaultDrive = rs.file.defaultDrive;
    DataSet ds;
    RunFlags flags = rs.flags;
    FileContext ctx{ds, flags, file, quiet.console, rs.filePrompt};
    ctx.mayCreate = false;
    ctx.openToRead = true;
    ctx.files = &rs.console.files();
    FixedText<16> name(a.name);
    OPNRFL(ctx, name, false);
    // An empty file ends the batch, and with it the chain.
    if (!file.fileOpen || !quiet.silent() || file.fileName.trimmed() != a.name ||
        file.dirCount <= 0)
      break;
    std::optional<std::vector<BatchInput>> inputs = readBatchInputs(file, rs.flags, rs.filePrompt);
    file.unit.close();
    if (!inputs) break;
    a.inputs = std::move(*inputs);
    a.chainName = file.chainName;
    link = file.chainName;
    files.push_back(std::move(a));
  }
  return files;
}

}  // namespace veldo
