/*
 * Runs the screen form in which the plate's borders, windows, title block and label are edited.
 * The plate is edited in place: while the form shows centimetres the plate itself holds
 * centimetres, and GETWIN turns it back to inches before it returns. The units prompt comes first
 * and draws the form; a loop then edits one field at a time and picks the next from the key that
 * ended the entry. Field numbers count from 1, with 0 for the units prompt, so the tables are
 * indexed with the number less 1.
 */
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <span>

#include "data/PlateLimits.h"
#include "data/Units.h"
#include "forms/Fields.h"
#include "forms/Keyboard.h"
#include "plot/PlotForms.h"

namespace veldo {

// The blanks after each colon leave room for the numbers: the first gap spans columns 39 to 47,
// and the value goes in at column 40.
void PWIN(Console& console, int row) {
  console.writeText(row, 10, "PLOT WINDOW GOES FROM BOTTOM:         TO TOP:            ");
}

namespace {

constexpr float kInchPerCm = 0.393701f;

// Copies the 14 coordinates into one contiguous array for MULTBY and back through the pointers.
// The border spacing is no coordinate and has its own factor. titleBlockSize is left alone because
// it is a multiple of the border size, not a length.
void scalePlate(PlotPlate& p, float factor, float spacingFactor) {
  std::array<float, 14> v{};
  auto ptrs = plateCoordinates(p);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = *ptrs[i];
  MULTBY(std::span<float>(v), 14, factor);
  for (std::size_t i = 0; i < v.size(); ++i) *ptrs[i] = v[i];
  p.borderSpacing *= spacingFactor;
}

enum class Kind { Real, Int, YesNo, Label };

// Place and width of a value on the screen. They must match the gap in the label text drawn by
// drawForm.
struct Field {
  int row, col;
  Kind kind;
  int width;
};

// Fields in the order of editing; 21 (PLOT EQUIVALENT MODELS) only with equivalence results.
constexpr std::array<Field, 21> kFields{{
    {2, 33, Kind::Real, 7},   {2, 67, Kind::Real, 7},   {4, 30, Kind::Real, 7},
    {4, 62, Kind::Real, 7},   {6, 38, Kind::Real, 7},   {6, 67, Kind::Real, 7},
    {8, 40, Kind::Real, 7},   {8, 67, Kind::Real, 7},   {10, 40, Kind::Real, 7},
    {10, 67, Kind::Real, 7},  {12, 38, Kind::Real, 7},  {12, 67, Kind::Real, 7},
    {14, 40, Kind::Real, 7},  {14, 67, Kind::Real, 7},  {16, 45, Kind::Real, 7},
    {18, 22, Kind::Int, 1},   {18, 36, Kind::Real, 5},  {20, 22, Kind::YesNo, 3},
    {20, 42, Kind::YesNo, 3}, {20, 62, Kind::Label, 4}, {21, 42, Kind::YesNo, 3},
}};

// Where the arrow keys go from each field (Up, Left, Right, Down); 0 is the units prompt.
constexpr std::array<std::array<int, 4>, 21> kMoves{{
    {0, 1, 2, 3},     {1, 1, 3, 4},     {1, 2, 4, 5},     {2, 3, 5, 6},     {3, 4, 6, 7},
    {4, 5, 7, 8},     {5, 6, 8, 9},     {6, 7, 9, 10},    {7, 8, 10, 11},   {8, 9, 11, 12},
    {9, 10, 12, 13},  {10, 11, 13, 14}, {11, 12, 14, 15}, {12, 13, 15, 15}, {13, 14, 16, 16},
    {15, 15, 17, 18}, {15, 16, 19, 19}, {16, 17, 19, 21}, {17, 18, 20, 21}, {17, 19, 21, 21},
    {19, 20, 1, 1},
}};

}  // namespace

void GETWIN(PlotContext& pc, Keyboard& kb, bool hasEquivalence, bool& showEquivalence) {
  Console& con = kb.console;
  PlotPlate& p = pc.ds.plate;
  con.clearScreen();
  // The answer starts as yes when there are equivalence results and stays false when the question
  // is not asked.
  showEquivalence = hasEquivalence;
  bool showingCm = false;  // the values are in inches on entry
  bool firstDisplay = true;
  // Largest coordinate in the unit shown: 60 inches or 150 cm. It must change together with
  // showingCm.
  float limit = 60.0f;
  con.writeText(23, 22, "ENTER NEW VALUE OR JUST PRESS <return>");
  con.writeText(24, 22, " or use CURSOR PAD to move or <end>");

  // The pointers lead into the plate itself, so they stay valid when the unit changes and an edit
  // through them needs no copying back.
  std::array<float*, 14> coord = plateCoordinates(p);
  // A side is bounded by its opposite side or the neighbouring window as they stand now. With
  // flowTop at 3 and dataTop at 8, field 7 (dataBottom) may run from 3 to 8, which keeps the data
  // window above the flow window.
  auto minMax = [&](int f, float& lo, float& hi) {
    switch (f) {
      case 1:
        lo = 0.01f;
        hi = p.borderRight;
        break;
      case 2:
        lo = p.borderLeft;
        hi = limit;
        break;
      case 3:
        lo = 0.01f;
        hi = p.borderTop;
        break;
      case 4:
        lo = p.borderBottom;
        hi = limit;
        break;
      case 5:
        lo = 0.01f;
        hi = p.dataRight;
        break;
      case 6:
        lo = p.dataLeft;
        hi = limit;
        break;
      case 7:
        lo = p.flowTop;
        hi = p.dataTop;
        break;
      case 8:
        lo = p.dataBottom;
        hi = limit;
        break;
      case 9:
        lo = 0.01f;
        hi = p.flowTop;
        break;
      case 10:
        lo = p.flowBottom;
        hi = p.dataBottom;
        break;
      case 11:
        lo = 0.01f;
        hi = p.modelRight;
        break;
      case 12:
        lo = p.modelLeft;
        hi = limit;
        break;
      case 13:
        lo = 0.01f;
        hi = p.modelTop;
        break;
      case 14:
        lo = p.modelBottom;
        hi = limit;
        break;
      case 15:
        lo = 0.001f;
        hi = 0.5f;
        break;
      case 17:
        lo = 0.001f;
        hi = 0.1f;
        break;
      default:
        lo = hi = 0;
        break;
    }
  };
  // Fields 1..14 sit in the form in the order of the table, which is not the stored order:
  // data window (7, 8) before the flow window (9, 10).
  auto realOf = [&](int f) -> float& {
    switch (f) {
      case 7:
        return p.dataBottom;
      case 8:
        return p.dataTop;
      case 9:
        return p.flowBottom;
      case 10:
        return p.flowTop;
      case 15:
        return p.titleBlockSize;
      case 17:
        return p.borderSpacing;
      default:
        return *coord[f - 1];
    }
  };

  // Labels go first and values after them, because the blanks inside the label texts would wipe
  // out numbers already drawn.
  auto drawForm = [&] {
    con.writeText(0, 20, "DISTANCE UNITS IN ");
    con.writeText(0, 38, showingCm ? "cm  " : "inch");
    con.writeText(2, 10, "LEFT SIDE OF BORDER IS        , RIGHT SIDE OF BORDER IS  ");
    con.writeText(4, 10, "BOTTOM OF BORDER IS        , TOP SIDE OF BORDER IS       ");
    con.writeText(6, 10, "PLOT WINDOW GOES FROM LEFT:         TO RIGHT:            ");
    con.writeText(8, 0, "DATA:");
    PWIN(con, 8);
    con.writeText(10, 0, " FLOW:");
    PWIN(con, 10);
    con.writeText(12, 0, "MODEL:");
    con.writeText(12, 10, "PLOT WINDOW GOES FROM LEFT:         TO RIGHT:            ");
    PWIN(con, 14);
    con.writeText(16, 10, "TITLE BLOCK IN LOWER RIGHT CORNER,         TIMES BORDER SIZE");
    con.writeText(18, 10, "BORDERS ARE   LINES DRAWN       UNITS APART.");
    con.writeText(20, 10, "DRAFT COPY?        LABEL PLATE?        PLATE LABEL:");
    if (hasEquivalence) con.writeText(21, 18, "PLOT EQUIVALENT MODELS?");
    for (int f = 1; f <= 21; ++f) {
      const Field& d = kFields[f - 1];
      // The editing loop below tells the fields apart by the same numbers, so a field that changes
      // its type must change in both switches.
      switch (f) {
        case 16:
          INTOUT(con, d.row, d.col, p.borderLines, d.width);
          break;
        case 18:
          NOYES(con, d.row, d.col, p.draftCopy);
          break;
        case 19:
          NOYES(con, d.row, d.col, p.labelPlate);
          break;
        case 20:
          con.writeText(d.row, d.col, p.plateLabel.view());
          break;
        case 21:
          if (hasEquivalence) NOYES(con, d.row, d.col, showEquivalence);
          break;
        default:
          FPNOUT(con, d.row, d.col, realOf(f), d.width);
          break;
      }
    }
  };

  // Asks until it gets a usable key, then redraws the whole form. The plate is scaled only when
  // the unit really changes; a second C must not multiply by 2.54 again.
  auto unitsPrompt = [&] {
    for (;;) {
      con.writeText(0, 20, "DISTANCE UNITS IN ");
      con.writeText(0, 38, showingCm ? "cm  " : "inch");
      con.writeText(1, 14, "PRESS <I> OR <C> TO CHANGE UNITS TO inches or cm:");
      int ch = 0, scan = 0;
      KBDIN(con, ch, scan);
      const int up = std::toupper(ch);
      if (up == 'C') {
        limit = 150.0f;
        if (!showingCm) scalePlate(p, 2.54f, 2.54f);
        showingCm = true;
      } else if (up == 'I') {
        limit = 60.0f;
        if (showingCm) scalePlate(p, kInchPerCm, 1.0f / 2.54f);
        showingCm = false;
      } else if (ch == 13 || (ch == 0 && scan >= 0x4B && scan <= 0x51)) {
        // Keeping the unit on the first display means the one remembered from the last use of the
        // form. The plate still holds inches then, so remembered centimetres need a conversion
        // here.
        if (firstDisplay && pc.plot.plateFormInCm && !showingCm) {
          limit = 150.0f;
          scalePlate(p, 2.54f, 2.54f);
          showingCm = true;
        }
      } else {
        con.beep();
        continue;
      }
      firstDisplay = false;
      pc.plot.plateFormInCm = showingCm;
      drawForm();
      return;
    }
  };

  unitsPrompt();
  int f = 1;
  for (;;) {
    const Field& d = kFields[f - 1];
    float lo = 0, hi = 0;
    // Worked out anew on each pass, since an edit of one side moves the bound of its partner:
    // raising borderRight from 10 to 12 lets field 1 go up to 12.
    minMax(f, lo, hi);
    switch (f) {
      case 16:
        GETINT(kb, d.row, d.col, p.borderLines, d.width, 0, 9);
        break;
      case 18:
        GETANS(kb, d.row, d.col, p.draftCopy);
        break;
      case 19:
        GETANS(kb, d.row, d.col, p.labelPlate);
        break;
      case 20:
        GETSTR(kb, d.row, d.col, p.plateLabel);
        break;
      case 21:
        GETANS(kb, d.row, d.col, showEquivalence);
        break;
      default: {
        // GETFPN writes straight into the plate, so the old value must be saved first to be put
        // back after a refusal.
        const float before = realOf(f);
        GETFPN(kb, d.row, d.col, realOf(f), d.width, lo, hi);
        // NONE (1e20) passes the field's range check, as does any number when a stored
        // plate's limits cross; no side of a plate can be that, so the field asks again.
        // A value kept as it was is never refused: the user can always leave the form.
        const float v = realOf(f);
        // Coordinates are checked against the overall limit, not hi, which may itself come from a
        // crossed partner. In inches 1e20 is refused because it exceeds 60.
        const float top = f <= 14 ? limit : hi;
        if (v != before && (!std::isfinite(v) || v < 0.0f || v > top)) {
          realOf(f) = before;
          FPNOUT(con, d.row, d.col, before, d.width);
          con.beep();
          // Stays on the same field and skips the key handling, so a refused value cannot be
          // carried out of the form by the key that ended it.
          continue;
        }
        break;
      }
    }
    // 0 means go on to the following field, 1 to 4 are Up, Left, Right and Down in the column
    // order of kMoves, and 5 leaves the form.
    const int move = KEYFIG(con.lastKey);
    if (move == 5) break;
    int next;
    if (move == 0)
      next = f + 1 > 21 ? 1 : f + 1;
    else
      next = kMoves[f - 1][move - 1];
    // Without equivalence results field 21 is not drawn, so every way into it leads to field 1
    // instead; a plain advance from field 20 wraps this way.
    if (next == 21 && !hasEquivalence) next = 1;
    if (next == 0) {
      // Reached by Up from field 1. The prompt may rescale the plate, and editing starts over at
      // the first field.
      unitsPrompt();
      next = 1;
    }
    f = next;
  }

  con.setCursor(23, 79);
  // Callers expect plate inches, and the next call assumes them on entry.
  if (showingCm) scalePlate(p, kInchPerCm, 1.0f / 2.54f);
  // Set even when no value was changed.
  p.plateEdited = true;
}

}  // namespace veldo
