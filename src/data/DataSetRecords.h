#pragma once
// The four 512-byte records of a stored data set and the file header, encoded and decoded
// field by field, little-endian, at the offsets of the data set file layout.

#include <cstdint>

#include "console/DirectFile.h"
#include "data/DataSet.h"
#include "data/RunFlags.h"
#include "text/FixedText.h"

namespace veldo {

constexpr FixedText<8> kEmptySlotName{"NONE    "};
constexpr char kFileTag[] = "VEL2";

// Record numbers (1-based) of the parts of data set k (1..20).
constexpr long part1Record(int k) { return 3L * k - 1; }
constexpr long part2Record(int k) { return 3L * k; }
constexpr long part3Record(int k) { return 3L * k + 1; }
constexpr long part4Record(int k) { return 60L + 2 * k; }
constexpr long kInitialRecords = 61;

// Bytes used in part 3 for n parameters (251 for 2, 407 for 4).
constexpr int part3Length(int n) {
  return 20 + 30 + 4 * (n * (n + 1) / 2) + 24 + 18 + 68 + 2 + 4 + 4 + 4 * (2 * n * n) + 8 * n +
         8 * n + 5;
}

Record encodeHeader(const FixedText<16>& chainName);
void decodeHeader(const Record& rec, FixedText<16>& chainName);
// Record 2..61 of a newly initialised file: "NONE    " and the tag.
Record encodeEmptySlot();

Record encodePart1(const DataSet& ds, const RunFlags& flags, bool submitted);
Record encodePart2(const DataSet& ds, const RunFlags& flags);
Record encodePart3(const DataSet& ds);  // with n = ds.model.nParams
Record encodePart4(const DataSet& ds);

// The decoders set exactly the fields their record holds, as FILEIO's fetch reads them
// (no clamping; the fetch applies its rules after each part).
void decodePart1(const Record& rec, DataSet& ds, RunFlags& flags);
void decodePart2(const Record& rec, DataSet& ds, RunFlags& flags);
// n: nParams read from part 2 (clamped to 0..4 so that the record is never overrun).
void decodePart3(const Record& rec, DataSet& ds, int n);
void decodePart4(const Record& rec, DataSet& ds);

}  // namespace veldo
