/*
 * Converts values between the units a data set has selected and metres and seconds, and fits unit
 * names into labels. The factor functions look up the set's unit codes through unitEntry and
 * combine the table factors; CNVUNT applies them to the whole set in place. Labels go through
 * fillUnitPlaceholders, which ends with FXUNIT to close the gaps left by padded names.
 */
#include "data/Units.h"

#include <algorithm>

#include "text/Words.h"

namespace veldo {

namespace {

// In these tables the position is the code: index 0 is code 1. Reordering entries would change the
// meaning of codes already stored in data sets.
const UnitTableEntries kLength{{{FixedText<4>("m   "), 1.0f},
                                {FixedText<4>("cm  "), 0.01f},
                                {FixedText<4>("feet"), 0.3048f},
                                {FixedText<4>("in  "), 0.0254f}}};
const UnitTableEntries kTime{{{FixedText<4>("sec "), 1.0f},
                              {FixedText<4>("min "), 60.0f},
                              {FixedText<4>("hr  "), 3600.0f},
                              {FixedText<4>("day "), 86400.0f}}};
const UnitTableEntries kArea{{{FixedText<4>("sq m"), 1.0f},
                              {FixedText<4>("sqcm"), 0.0001f},
                              {FixedText<4>("sqft"), 0.0929f},
                              {FixedText<4>("sqin"), 0.00064516f}}};
const UnitTableEntries kVolume{{{FixedText<4>("cu m"), 1.0f},
                                {FixedText<4>("l   "), 0.001f},
                                {FixedText<4>("cuft"), 0.028317f},
                                {FixedText<4>("gal "), 0.0037756f}}};

// These go through unitEntry, so a code outside 1..4 counts as 1 here too.
float L(int code) { return unitFactor(UnitTable::Length, code); }
float T(int code) { return unitFactor(UnitTable::Time, code); }
float V(int code) { return unitFactor(UnitTable::Volume, code); }

}  // namespace

const std::array<UnitCodeField, 9> kUnitCodeFields{{
    {&DataSet::unitTime, UnitTable::Time},
    {&DataSet::unitDrawdown, UnitTable::Length},
    {&DataSet::unitFlowVolume, UnitTable::Volume},
    {&DataSet::unitFlowTime, UnitTable::Time},
    {&DataSet::unitDistance, UnitTable::Length},
    {&DataSet::unitRadius, UnitTable::Length},
    {&DataSet::unitTransVolume, UnitTable::Volume},
    {&DataSet::unitTransLength, UnitTable::Length},
    {&DataSet::unitTransTime, UnitTable::Time},
}};

const UnitTableEntries& unitTable(UnitTable table) {
  switch (table) {
    case UnitTable::Length:
      return kLength;
    case UnitTable::Time:
      return kTime;
    case UnitTable::Area:
      return kArea;
    case UnitTable::Volume:
      return kVolume;
  }
  // Reached only by a value outside the enumerators.
  return kLength;
}

const UnitEntry& unitEntry(UnitTable table, int code) {
  // Keeps the index below within 0..3: code 0 in the time table gives sec with factor 1.
  if (code < 1 || code > 4) code = 1;
  return unitTable(table)[static_cast<std::size_t>(code - 1)];
}

float timeFactor(const DataSet& ds) { return T(ds.unitTime); }
float drawdownFactor(const DataSet& ds) { return L(ds.unitDrawdown); }
float distanceFactor(const DataSet& ds) { return L(ds.unitDistance); }
float radiusFactor(const DataSet& ds) { return L(ds.unitRadius); }
// Litres per minute give 0.001 / 60, about 1.67e-5 cubic metres per second.
float flowFactor(const DataSet& ds) { return V(ds.unitFlowVolume) / T(ds.unitFlowTime); }
float transmissivityFactor(const DataSet& ds) {
  // Gallons per day and foot give 0.0037756 / (86400 x 0.3048), about 1.43e-7 square metres per
  // second.
  return V(ds.unitTransVolume) / (T(ds.unitTransTime) * L(ds.unitTransLength));
}
float obsRadiusFactor(const DataSet& ds) {
  return ds.testCode[2] == 'F' ? radiusFactor(ds) : distanceFactor(ds);
}

void MULTBY(std::span<float> array, int n, float factor) {
  n = std::min(n, static_cast<int>(array.size()));
  for (int i = 0; i < n; ++i) array[static_cast<std::size_t>(i)] *= factor;
}

// The unit codes are left alone and nothing records which state the values are in, so a second
// call with the same toBase scales them again. To change units, convert to base with the old
// codes, set the new codes, then convert back: 5 min becomes 300 s and, with hr selected, 0.0833.
void CNVUNT(DataSet& ds, bool toBase) {
  // Division rather than multiplication by the reciprocal, so that a value converted to
  // base units and back comes as close as single precision allows.
  auto apply = [toBase](float& v, float factor) { v = toBase ? v * factor : v / factor; };
  auto applyAll = [toBase](std::span<float> a, int n, float factor) {
    if (toBase) {
      MULTBY(a, n, factor);
    } else {
      n = std::min(n, static_cast<int>(a.size()));
      for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] /= factor;
    }
  };
  const char type = ds.testCode[0];
  const float q = flowFactor(ds);
  const float d = drawdownFactor(ds);
  const float dist = distanceFactor(ds);
  // At least the first flow entry is converted, even when the total is zero.
  const int nF = ds.nFlowTotal <= 0 ? 1 : ds.nFlowTotal;

