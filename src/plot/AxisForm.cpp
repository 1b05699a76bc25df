/*
 * Runs the console form in which the user chooses the kind and scaling of the plot axes. FIXPLT
 * asks four yes/no questions and, only when automatic scaling is declined, goes on to LOGPAR or
 * LINPAR for the x axis and both y-axis sets. Those two show the current values and then edit them
 * in place, directly in the AxisSettings of the data set. Their last integer shares one field: the
 * lowest decade on a log axis, the minor division count on a linear one.
 */
#include <cmath>

#include "forms/Fields.h"
#include "plot/PlotForms.h"

namespace veldo {

namespace {
void heading(Console& con, int row, bool vertical) {
  con.writeText(row, 10, "SPECIFICATIONS FOR ");
  // Column 29 directly follows the 19 characters written from column 10.
  con.writeText(row, 29, vertical ? "VERTICAL AXIS" : "HORIZONTAL AXIS");
}
}  // namespace

void LOGPAR(Keyboard& kb, float& divSize, std::int16_t& divCount, float& start, float& step,
            std::int16_t& lowDecade, int row, bool vertical) {
  Console& con = kb.console;
  heading(con, row, vertical);
  con.writeText(row + 1, 5, "DECADE SIZE (IN):");
  con.writeText(row + 1, 32, "# DECADES:");
  con.writeText(row + 1, 47, "LOWEST DECADE IS 10**");
  // Drawing a downward log axis leaves its division size negative; the form edits the magnitude,
  // within 0.01 to 100.
  divSize = std::fabs(divSize);
  FPNOUT(con, row + 1, 23, divSize, 8);
  INTOUT(con, row + 1, 43, divCount, 3);
  INTOUT(con, row + 1, 69, lowDecade, 3);
  GETFPN(kb, row + 1, 23, divSize, 8, 0.01f, 100.0f);
  GETINT(kb, row + 1, 43, divCount, 3, 1, 100);
  GETINT(kb, row + 1, 69, lowDecade, 3, -20, 20);
  // A log axis is placed by its lowest decade alone, so FINDAS ignores both of these.
  start = 0.0f;
  step = 0.0f;
}

void LINPAR(Keyboard& kb, float& divSize, std::int16_t& divCount, float& start, float& step,
            std::int16_t& minorCount, int row, bool vertical) {
  Console& con = kb.console;
  heading(con, row, vertical);
  con.writeText(row + 1, 5, "MAJOR DIV: SIZE (IN):");
  con.writeText(row + 1, 37, "NUMBER:");
  con.writeText(row + 1, 50, "No. MINOR DIV:");
  con.writeText(row + 2, 5, "LABELS: START:");
  con.writeText(row + 2, 32, "INCREMENT:");
  // The current values all go up before the first read, so the whole form is visible while the
  // user edits.
  FPNOUT(con, row + 1, 27, divSize, 8);
  INTOUT(con, row + 1, 45, divCount, 2);
  INTOUT(con, row + 1, 65, minorCount, 2);
  FPNOUT(con, row + 2, 22, start, 8);
  FPNOUT(con, row + 2, 43, step, 8);
  GETFPN(kb, row + 1, 27, divSize, 8, 0.01f, 100.0f);
  GETINT(kb, row + 1, 45, divCount, 2, 1, 50);
  GETINT(kb, row + 1, 65, minorCount, 2, 1, 50);
  GETFPN(kb, row + 2, 22, start, 8, -1.0e20f, 1.0e20f);
  GETFPN(kb, row + 2, 43, step, 8, -1.0e20f, 1.0e20f);
}

void FIXPLT(PlotContext& pc, Keyboard& kb) {
  Console& con = kb.console;
  AxisSettings& a = pc.ds.axes;
  con.clearScreen();
  con.writeText(2, 10, "LOGARITHMIC X AXIS:");
  con.writeText(4, 10, "LOGARITHMIC Y AXIS:");
  con.writeText(6, 10, "VERTICAL AXIS INCREASES DOWNWARDS:");
  con.writeText(8, 10, "AUTOMATIC SCALING:");
  // The form asks the opposite of the stored flag, so the answer is inverted again after the
  // reads.
  bool automatic = !a.manualScale;
  NOYES(con, 2, 30, a.xLog);
  NOYES(con, 4, 30, a.yLog);
  NOYES(con, 6, 45, a.yDown);
  NOYES(con, 8, 30, automatic);
  GETANS(kb, 2, 30, a.xLog);
  GETANS(kb, 4, 30, a.yLog);
  GETANS(kb, 6, 45, a.yDown);
  GETANS(kb, 8, 30, automatic);
  a.manualScale = !automatic;
  if (a.manualScale) {
    if (a.xLog)
      LOGPAR(kb, a.xDivSize, a.xDivCount, a.xStart, a.xStep, a.xMinorCount, 12, false);
    else
      LINPAR(kb, a.xDivSize, a.xDivCount, a.xStart, a.xStep, a.xMinorCount, 12, false);
    if (a.yLog) {
      LOGPAR(kb, a.yDivSize, a.yDivCount, a.yStart, a.yStep, a.yMinorCount, 16, true);
      // The second y set, used for flow rates, follows the same yLog answer. Each block fills at
      // most three rows, so starts at 12, 16 and 20 do not overlap.
      LOGPAR(kb, a.altYDivSize, a.altYDivCount, a.altYStart, a.altYStep, a.altYMinorCount, 20,
             true);
    } else {
      LINPAR(kb, a.yDivSize, a.yDivCount, a.yStart, a.yStep, a.yMinorCount, 16, true);
      LINPAR(kb, a.altYDivSize, a.altYDivCount, a.altYStart, a.altYStep, a.altYMinorCount, 20,
             true);
    }
  }
  con.setCursor(23, 79);
}

}  // namespace veldo
