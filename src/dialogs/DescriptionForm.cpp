// The test description form (INFEFS): the names, texts, well geometry and test values of
// the data set, edited where the test description block shows them.

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "dialogs/DataSetForms.h"
#include "forms/Fields.h"
#include "forms/Keyboard.h"
#include "report/Listing.h"
#include "report/NumberForms.h"
#include "report/Sections.h"
#include "text/Words.h"

namespace veldo {

namespace {

// The typed entry appears behind the second prompt line: that text starts at column 9 and is 35
// characters long, so it ends just before column 44. The width covers the widest field, 30
// characters.
constexpr int kEchoRow = 23, kEchoCol = 44, kEchoWidth = 30;

// Text is stored as typed and Name in upper case. Number takes whatever can be read as a number.
// Top and Bottom are the ends of a well screen and are also checked against the aquifer thickness
// and each other.
enum class Kind { Text, Name, Number, Top, Bottom };

// One field of the form. Lines are those of the test description block (2, 4, ... 14).
struct Field {
  // Line and side together select the data set member in textOf and valueOf; row, col and width
  // only say where it stands on the screen. The row is the line less 1, so a change in the report
  // block's layout has to be followed here.
  int line;
  bool right;
  int row, col, width;
  Kind kind;
  int decimals = 0, formWidth = 0;  // the form a number is written back in
};

// The letters of the test code that decide which fields are present.
struct Layout {
  char well;      // F flowing (pumped) well, O observation well, P piezometer
  bool recovery;  // R
};

// Lines in the order the form visits them.
constexpr std::array<int, 11> kLines{2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14};

std::optional<Field> fieldAt(int line, bool right, Layout t) {
  const bool observed = t.well == 'O' || t.well == 'P';
  switch (line * 2 + (right ? 1 : 0)) {
    case 4:
      return Field{2, false, 1, 39, 8, Kind::Name};
    case 8:
      return Field{4, false, 3, 19, 30, Kind::Text};
    case 9:
      return Field{4, true, 3, 62, 10, Kind::Text};
    case 10:
      return Field{5, false, 4, 19, 30, Kind::Text};
    case 11:
      return Field{5, true, 4, 62, 5, Kind::Text};
    case 12:
      return Field{6, false, 5, 19, 30, Kind::Text};
    case 13:
      return Field{6, true, 5, 62, 8, Kind::Number, 2, 8};
    case 14:
      return Field{7, false, 6, 19, 30, Kind::Text};
    case 15:
      return Field{7, true, 6, 62, 8, Kind::Number, 2, 8};
    case 16:
      return Field{8, false, 7, 19, 30, Kind::Text};
    case 17:
      return Field{8, true, 7, 62, 8, Kind::Number, 2, 8};
    case 18:
      return Field{9, false, 8, 19, 8, Kind::Number, 3, 10};
    case 19:
      if (!t.recovery) return std::nullopt;
      return Field{9, true, 8, 62, 8, Kind::Number, 2, 8};
    case 20:
      if (observed) return Field{10, false, 9, 23, 5, Kind::Text};
      return Field{10, false, 9, 44, 10, Kind::Number, 3, 10};
    case 21:
      if (!observed) return std::nullopt;
      return Field{10, true, 9, 62, 8, Kind::Number, 3, 10};
    case 22:
      return Field{11, false, 10, 44, 10, Kind::Number, 3, 10};
    case 26:
      return Field{13, false, 12, 34, 8, Kind::Top, 3, 10};
    case 27:
      return Field{13, true, 12, 46, 8, Kind::Bottom, 2, 8};
    case 28:
      if (!observed) return std::nullopt;
      return Field{14, false, 13, 34, 8, Kind::Top, 3, 10};
    case 29:
      if (t.well != 'O') return std::nullopt;
      return Field{14, true, 13, 46, 8, Kind::Bottom, 2, 8};
    default:
      return std::nullopt;
  }
}

// The data set's texts and values behind the fields.
std::span<char> textOf(DataSet& ds, const Field& f) {
  switch (f.line) {
    case 2:
      return ds.dataSetName.c;
    case 4:
      return f.right ? std::span<char>(ds.testDate.c) : std::span<char>(ds.client.c);
    case 5:
      return f.right ? std::span<char>(ds.obsWellNo.c) : std::span<char>(ds.location.c);
    case 6:
      return ds.county.c;
    case 7:
      return ds.project.c;
    case 8:
      return ds.aquiferName.c;
    default:
      return ds.pumpWellNo.c;
  }
}

// Returns a reference into the data set, through which edit stores the accepted value. Call it
// only for the numeric kinds: any line without a case, a text line included, ends up at the
// observation well's screen.
float& valueOf(DataSet& ds, const Field& f) {
  switch (f.line) {
    case 6:
      return ds.testRate;
    case 7:
      return ds.wellDepth;
    case 8:
      return ds.aquiferThickness;
    case 9:
      return f.right ? ds.pumpDuration : ds.waterTable;
    case 10:
      return ds.obsRadius;
    case 11:
      return ds.casingRadius;
    case 13:
      return f.right ? ds.pumpScreenBottom : ds.pumpScreenTop;
    default:
      return f.right ? ds.obsScreenBottom : ds.obsScreenTop;
  }
}

// The other end of the same well screen.
float otherEnd(DataSet& ds, const Field& f) {
  if (f.line == 13) return f.right ? ds.pumpScreenTop : ds.pumpScreenBottom;
  return f.right ? ds.obsScreenTop : ds.obsScreenBottom;
}

class DescriptionForm {
 public:
  DescriptionForm(Keyboard& kb, DataSet& ds, RunFlags& flags)
      : kb_(kb),
        con_(kb.console),
        ds_(ds),
        flags_(flags),
        layout_{ds.testCode[2], ds.testCode[3] == 'R'} {}

