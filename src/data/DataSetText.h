#pragma once
// Data sets in text files: the program's own format, which carries every stored field so
// that a data set written and read back is the same (the same bytes when saved again), and
// plain tables of columns (time, drawdown, optionally a flow rate) with a short header of
// test values, as loggers and spreadsheets export them. The format is described in
// docs/data-files.md.

#include <iosfwd>
#include <string>

#include "data/DataSet.h"
#include "data/RunFlags.h"

namespace veldo {

struct TextReadResult {
  bool ok = false;
  int line = 0;        // the line that is wrong (1-based), when not ok
  std::string error;   // what is wrong with it, in upper case
  bool plainTable = false;  // not the program's own format
  bool hasName = false;     // the file named the data set
};

// Writes ds (and the flags stored with it) in the program's own format.
void writeDataSetText(const DataSet& ds, const RunFlags& flags, std::ostream& out);

// Reads a data set. A file in the program's own format gives back every field; a plain
// table starts from base (its units, model and plot settings) with the description blank.
// out and flags are only set when the whole file was read without fault.
TextReadResult readDataSetText(std::istream& in, const DataSet& base, DataSet& out,
                               RunFlags& flags);

}  // namespace veldo
