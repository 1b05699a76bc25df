// The model parameter form (MODEFS) and the fixed/free form (FIXFS), both over the model
// block of the report.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dialogs/DataSetForms.h"
#include "forms/Fields.h"
#include "forms/Keyboard.h"
#include "report/Listing.h"
#include "report/NumberForms.h"
#include "report/Sections.h"
#include "text/Words.h"

namespace veldo {

namespace {

// The model block from screen row 0.
void showModelBlock(Console& console, DataSet& ds, RunFlags& flags) {
  // The block must start at the top of an empty screen, because the field and mark positions below
  // are fixed rows and columns within it.
  console.clearScreen();
  ListingChannel channel;
  ListingContext lc{channel, console};
  ReportContext rc{lc, ds, flags};
  SOPINT(lc, kListScreen, ds.dataSetName.view());
  MODOUT(rc);
  SOPTRM(lc);
}

struct ParamField {
  int row, col, width;
  // Differs from the field's place in kParamFields: the last entry, specific yield, shares slot 2
  // with leakage.
  std::size_t slot;  // param index, 0-based
  bool exponent;     // exponent form with 3 decimals, else fixed with `decimals`
  int decimals;
};

// Storage coefficient, transmissivity, leakage, anisotropy, specific yield (in slot 3 too).
constexpr std::array<ParamField, 5> kParamFields{{
    {5, 21, 11, 0, true, 3},
    {5, 40, 10, 1, false, 3},
    {5, 66, 10, 2, false, 5},
    {7, 39, 11, 3, false, 5},
    {9, 35, 11, 2, false, 5},
}};

// Gives the fields in visiting order as indexes into kParamFields, not as parameter slots. NU75
// visits entries 3 and 4, which store to slots 3 and 2. A code not named here gets the first three
// fields.
std::vector<int> paramOrder(std::string_view code) {
  if (code == "TH35") return {0, 1};
  if (code == "HT64") return {0, 1, 2, 3};
  if (code == "NU75") return {0, 1, 3, 4};
  return {0, 1, 2};
}

// A value in its form, right-aligned in the field's width.
std::string paramText(const ParamField& f, float v) {
  std::string s = f.exponent ? exponentForm(v, 11, 3) : fixedForm(v, 10, f.decimals);
  const auto w = static_cast<std::size_t>(f.width);
  // The fixed form is asked for 10 wide, so in the 11-wide fields it gets a blank in front;
  // anything longer than the field is cut at the right.
  if (s.size() < w) s.insert(0, w - s.size(), ' ');
  return s.substr(0, w);
}

// Sets the shared editor up for one field. Both forms call it before each entry, so no setting
// left by another form carries over.
void prepareField(Keyboard& kb, int row, int col, int width) {
  FieldEditor& fe = kb.field;
  fe.fieldRow = row;
  fe.fieldCol = col;
  fe.fieldStrip = false;
  fe.fieldStripRight = false;
  fe.fieldInPlace = false;
  fe.fieldLeftJustify = false;
  fe.fieldWidth = width;
}

}  // namespace

void MODEFS(Keyboard& kb, DataSet& ds, RunFlags& flags) {
  Console& con = kb.console;
  ModelParameters& m = ds.model;
  showModelBlock(con, ds, flags);
  con.writeText(22, 19, "Enter new data or just press return: ");
  con.writeText(23, 23, "Use <F2> to edit value, <end> to exit");
  const std::vector<int> order = paramOrder(m.modelCode.view());
  std::size_t at = 0;
  for (;;) {
    const ParamField& f = kParamFields[static_cast<std::size_t>(order[at])];
    con.paintAttributes(f.row, f.col, f.width, con.color(2));
    prepareField(kb, f.row, f.col, f.width);
    // Column 56 is right behind the prompt, which starts at 19 and is 37 characters long. The 12
    // blanks written there afterwards cover the widest entry, 11.
    con.setCursor(22, 56);
    std::string text(static_cast<std::size_t>(f.width), ' ');
    const int key = EBDLIN(kb, std::span<char>(text));
    con.paintAttributes(f.row, f.col, f.width, con.color(1));
    con.writeText(22, 56, std::string(12, ' '));
    // Starts as the present value, so that a blank entry simply stores it back.
    float v = m.param[f.slot];
    const bool typed = text.find_first_not_of(' ') != std::string::npos;
    const bool ok = !typed || readRealField(std::string_view(text).substr(0, 11), v);
    if (ok) m.param[f.slot] = v;
    // Rewritten after every entry, accepted or not, so the field shows the stored value whatever
    // was done to it during editing.
    con.writeText(f.row, f.col, paramText(f, m.param[f.slot]));
    if (!ok) {
      con.write("\a");
      continue;
    }
    // Only End leaves, and only after an acceptable or blank entry. Every other key, Esc included,
    // goes on to the next field, and from the last back to the first.
    if (key == key::scan::End) break;
    at = (at + 1) % order.size();
  }
  con.clearScreen();
  const std::string_view code = m.modelCode.view();
  // The tests run from 4 downwards and the last that applies wins: with param[2] at 0 the count is
  // 2, even if param[3] is not 0.
  m.nParams = 4;
  if (m.param[3] == 0 || code == "HT60") m.nParams = 3;
  if (m.param[2] == 0 || code == "TH35") m.nParams = 2;
  con.lastKey = key::scan::End;
}

namespace {

struct Mark {
  int row, col;
  std::size_t slot;  // paramFixed index, 0-based
};

// The marks of each model, row by row.
std::vector<std::vector<Mark>> marksOf(std::string_view code) {
  // Each inner list is one screen row. NU75 has slot 3 above slot 2, so the order of the rows is
  // not that of the parameters.
  if (code == "HT60") return {{{6, 24, 0}, {6, 43, 1}, {6, 71, 2}}};
  if (code == "HT64") return {{{6, 24, 0}, {6, 43, 1}, {6, 71, 2}}, {{8, 43, 3}}};
  if (code == "NU75") return {{{6, 24, 0}, {6, 43, 1}}, {{8, 43, 3}}, {{10, 43, 2}}};
  return {{{6, 24, 0}, {6, 43, 1}}};
}

void runFixedFreeForm(Keyboard& kb, DataSet& ds, RunFlags& flags) {
  using namespace key::scan;
  Console& con = kb.console;
  ModelParameters& m = ds.model;
  showModelBlock(con, ds, flags);
  con.writeText(22, 15, "Press return to toggle, arrow keys to move");
  con.writeText(23, 30, "Use <end> key to exit");
  const auto rows = marksOf(m.modelCode.view());
  std::size_t r = 0, k = 0;
  // Both words are five characters wide, so one fully covers the other and anything typed over it.
  auto markText = [&](const Mark& mk) { return m.paramFixed[mk.slot] ? "FIXED" : " FREE"; };
  for (;;) {
    const Mark& mk = rows[r][k];
    con.paintAttributes(mk.row, mk.col, 5, con.color(2));
    prepareField(kb, mk.row, mk.col, 5);
    con.setCursor(mk.row, mk.col);
    std::string typed(5, ' ');
    const int key = EBDLIN(kb, std::span<char>(typed));
    con.paintAttributes(mk.row, mk.col, 5, con.color(1));
    con.writeText(mk.row, mk.col, markText(mk));  // what was typed over the mark goes
    switch (key) {
      // The return key of the prompt arrives here as 0; the text typed before it is ignored.
      case 0:
        m.paramFixed[mk.slot] = !m.paramFixed[mk.slot];
        con.writeText(mk.row, mk.col, markText(mk));
        break;
      case Left:
      case Right:
        if (key == Left ? k == 0 : k + 1 >= rows[r].size())
          con.beep();
        else
          k = key == Left ? k - 1 : k + 1;
        break;
      case Up:
        if (r == 0) {
          con.beep();
        } else {
          --r;
          // Going up to the first row lands on its second mark, which is at column 43 like the
          // marks of the lower rows. Those rows have a single mark, so 0 is the only valid index
          // there.
          k = r == 0 ? 1 : 0;
        }
        break;
      case Down:
        if (r + 1 >= rows.size()) {
          con.beep();
        } else {
          ++r;
          k = 0;
        }
        break;
      case Home:
        r = k = 0;
        break;
      case End:
        con.clearScreen();
        con.lastKey = End;
        return;
      default:
        con.beep();
        break;
    }
  }
}

}  // namespace

void FIXFS(Keyboard& kb, DataSet& ds, RunFlags& flags) {
  Console& con = kb.console;
  for (;;) {
    runFixedFreeForm(kb, ds, flags);
    const auto& fixed = ds.model.paramFixed;
    // Only the first three flags count; a free fourth parameter does not satisfy the check. The
    // form then starts again with the toggles as they were left.
    if (!(fixed[0] && fixed[1] && fixed[2])) return;
    con.writeLine(" AT LEAST ONE PARAMETER MUST BE FREE");
    con.writeLine(" \aPRESS ANY KEY TO CONTINUE EDITING ....");
    int ch = 0;
    // This key overwrites lastKey, but the form runs again before the return and sets it to End.
    KBDIN(con, ch, con.lastKey);
  }
}

}  // namespace veldo
