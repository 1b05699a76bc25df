#pragma once
// Plain tables as loggers and spreadsheets export them, read so that they cannot mislead:
// a new data set each time (never the one in memory), columns taken by their titles only,
// the separator and decimal comma of the file, clock times, long series thinned in log
// time, and every value the file did not give named in the notes. No console: READ prints
// the notes; other programs read text files the same way.
//
// The layout (docs/data-files.md): leading lines that are not keys of the program's text
// format (a logger's metadata) are skipped; `key: value` lines give test values; the line
// just before the first row of numbers may carry the column titles; then one row per
// observation. Keys of their own: `start:` (the clock time elapsed times count from) and
// `thin: no` (refuse a series longer than a data set instead of thinning it).

#include <string>
#include <vector>

#include "data/DataSet.h"
#include "data/DataSetText.h"
#include "data/RunFlags.h"

namespace veldo {

// Reads a plain table from its lines (without line ends and byte-order mark). out and flags
// are only set when the whole table was read without fault; the results are not current.
TextReadResult readPlainTable(const std::vector<std::string>& lines, DataSet& out, RunFlags& flags);

// The data set a plain table starts from: the built-in defaults of a new data set (test
// FCON, model TH35, the first unit of every quantity), blank name and description.
DataSet newPlainDataSet();

}  // namespace veldo
