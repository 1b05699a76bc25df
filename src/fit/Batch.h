#pragma once
// The result line that the batch run writes after fitting a submitted data set.

#include <string>

#include "data/DataSet.h"

namespace veldo {

// " NAME    :  S: 1.234E-04 T:   123.45 B:   0.123 A:0.700000": nParams values (at most
// 4); the line ends with the label that follows the last value written.
std::string batchResultLine(const DataSet& ds);

}  // namespace veldo
