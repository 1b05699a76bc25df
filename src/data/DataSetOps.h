#pragma once
// Small operations on the current data set: the test code and its indices, the model-type
// check and menu, the well-screen check, and the built-in data set.

#include <array>
#include <cstdint>
#include <string_view>

#include "console/Console.h"
#include "data/DataSet.h"
#include "data/RunFlags.h"
#include "text/FixedText.h"

namespace veldo {

constexpr int kModelCount = 4;
// Letter rows of the test code, positions 1..4, indices 1..4.
constexpr std::array<std::string_view, 4> kTestCodeRows{"DFVS", "CUCU", "FOPP", "NRNR"};
// Labels of the type form (16 characters each, blank when none), [position][index].
extern const std::array<std::array<std::string_view, 4>, 4> kTestCodeLabels;

struct ModelInfo {
  std::string_view code;         // "TH35"
  std::int16_t nParams;          // 2, 3, 4, 4
  std::string_view description;  // "Theis, 1935: Confined Aquifer"
};
extern const std::array<ModelInfo, kModelCount> kModels;
// 1..4 for a valid model code, 0 otherwise.
int modelNumber(const FixedText<4>& code);

// toCode false: index from code (a letter not in its row gives 1); true: code from index
// (an index outside 1..4 is taken as 1).
void TYPE2I(FixedText<4>& code, std::array<std::int16_t, 4>& index, bool toCode);

// The model-type check: text becomes 15 blanks and the model's description, or "INVALID
// MODEL TYPE", and flags.modelValid tells which.
void TIPEIO(FixedText<80>& text, const FixedText<4>& modelCode, RunFlags& flags);
// The interactive model-type menu that uses it is in dialogs/ModelMenu.h.

// Checks the four screen depths against the aquifer thickness; a message window for each
// check that fails. Changes nothing.
void CHEKPAR(Console& console, const DataSet& ds);

// The built-in data set "DEFAULT" as present at start-up.
DataSet makeDefaultDataSet();

}  // namespace veldo
