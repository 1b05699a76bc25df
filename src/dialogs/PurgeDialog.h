#pragma once
// The questions of PURGE: which data set of the open file, and whether the user is sure.
// The removal itself is the storage's (purgeDataSet).

namespace veldo {

struct FileContext;

// Shows the directory, asks for a data set number and removes that data set; the last
// data set moves into its slot.
void PURGV(FileContext& ctx);

}  // namespace veldo
