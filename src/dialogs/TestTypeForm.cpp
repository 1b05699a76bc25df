// The test type form (TYPEFS) and its choice rows (EDTYPL, SHWTYP): the four letters of
// the test code chosen with the cursor keys.

#include <algorithm>
#include <array>

#include "data/DataSetOps.h"
#include "dialogs/DataSetForms.h"
#include "forms/Keyboard.h"

namespace veldo {

namespace {

constexpr int kLabelWidth = 16;
constexpr int kLabelCol = 27;  // where the current choice of a group is written

struct ChoiceGroup {
  int labelRow, choiceRow, n;
  std::string_view label;
};

// Test type (Const. Drawdown, Const. Flow Rate, Variable Flow; a slug test is not offered),
// aquifer, well, normal or recovery test.
constexpr std::array<ChoiceGroup, 4> kGroups{{
    {4, 6, 3, "   TYPE OF TEST:"},
    {8, 10, 2, "TYPE OF AQUIFER:"},
    {12, 14, 3, "   TYPE OF WELL:"},
    {16, 19, 2, "NORMAL/RECOVERY:"},
}};

int choiceRow(int row, int k) { return k <= 4 ? row : row + 1; }
int choiceCol(int k) { return (k <= 4 ? k - 1 : k - 5) * 18 + 2; }

std::string_view label(std::size_t group, int index) {
  return kTestCodeLabels[group][static_cast<std::size_t>(std::clamp(index, 1, 4) - 1)];
}

}  // namespace

void SHWTYP(Console& console, int row, const std::array<std::string_view, 4>& names, int n) {
  for (int k = 1; k <= n && k <= 4; ++k)
    console.writeText(choiceRow(row, k), choiceCol(k), names[static_cast<std::size_t>(k - 1)]);
}

void EDTYPL(Console& console, int row, std::int16_t& index, int n) {
  if (index < 1) index = static_cast<std::int16_t>(n);
  if (index > n) index = 1;
  const int r = choiceRow(row, index), c = choiceCol(index);
  console.paintAttributes(r, c, kLabelWidth, console.color(2));
  console.setCursor(r, c);
  int ch = 0;
  KBDIN(console, ch, console.lastKey);
  console.paintAttributes(r, c, kLabelWidth, console.color(1));
  if (console.lastKey == key::scan::Left)
    index = static_cast<std::int16_t>(index == 1 ? n : index - 1);
  if (console.lastKey == key::scan::Right)
    index = static_cast<std::int16_t>(index == n ? 1 : index + 1);
}

void TYPEFS(Console& console, FixedText<4>& testCode) {
  std::array<std::int16_t, 4> index{};
  TYPE2I(testCode, index, false);
  console.clearScreen();
  console.writeText(22, 10, "Use up/down arrows to choose parameter");
  console.writeText(23, 10, "Use left/right arrows to make selection");
  console.writeText(24, 10, "Press <end> key to complete selections");
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    const ChoiceGroup& grp = kGroups[g];
    console.writeText(grp.labelRow, 10, grp.label);
    SHWTYP(console, grp.choiceRow, kTestCodeLabels[g], grp.n);
    console.writeText(grp.labelRow, kLabelCol, label(g, index[g]));
  }

  std::size_t g = 0;
  for (;;) {
    int n = kGroups[g].n;
    if (g == 0 && index[0] == 4) index[0] = 1;  // a slug test cannot be chosen here
    if (g == 3) {
      if (index[0] == 3) index[3] = 1;  // a variable-rate test is a normal test
      n = index[0] == 1 || index[0] == 2 ? 2 : 1;
    }
    EDTYPL(console, kGroups[g].choiceRow, index[g], n);
    console.writeText(kGroups[g].labelRow, kLabelCol, label(g, index[g]));
    const int move = KEYFIG(console.lastKey);
    if (move == 5) break;
    if (move == 1)
      g = g == 0 ? 3 : g - 1;
    else if (move != 2 && move != 3)
      g = (g + 1) % kGroups.size();
  }
  console.clearScreen();
  TYPE2I(testCode, index, true);
}

}  // namespace veldo
