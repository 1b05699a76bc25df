/*
 * Turns a text file of keyed lines and a time-drawdown table into a freshly reset data set.
 * readPublished takes the header key by key, looks unit names up in the program's own unit tables
 * and derives the parameter count from the model code. After the data: line every line counts as a
 * table row, so the keys must come before it.
 */
#pragma once
// Reading the published pumping tests of data/tests (name, test code, model, units, rate,
// geometry and the time-drawdown table) into a data set.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "data/DataSet.h"
#include "data/Units.h"

namespace veldo::test {

// The number of parameters of a model code.
inline int publishedParamCount(std::string_view model) {
  if (model == "TH35") return 2;
  if (model == "HT60") return 3;
  return 4;
}

inline std::string lower(std::string s) {
  // tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Words are read up to the next blank, so a hyphen in the file stands for a blank inside a unit
// name. The table entry loses its trailing blanks, and case is ignored.
inline int unitCode(UnitTable table, std::string name) {
  for (char& c : name)
    if (c == '-') c = ' ';
  for (int code = 1; code <= 4; ++code) {
    std::string entry(unitName(table, code));
    while (!entry.empty() && entry.back() == ' ') entry.pop_back();
    if (lower(entry) == lower(name)) return code;
  }
  // Marks the running test as failed, but returns a code so that reading can go on.
  ADD_FAILURE() << "unknown unit " << name;
  return 1;
}

// Reads one published test file into the data set.
inline bool readPublished(const std::string& path, DataSet& ds) {
  std::ifstream in(path);
  if (!in) return false;
  // Reset only once the file is open: a missing file leaves the caller's data set as it was.
  ds = DataSet{};
  std::string line;
  bool data = false;
  int n = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream is(line);
    if (data) {
      float t, s;
      // Rows without two numbers are skipped, and so are rows beyond kMaxPoints.
      if (is >> t >> s && n < kMaxPoints) {
        ds.obsTime[n] = t;
        ds.obsDrawdown[n] = s;
        ++n;
      }
      continue;
    }
    std::string key;
    is >> key;
    if (key == "data:") {
      data = true;
    } else if (key == "name:") {
      std::string v;
      is >> v;
      ds.dataSetName.assign(v);
    } else if (key == "test:") {
      std::string v;
      is >> v;
      ds.testCode.assign(v);
    } else if (key == "model:") {
      std::string v;
      is >> v;
      ds.model.modelCode.assign(v);
      ds.model.nParams = static_cast<std::int16_t>(publishedParamCount(v));
    } else if (key == "units:") {
      // Entry k of both arrays belongs to word k of the units: line, so the two must keep the same
      // order.
      const UnitTable tables[] = {UnitTable::Time,   UnitTable::Length, UnitTable::Volume,
                                  UnitTable::Time,   UnitTable::Length, UnitTable::Length,
                                  UnitTable::Volume, UnitTable::Length, UnitTable::Time};
      std::int16_t* codes[] = {&ds.unitTime,        &ds.unitDrawdown,    &ds.unitFlowVolume,
                               &ds.unitFlowTime,    &ds.unitDistance,    &ds.unitRadius,
                               &ds.unitTransVolume, &ds.unitTransLength, &ds.unitTransTime};
      for (int k = 0; k < 9; ++k) {
        std::string v;
        is >> v;
        *codes[k] = static_cast<std::int16_t>(unitCode(tables[k], v));
      }
    } else if (key == "rate:") {
      is >> ds.testRate;
    } else if (key == "schedule:") {
      is >> ds.flowTime[ds.nFlow] >> ds.flowRate[ds.nFlow];
      ds.nFlowTotal = ++ds.nFlow;
    } else if (key == "radius:") {
      is >> ds.obsRadius;
    } else if (key == "thickness:") {
      is >> ds.aquiferThickness;
    } else if (key == "pump-screen:") {
      is >> ds.pumpScreenTop >> ds.pumpScreenBottom;
    } else if (key == "obs-screen:") {
      is >> ds.obsScreenTop >> ds.obsScreenBottom;
    } else if (key == "duration:") {
      is >> ds.pumpDuration;
    }
  }
  ds.nPoints = ds.nPointsTotal = static_cast<std::int16_t>(n);
  // A file without a usable row gives false, although the header values are already in ds.
  return n > 0;
}

}  // namespace veldo::test