  // Only T among the parameters is scaled; S, r/B, Sy and sqrt(Kz/Kr) are ratios without a unit.
  apply(ds.model.param[1], transmissivityFactor(ds));
  apply(ds.wellDepth, dist);
  apply(ds.aquiferThickness, dist);
  apply(ds.waterTable, dist);
  apply(ds.casingRadius, radiusFactor(ds));
  apply(ds.obsRadius, obsRadiusFactor(ds));
  apply(ds.pumpDuration, timeFactor(ds));
  apply(ds.pumpScreenTop, dist);
  apply(ds.pumpScreenBottom, dist);
  apply(ds.obsScreenTop, dist);
  apply(ds.obsScreenBottom, dist);
  applyAll(ds.obsTime, ds.nPointsTotal, timeFactor(ds));
  applyAll(ds.flowTime, nF, timeFactor(ds));
  if (type == 'V') applyAll(ds.flowRate, nF, q);
  // For types D and S testRate holds a drawdown, so it takes the drawdown factor.
  apply(ds.testRate, (type == 'D' || type == 'S') ? d : q);
  // For type D the drawdown arrays hold flow rates. Type S differs from D here: its observations
  // stay drawdowns.
  const float obs = type == 'D' ? q : d;
  applyAll(ds.obsDrawdown, ds.nPointsTotal, obs);
  applyAll(ds.calcDrawdown, ds.nPointsTotal, obs);
}

void FXUNIT(std::span<char> text) {
  // Each pass removes one blank, so "m   /sec" needs three to become "m/sec". The blank inside "cu
  // m" stays, as no "/" or ")" follows it.
  while (IRPLPT(text, " /", "/") > 0) {
  }
  while (IRPLPT(text, " )", ")") > 0) {
  }
}

std::string FXUNIT(std::string_view text) {
  std::string s(text);
  FXUNIT(std::span<char>(s.data(), s.size()));
  return s;
}

std::string fillUnitPlaceholders(std::string_view label, std::string_view hashName,
                                 std::string_view dollarName) {
  // The copy keeps the label's length, and a four-character name replaces one character, so a
  // label needs three spare characters at its end for each placeholder.
  std::string s(label);
  std::span<char> span(s.data(), s.size());
  IRPLPT(span, "#", hashName);
  IRPLPT(span, "$", dollarName);
  // Must come last, since the blanks it removes arrive with the names.
  FXUNIT(span);
  return s;
}

}  // namespace veldo
