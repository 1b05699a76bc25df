#pragma once
// Data sets in text files: the program's own format, which carries every stored field so
// that a data set written and read back is the same (the same bytes when saved again), and
// plain tables of columns (time, drawdown, optionally a flow rate) with a short header of
// test values, as loggers and spreadsheets export them. The format is described in
// docs/data-files.md.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataSet.h"
#include "data/RunFlags.h"

namespace veldo {

struct TextReadResult {
  bool ok = false;
  int line = 0;             // the line that is wrong (1-based), when not ok
  std::string error;        // what is wrong with it, in upper case
  bool plainTable = false;  // not the program's own format
  bool hasName = false;     // the file named the data set
  // What READ tells about a plain table, one line each: rows kept, columns ignored, values
  // it assumed ("MODEL NOT GIVEN: TH35"), where the starting values came from.
  std::vector<std::string> notes;
};

// Writes ds (and the flags stored with it) in the program's own format.
void writeDataSetText(const DataSet& ds, const RunFlags& flags, std::ostream& out);

// Reads a data set. A file in the program's own format gives back every field; a plain
// table (see data/PlainTable.h) starts from a new data set, never from the one in memory
// (base is not used for it). out and flags are only set when the whole file was read
// without fault.
TextReadResult readDataSetText(std::istream& in, const DataSet& base, DataSet& out,
                               RunFlags& flags);

// The `key: value` lines of a plain table's header, read with the keys and checks of the
// program's own format.
class TextHeader {
 public:
  TextHeader(DataSet& ds, RunFlags& flags);
  ~TextHeader();
  TextHeader(const TextHeader&) = delete;
  TextHeader& operator=(const TextHeader&) = delete;

  // Whether key (lower case) is a key of the format.
  static bool knows(std::string_view key);
  // Applies one line to the data set; the fault (upper case) when its value is wrong.
  std::optional<std::string> apply(const std::string& key, std::string_view value);
  // schedule: lines read so far.
  int scheduleRows() const;
  // Whether a line of key was applied.
  bool given(std::string_view key) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace veldo
