// The result line of a batch inversion.

#include <cstdio>
#include <string>

#include "fit/Batch.h"

namespace veldo {

namespace {

// A value in a printf form of fixed width; one that does not fit shows as asterisks.
std::string field(const char* form, float value, int width) {
  char buf[64];
  std::snprintf(buf, sizeof buf, form, static_cast<double>(value));
  std::string s = buf;
  if (static_cast<int>(s.size()) > width) s.assign(width, '*');
  return s;
}

}  // namespace

std::string batchResultLine(const DataSet& ds) {
  const auto& p = ds.model.param;
  const int n = ds.model.nParams;
  std::string line = " " + ds.dataSetName.str() + ":  S:";
  if (n >= 1) line += field("%11.3E", p[0], 11) + " T: ";
  if (n >= 2) line += field("%9.2f", p[1], 9) + " B:";
  if (n >= 3) line += field("%8.3f", p[2], 8) + " A:";
  if (n >= 4) line += field("%8.6f", p[3], 8);
  return line;
}

}  // namespace veldo
