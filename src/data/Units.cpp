#include "data/Units.h"

#include <algorithm>

#include "forms/Keyboard.h"
#include "text/Words.h"

namespace veldo {

namespace {

const UnitTableEntries kLength{{{FixedText<4>("m   "), 1.0f}, {FixedText<4>("cm  "), 0.01f}, {FixedText<4>("feet"), 0.3048f}, {FixedText<4>("in  "), 0.0254f}}};
const UnitTableEntries kTime{{{FixedText<4>("sec "), 1.0f}, {FixedText<4>("min "), 60.0f}, {FixedText<4>("hr  "), 3600.0f}, {FixedText<4>("day "), 86400.0f}}};
const UnitTableEntries kArea{
    {{FixedText<4>("sq m"), 1.0f}, {FixedText<4>("sqcm"), 0.0001f}, {FixedText<4>("sqft"), 0.0929f}, {FixedText<4>("sqin"), 0.00064516f}}};
const UnitTableEntries kVolume{
    {{FixedText<4>("cu m"), 1.0f}, {FixedText<4>("l   "), 0.001f}, {FixedText<4>("cuft"), 0.028317f}, {FixedText<4>("gal "), 0.0037756f}}};

float L(int code) { return unitFactor(UnitTable::Length, code); }
float T(int code) { return unitFactor(UnitTable::Time, code); }
float V(int code) { return unitFactor(UnitTable::Volume, code); }

// One field of the unit form.
struct UnitField {
  std::int16_t DataSet::*code;
  int row;  // row of the choices
  UnitTable table;
  bool perPrefix;  // the current name is shown as "per " + name from column 23
};
const std::array<UnitField, 9> kFields{{
    {&DataSet::unitTime, 4, UnitTable::Time, false},
    {&DataSet::unitDrawdown, 6, UnitTable::Length, false},
    {&DataSet::unitDistance, 8, UnitTable::Length, false},
    {&DataSet::unitRadius, 10, UnitTable::Length, false},
    {&DataSet::unitFlowVolume, 12, UnitTable::Volume, false},
    {&DataSet::unitFlowTime, 13, UnitTable::Time, true},
    {&DataSet::unitTransVolume, 15, UnitTable::Volume, false},
    {&DataSet::unitTransLength, 16, UnitTable::Length, true},
    {&DataSet::unitTransTime, 17, UnitTable::Time, true},
}};

void drawField(Console& console, DataSet& ds, int k) {
  const UnitField& f = kFields[static_cast<std::size_t>(k)];
  SHWUNT(console, f.row, f.table);
  std::string name(unitName(f.table, ds.*f.code));
  if (f.perPrefix)
    console.writeText(f.row, 23, "per " + name);
  else
    console.writeText(f.row, 27, name);
  if (k >= 6) {
    // The area hint: cuft per feet per day is also sqft per day.
    bool same = (ds.unitTransLength == 1 || ds.unitTransLength == 3) &&
                ds.unitTransVolume == ds.unitTransLength;
    console.writeText(17, 15,
                      same ? "or " + std::string(unitName(UnitTable::Area, ds.unitTransLength))
                           : std::string(7, ' '));
  }
}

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
    case UnitTable::Length: return kLength;
    case UnitTable::Time: return kTime;
    case UnitTable::Area: return kArea;
    case UnitTable::Volume: return kVolume;
  }
  return kLength;
}

const UnitEntry& unitEntry(UnitTable table, int code) {
  if (code < 1 || code > 4) code = 1;
  return unitTable(table)[static_cast<std::size_t>(code - 1)];
}

