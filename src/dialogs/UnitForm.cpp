/*
 * Drives the unit form from one table of nine fields, each tying a code in the data set to its
 * screen row and name table. The loop lets EDUNL change the code of the current field, redraws
 * that field, and then picks the next one from the key. Codes are edited directly in the data set,
 * so Esc keeps the changes just as End does.
 */
#include "dialogs/UnitForm.h"

#include <array>
#include <string>

#include "forms/Keyboard.h"

namespace veldo {

namespace {

// One field of the unit form.
struct UnitField {
  // A pointer to member, so that the same drawing and editing code serves all nine codes as
  // ds.*code.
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
  // Rewriting the choices also resets their colour, so a drawn field carries no highlight until
  // EDUNL paints one.
  SHWUNT(console, f.row, f.table);
  std::string name(unitName(f.table, ds.*f.code));
  // "per " is four characters long, so the name itself starts at column 27 in both cases.
  if (f.perPrefix)
    console.writeText(f.row, 23, "per " + name);
  else
    console.writeText(f.row, 27, name);
  // Fields 6 to 8 are the transmissivity units. The hint needs length code 1 or 3 and an equal
  // volume code: 3 and 3 show it, while moving the volume to 4 blanks it again.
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

void SHWUNT(Console& console, int row, UnitTable table) {
  const auto& t = unitTable(table);
  for (int k = 0; k < 4; ++k) {
    // Code 1 is at column 46 and code 4 at 64, the columns EDUNL reaches with 40 + 6 * code.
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
  // The highlight must come off before code changes, because the column is worked out from code.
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
    // Done before the field is drawn, since the code selects the name to show. A hint drawn while
    // a later transmissivity code is still out of range is redrawn when that field's turn comes.
    if (c < 1 || c > 4) c = 1;  // the form admits only the four codes
    drawField(console, ds, k);
  }
  int k = 0;
  for (;;) {
    const UnitField& f = kFields[static_cast<std::size_t>(k)];
    EDUNL(console, f.row, ds.*f.code);
    drawField(console, ds, k);
    switch (KEYFIG(console.lastKey)) {
      case 1:
        // Adding 8 modulo 9 steps back by one without going negative: field 0 goes to 8, field 5
        // to 4.
        k = (k + 8) % 9;
        break;  // up
      case 2:
      case 3:
        // Staying on the field lets repeated left or right presses run through its four units.
        break;  // left, right: same field
      case 5:
        console.clearScreen();
        return;  // End or Esc
      default:
        k = (k + 1) % 9;
        break;  // down and any other key
    }
  }
}

}  // namespace veldo