  void run();

 private:
  Keyboard& kb_;
  Console& con_;
  DataSet& ds_;
  RunFlags& flags_;
  // Taken from the third and fourth letters of the test code when the form is built, so the test
  // type has to be settled before that.
  Layout layout_;
  int lineIndex_ = 0;
  bool right_ = false;

  // Indexes off either end of kLines give nothing, so the moves can probe a neighbouring line
  // without a range check of their own.
  std::optional<Field> at(int index, bool right) const {
    if (index < 0 || index >= static_cast<int>(kLines.size())) return std::nullopt;
    return fieldAt(kLines[static_cast<std::size_t>(index)], right, layout_);
  }
  // Dereferences without a check. Every move must therefore leave lineIndex_ and right_ on a field
  // that exists, which next and act ensure by probing with at first.
  Field current() const { return *at(lineIndex_, right_); }
  void go(int index, bool right) {
    lineIndex_ = index;
    right_ = right;
  }
  bool edit(const Field& f);  // false when the entry was refused
  void next();
  void act(int key);
};

// Reads one entry for the field and stores it if acceptable; the key that ended it is left in
// lastKey. A refused entry changes nothing in the data set.
bool DescriptionForm::edit(const Field& f) {
  FieldEditor& fe = kb_.field;
  fe.fieldRow = f.row;
  fe.fieldCol = f.col;
  // Saved before the editor runs, so that the field can be restored after a blank or refused
  // entry.
  const std::string shown = con_.readText(f.row, f.col, f.width);
  con_.paintAttributes(f.row, f.col, f.width, con_.color(2));
  fe.fieldStrip = false;
  fe.fieldStripRight = false;
  fe.fieldInPlace = false;
  fe.fieldLeftJustify = f.kind != Kind::Text && f.kind != Kind::Name;
  fe.fieldWidth = f.width;
  con_.setCursor(kEchoRow, kEchoCol);
  std::string text(static_cast<std::size_t>(f.width), ' ');
  con_.lastKey = EBDLIN(kb_, std::span<char>(text));
  con_.paintAttributes(f.row, f.col, f.width, con_.color(1));
  con_.writeText(kEchoRow, kEchoCol, std::string(kEchoWidth, ' '));
  // What F2 may have changed on the screen is put back unless a value is accepted.
  auto keepShown = [&] { con_.writeText(f.row, f.col, shown); };
  // A blank entry means no change and counts as accepted, which lets Enter and the arrows pass
  // through a field. It follows that a text cannot be erased by entering blanks.
  if (text.find_first_not_of(' ') == std::string::npos) {
    keepShown();
    return true;
  }
  if (f.kind == Kind::Text || f.kind == Kind::Name) {
    if (f.kind == Kind::Name)
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::span<char> target = textOf(ds_, f);
    // Blanking the whole target first keeps the tail of a longer old text from surviving behind a
    // shorter new one.
    std::fill(target.begin(), target.end(), ' ');
    std::copy_n(text.begin(), std::min(text.size(), target.size()), target.begin());
    con_.writeText(f.row, f.col, text);
    return true;
  }
  float v = 0;
  bool ok =
      readRealField(std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 10)), v);
  if (ok && f.kind != Kind::Number) {
    const float other = otherEnd(ds_, f);
    // Both ends may coincide, but top may not exceed bottom. To move a screen from 10..20 down to
    // 30..40, the bottom must be entered first: a top of 30 is refused while the bottom is still
    // 20.
    ok = v >= 0 && v <= ds_.aquiferThickness && (f.kind == Kind::Top ? v <= other : v >= other);
  }
  if (!ok) {
    keepShown();
    con_.beep();
    return false;
  }
  valueOf(ds_, f) = v;
  // The value is stored in full, but the screen takes only the first width characters of its form:
  // of a 10-character form an 8-wide field shows 8.
  con_.writeText(
      f.row, f.col,
      fixedForm(v, f.formWidth, f.decimals).substr(0, static_cast<std::size_t>(f.width)));
  return true;
}