float timeFactor(const DataSet& ds) { return T(ds.unitTime); }
float drawdownFactor(const DataSet& ds) { return L(ds.unitDrawdown); }
float distanceFactor(const DataSet& ds) { return L(ds.unitDistance); }
float radiusFactor(const DataSet& ds) { return L(ds.unitRadius); }
float flowFactor(const DataSet& ds) { return V(ds.unitFlowVolume) / T(ds.unitFlowTime); }
float transmissivityFactor(const DataSet& ds) {
  return V(ds.unitTransVolume) / (T(ds.unitTransTime) * L(ds.unitTransLength));
}
float obsRadiusFactor(const DataSet& ds) {
  return ds.testCode[2] == 'F' ? radiusFactor(ds) : distanceFactor(ds);
}

void MULTBY(std::span<float> array, int n, float factor) {
  n = std::min(n, static_cast<int>(array.size()));
  for (int i = 0; i < n; ++i) array[static_cast<std::size_t>(i)] *= factor;
}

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
  const int nF = ds.nFlowTotal <= 0 ? 1 : ds.nFlowTotal;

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
  apply(ds.testRate, (type == 'D' || type == 'S') ? d : q);
  const float obs = type == 'D' ? q : d;
  applyAll(ds.obsDrawdown, ds.nPointsTotal, obs);
  applyAll(ds.calcDrawdown, ds.nPointsTotal, obs);
}

void FXUNIT(std::span<char> text) {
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
  std::string s(label);
  std::span<char> span(s.data(), s.size());
  IRPLPT(span, "#", hashName);
  IRPLPT(span, "$", dollarName);
  FXUNIT(span);
  return s;
}

void SHWUNT(Console& console, int row, UnitTable table) {
  const auto& t = unitTable(table);
  for (int k = 0; k < 4; ++k) {
    console.writeText(row, 46 + 6 * k, t[static_cast<std::size_t>(k)].name.view());
    console.paintAttributes(row, 46 + 6 * k, 4, console.color(1));
  }
}

void EDUNL(Console& console, int row, std::int16_t& code) {
  if (code < 1 || code > 4) code = 1;
  console.paintAttributes(row, 40 + 6 * code, 4, console.color(2));
  console.setCursor(row, 40 + 6 * code);
  int ch = 0, scan = 0;
  KBDIN(console, ch, scan);
  console.paintAttributes(row, 40 + 6 * code, 4, console.color(1));
  if (scan == key::scan::Left) code = static_cast<std::int16_t>(code == 1 ? 4 : code - 1);
  if (scan == key::scan::Right) code = static_cast<std::int16_t>(code == 4 ? 1 : code + 1);
}

void UNITFS(Console& console, DataSet& ds) {
  console.clearScreen();
  console.writeText(2, 10, "QUANTITY");
  console.writeText(2, 50, "CHOICES");
  console.writeText(4, 10, "DATA TIME UNITS:");
  console.writeText(6, 10, " DRAWDOWN UNITS:");
  console.writeText(8, 5, "DISTANCE/DEPTH UNITS:");
  console.writeText(10, 8, "WELL RADIUS UNITS:");
  console.writeText(12, 10, "WELL FLOW UNITS:");
  console.writeText(15, 10, "   TRANS. UNITS:");
  console.writeText(22, 10, "Use up/down arrows to select quantity");
  console.writeText(23, 10, "Use left/right arrows to select units");
  console.writeText(24, 10, "Press <end> key to complete selections");
  for (int k = 0; k < 9; ++k) {
    std::int16_t& c = ds.*kFields[static_cast<std::size_t>(k)].code;
    if (c < 1 || c > 4) c = 1;  // the form admits only the four codes
    drawField(console, ds, k);
  }
  int k = 0;
  for (;;) {
    const UnitField& f = kFields[static_cast<std::size_t>(k)];
    EDUNL(console, f.row, ds.*f.code);
    drawField(console, ds, k);
    switch (KEYFIG(console.lastKey)) {
      case 1: k = (k + 8) % 9; break;  // up
      case 2:
      case 3: break;  // left, right: same field
      case 5: console.clearScreen(); return;  // End or Esc
      default: k = (k + 1) % 9; break;        // down and any other key
    }
  }
}

}  // namespace veldo
