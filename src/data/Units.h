#pragma once
// Units of measure: the four unit tables, the conversion of a whole data set between unit
// systems, and the "#" / "$" placeholders of labels. The unit form is dialogs/UnitForm.h.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/DataSet.h"
#include "text/FixedText.h"

namespace veldo {

struct Keyboard;

struct UnitEntry {
  FixedText<4> name;
  float factor;  // to the base unit (m, s, m2, m3)
};

enum class UnitTable { Length, Time, Area, Volume };
using UnitTableEntries = std::array<UnitEntry, 4>;

// The nine unit codes of a data set in their stored order (time, drawdown, flow volume,
// flow time, distance, radius, transmissivity volume, length and time) with their tables.
struct UnitCodeField {
  std::int16_t DataSet::*code;
  UnitTable table;
};
extern const std::array<UnitCodeField, 9> kUnitCodeFields;

// The table's four entries, codes 1..4 at indices 0..3. The factors are the program's
// own (0.0929 for sqft, 0.0037756 for gal), not the exact ones.
const UnitTableEntries& unitTable(UnitTable table);
// Entry of a code; a code outside 1..4 is taken as 1.
const UnitEntry& unitEntry(UnitTable table, int code);
inline float unitFactor(UnitTable table, int code) { return unitEntry(table, code).factor; }
inline std::string_view unitName(UnitTable table, int code) {
  return unitEntry(table, code).name.view();
}

// Factors of the data set's selected units to base units.
float timeFactor(const DataSet& ds);            // unitTime
float drawdownFactor(const DataSet& ds);        // unitDrawdown
float distanceFactor(const DataSet& ds);        // unitDistance
float radiusFactor(const DataSet& ds);          // unitRadius
float flowFactor(const DataSet& ds);            // unitFlowVolume / unitFlowTime
float transmissivityFactor(const DataSet& ds);  // V / (T x L) of the trans. units
float obsRadiusFactor(const DataSet& ds);       // radius when letter 3 is F, else distance

// toBase true: from the selected units to base units (multiply by the factors); false:
// from base units to the selected ones (divide).
void CNVUNT(DataSet& ds, bool toBase);

// Multiplies array elements 1..n by factor; nothing when n <= 0 (n is clamped to the array).
void MULTBY(std::span<float> array, int n, float factor);

// Removes the blanks that blank-padded unit names leave before "/" and ")".
void FXUNIT(std::span<char> text);
std::string FXUNIT(std::string_view text);

// Replaces the "#" of label by hashName and the "$" by dollarName (4-character names; a label
// has at most one of each), keeping the label's length (characters pushed past its end are
// lost), then FXUNIT.
std::string fillUnitPlaceholders(std::string_view label, std::string_view hashName,
                                 std::string_view dollarName = "    ");

}  // namespace veldo