// Enter and the keys without a move of their own: the right field of the line, else the
// left field of the next line; after the last field the name again.
void DescriptionForm::next() {
  if (!right_ && at(lineIndex_, true)) {
    right_ = true;
    return;
  }
  if (at(lineIndex_ + 1, false))
    go(lineIndex_ + 1, false);
  else
    go(0, false);
}

void DescriptionForm::act(int key) {
  using namespace key::scan;
  const int line = kLines[static_cast<std::size_t>(lineIndex_)];
  switch (key) {
    case Right:
      if (!right_ && at(lineIndex_, true))
        right_ = true;
      else
        con_.beep();
      break;
    case Left:
      if (right_)
        right_ = false;
      else
        con_.beep();
      break;
    case Up:
      if (!right_ && line > 2)
        go(lineIndex_ - 1, false);
      else if (right_ && line > 4)
        go(lineIndex_ - 1, at(lineIndex_ - 1, true).has_value());
      else
        con_.beep();
      break;
    case Down:
      if (!right_ && line < 14) {
        if (at(lineIndex_ + 1, false))
          go(lineIndex_ + 1, false);
        else
          go(0, false);
      } else if (right_ && ((line >= 4 && line <= 8) || line == 13)) {
        if (line == 13 && !at(lineIndex_ + 1, true))
          go(0, false);
        else
          go(lineIndex_ + 1, at(lineIndex_ + 1, true).has_value());
      } else {
        con_.beep();
      }
      break;
    case Home:
      go(0, false);
      break;
    default:
      next();
      break;
  }
}

void DescriptionForm::run() {
  con_.clearScreen();
  ListingChannel channel;
  ListingContext lc{channel, con_};
  ReportContext rc{lc, ds_, flags_};
  // The report block is written to the cleared screen before any editing, because edit picks up
  // the shown values from the places where the report put them.
  SOPINT(lc, kListScreen, ds_.dataSetName.view());
  INFOUT(rc);
  SOPTRM(lc);
  con_.writeText(22, 9, "Enter new data, use <F2> to edit data,");
  con_.writeText(23, 9, "or use Cursor keys to move or end: ");
  int key = 0;
  for (;;) {
    // The key that ended a refused entry is dropped with it, so even Esc or End does not leave the
    // form until the entry is accepted or left blank.
    if (!edit(current())) continue;  // refused: the same field again
    key = con_.lastKey;
    if (key == key::scan::Esc || key == key::scan::End) {
      // Without a positive test rate the form asks before it ends. Yes resumes at the field where
      // the key was pressed, not at the rate; no leaves with the rate as it is.
      if (ds_.testRate > 0) break;
      if (!con_.askYesNo(
              "VALUE OF FLOW RATE/DRAWDOWN; SHOULD BE POSITIVE!;DO YOU WANT TO CHANGE IT?"))
        break;
      continue;
    }
    act(key);
  }
  // Set again from the saved key, so the caller sees Esc or End even if the question has changed
  // lastKey.
  con_.lastKey = key;
  con_.clearScreen();
}

}  // namespace

void INFEFS(Keyboard& kb, DataSet& ds, RunFlags& flags, bool withType) {
  Console& console = kb.console;
  if (withType) TYPEFS(console, ds.testCode);
  console.clearScreen();
  // lastKey is looked at only when the type form has just run; otherwise an Esc left from an
  // earlier screen would end this form before it began.
  if (withType && console.lastKey == key::scan::Esc) return;
  DescriptionForm(kb, ds, flags).run();
}

}  // namespace veldo
