#pragma once
// The numerics on the program's screen: the observer that CALC, the fit and the
// equivalence analysis report to when a user watches. It writes the progress message
// (a blinking "WORKING" over the text screen, or row 22 of the interpretation screen), the
// running error line, the step line of the interpretation screen and the equivalence
// form with its table; it polls Ctrl-K on the console and asks the acceptable level with
// the field editor. How trial curves are drawn is the interpretation screen's to plug in.

#include <array>
#include <functional>
#include <string_view>

#include "console/Console.h"
#include "model/NumericsObserver.h"

namespace veldo {

struct Keyboard;

// What the interpretation screen plugs in for the trial curves of a fit. With a hook
// empty, that part is not drawn.
struct FitScreenHooks {
  // Selects the screen pen colour (11 for trial curves, 15 afterwards).
  std::function<void(int colour)> selectPen;
  // Sets the exclusive-or drawing mode and returns the mode it replaced.
  std::function<bool(bool on)> setXor;
  // Draws values(0..n-1) against the observation times of the data set in the current
  // pen mode; in exclusive-or mode a second draw of the same curve removes it.
  std::function<void(const float* values, int n)> drawCurve;
};

class NumericsScreen : public NumericsObserver {
 public:
  // keyboard: the field editor for the acceptable level; without one the level proposed
  // is kept.
  explicit NumericsScreen(Console& console, Keyboard* kb = nullptr)
      : keyboard(kb), console_(console) {}

  // The fit's trial curves on the interpretation screen.
  FitScreenHooks curves;
  // The pen CALC selects (colour 11) before its progress line on the interpretation screen.
  std::function<void(int colour)> calculationPen;
  Keyboard* keyboard;

  Console& console() const { return console_; }

  bool stopRequested() override { return console_.LKILL(0); }
  void armStop() override { console_.LKILL(1); }
  void disarmStop() override { console_.LKILL(-1); }
  void printLine(std::string_view line) override { console_.writeLine(line); }

  void calculationStarted(bool onInterpretationScreen) override;
  void calculationFinished(bool onInterpretationScreen) override;

  void errorLineStarted(std::string_view dataSetName) override;
  void errorLineValue(float percent) override;
  void fitFinished(std::string_view closingLine) override;
  void derivativesStarted(int count) override;
  void derivativeColumn(int column) override;
  void solving() override;
  void stepEnded() override;
  void selectPen(int colour) override {
    if (curves.selectPen) curves.selectPen(colour);
  }
  bool setXor(bool on) override { return curves.setXor ? curves.setXor(on) : false; }
  void drawCurve(const float* values, int n) override {
    if (curves.drawCurve) curves.drawCurve(values, n);
  }

  float acceptableLevel(float best, float proposed, float low, float high) override;
  void equivalenceTable(const float* params, int n, int count) override;
  void searchStarted(int j) override;
  void searchEnd(bool upper) override;
  void searchTrial() override;
  void boundFound(int i, bool upper, float value) override;
  void searchFinished(int j) override;
  void equivalenceFinished() override;

 private:
  Console& console_;
  // The cells under the "WORKING" message, put back when the calculation ends.
  std::array<Cell, 7> underWorking_{};
  // Where the running error line goes on (screen row and column).
  int errLineRow_ = 0, errLineCol_ = 0;
};

}  // namespace veldo
