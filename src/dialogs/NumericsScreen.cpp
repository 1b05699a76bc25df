/*
 * Turns progress reports from the numerics into text at fixed screen positions, where later calls
 * overwrite just the part that changed. Calls therefore come in pairs or sequences: a start call
 * lays out the text or saves the cells that its later calls fill in, extend or erase. The running
 * error line is the exception, since its position is carried from call to call in errLineRow_ and
 * errLineCol_.
 */
#include "dialogs/NumericsScreen.h"

#include <string>

#include "dialogs/TempMessage.h"
#include "fit/Inversion.h"
#include "forms/Fields.h"
#include "forms/InputState.h"

namespace veldo {

namespace {

constexpr std::string_view kWorking = "WORKING";
constexpr std::string_view kCalculating = "CALCULATING -<ctrl-K> to ABORT";
// The length must equal the cell count of underWorking_, which decides how many cells CTMPDS
// writes.
static_assert(kWorking.size() == 7);

}  // namespace

// The progress message: on the interpretation screen a line at row 22, elsewhere a
// blinking "WORKING" in the middle of the text screen over cells put back afterwards.
void NumericsScreen::calculationStarted(bool onInterpretationScreen) {
  if (onInterpretationScreen) {
    if (calculationPen) calculationPen(11);
    console_.writeText(22, 9, kCalculating);
  } else {
    // Adding 128 sets the blink bit of the text attribute.
    CTMPDS(console_, 12, 36, underWorking_, kWorking, console_.color(3) + 128);
  }
}

void NumericsScreen::calculationFinished(bool onInterpretationScreen) {
  if (onInterpretationScreen) {
    console_.writeText(22, 9, std::string(kCalculating.size(), ' '));
  } else {
    // The negative attribute makes CTMPDS put the saved cells back; the text is then ignored. Row,
    // column and array must match those of the start call.
    CTMPDS(console_, 12, 36, underWorking_, kWorking, -(console_.color(3) + 128));
  }
}

void NumericsScreen::errorLineStarted(std::string_view dataSetName) {
  // The line begins wherever the cursor stands, and errorLineValue relies on the position stored
  // here.
  console_.getCursor(errLineRow_, errLineCol_);
  const std::string text = std::string(dataSetName) + ":";
  console_.writeText(errLineRow_, errLineCol_, text);
  errLineCol_ += static_cast<int>(text.size());
}

void NumericsScreen::errorLineValue(float percent) {
  const std::string text = errorText(percent);
  console_.writeText(errLineRow_, errLineCol_, text + " %");
  errLineCol_ += static_cast<int>(text.size()) + 2;
  // Past column 72 the next value might not fit on the row, so the line is ended and the new
  // position is read back from the console.
  if (errLineCol_ > 72) {
    console_.writeLine("");
    console_.getCursor(errLineRow_, errLineCol_);
  }
}

void NumericsScreen::fitFinished(std::string_view closingLine) {
  int row, col;
  console_.getCursor(row, col);
  // Ends a partly written error line first, so that the closing line starts at column 0.
  if (col != 0) console_.writeLine("");
  console_.writeLine(closingLine);
}

void NumericsScreen::derivativesStarted(int count) {
  // The gaps take the column number at 48 and the count at 54. This text, the one in solving() and
  // the blanks in stepEnded() are all 17 characters long, so each fully covers the one before.
  console_.writeText(22, 40, "PARTIAL    OF    ");
  INTOUT(console_, 22, 54, count, 2);
}

void NumericsScreen::derivativeColumn(int column) { INTOUT(console_, 22, 48, column, 2); }

void NumericsScreen::solving() { console_.writeText(22, 40, "SOLVE AND TEST..."); }

void NumericsScreen::stepEnded() { console_.writeText(22, 40, std::string(17, ' ')); }

float NumericsScreen::acceptableLevel(float best, float proposed, float low, float high) {
  Console& con = console_;
  float level = proposed;
  con.clearScreen();
  con.writeText(5, 10, "BEST FIT ERROR IS:");
  FPNOUT(con, 5, 29, best, 8);
  con.writeText(6, 10, "ACCEPTABLE MODELS HAVE ERRORS LESS THAN:         %");
  // The eight-character field fills columns 51 to 58, just before the "%" at 59.
  FPNOUT(con, 6, 51, level, 8);
  con.writeText(8, 10, "ENTER NEW ERROR LEVEL IF DESIRED");
  con.writeText(9, 10, "BETWEEN         % AND         %");
  FPNOUT(con, 9, 18, low, 8);
  FPNOUT(con, 9, 32, high, 8);
  // Typing replaces the level shown (the in-place form would take the "%" behind the
  // field into the number).
  if (keyboard) GETFPN(*keyboard, 6, 51, level, 8, low, high);
  return level;
}

void NumericsScreen::equivalenceTable(const float* params, int n, int count) {
  Console& con = console_;
  con.clearScreen();
  con.writeText(1, 10, "PARAMETER    OF   :       BOUND");
  INTOUT(con, 1, 26, count, 2);
  con.writeText(3, 28, "PARAMETERS:");
  con.writeText(4, 13, "NUMBER    MINIMUM   BEST FIT     MAXIMUM");
  for (int i = 0; i < n; ++i) {
    INTOUT(con, 6 + i, 12, i + 1, 2);
    // Minimum and maximum start out as the best fit value; boundFound later replaces them one at a
    // time.
    for (int col : {20, 31, 43}) FPNOUT(con, 6 + i, col, params[i], 10);
  }
}

void NumericsScreen::searchStarted(int j) {
  console_.writeText(6 + j, 9, "->");
  // j counts from 0 but is shown from 1: j = 2 marks row 8 and shows parameter 3.
  INTOUT(console_, 1, 20, j + 1, 2);
}

void NumericsScreen::searchEnd(bool upper) { console_.writeText(1, 30, upper ? "UPPER" : "LOWER"); }

void NumericsScreen::searchTrial() { console_.writeText(20, 0, std::string(79, ' ')); }

void NumericsScreen::boundFound(int i, bool upper, float value) {
  // Columns 20 and 43 are the minimum and maximum of equivalenceTable; the best fit at 31 stays.
  FPNOUT(console_, 6 + i, upper ? 43 : 20, value, 10);
}

void NumericsScreen::searchFinished(int j) { console_.writeText(6 + j, 9, "  "); }

void NumericsScreen::equivalenceFinished() {
  console_.setCursor(20, 0);
  // Holds the finished table on the screen until a key is pressed.
  console_.waitKey();
}

}  // namespace veldo
