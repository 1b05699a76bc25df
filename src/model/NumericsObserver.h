#pragma once
// What the numerics (CALC, INVERT and ADJUST, RESOLV, PARBND and ESEARC) tell whoever
// watches them, and the few things they ask: whether to stop (Ctrl-K), and the acceptable
// error level of an equivalence analysis. The numerics decide when; the observer decides
// how it shows. Every call has a default that shows nothing and never stops, so a bare
// NumericsObserver runs a fit without any screen (tests, tools), and the screen of the
// program (dialogs/NumericsScreen.h) overrides what it shows.
//
// The calls about the interpretation screen (derivatives, solving, trial curves, the
// equivalence table) come only while that screen or the analysis form is up; the numerics
// make none of them for a submitted data set.

#include <string_view>

namespace veldo {

class NumericsObserver {
 public:
  virtual ~NumericsObserver() = default;

  // --- Stopping (Ctrl-K) ---
  // Polled at every table point, observation and rate step of a calculation: keep it cheap.
  virtual bool stopRequested() { return false; }
  // From now on a Ctrl-K stops the work (armed), or no longer does and is forgotten.
  virtual void armStop() {}
  virtual void disarmStop() {}

  // --- Text ---
  // A line of text for the user (warnings of the model functions, messages of the fit).
  virtual void printLine(std::string_view line) { (void)line; }

  // --- The forward calculation ---
  // CALC starts; it has ended (not called when it was stopped). onInterpretationScreen:
  // the interpretation screen is up.
  virtual void calculationStarted(bool onInterpretationScreen) { (void)onInterpretationScreen; }
  virtual void calculationFinished(bool onInterpretationScreen) { (void)onInterpretationScreen; }

  // --- The fit ---
  // The running error line: started for a data set; the percent error after a step.
  virtual void errorLineStarted(std::string_view dataSetName) { (void)dataSetName; }
  virtual void errorLineValue(float percent) { (void)percent; }
  // The closing line of INVERT (" CONVERGENCE IN   3 ITERATIONS"), on a line of its own.
  virtual void fitFinished(std::string_view closingLine) { (void)closingLine; }
  // One step on the interpretation screen: the derivatives of count parameters are taken,
  // that of parameter column (1-based) now; the damped system is solved and tested; the
  // step has ended.
  virtual void derivativesStarted(int count) { (void)count; }
  virtual void derivativeColumn(int column) { (void)column; }
  virtual void solving() {}
  virtual void stepEnded() {}
  // Trial curves on the interpretation screen: the pen colour (11 for trial curves, 15
  // afterwards); the exclusive-or mode (returns the mode it replaced); a curve of values
  // against the observation times of the data set, which in exclusive-or mode a second
  // draw of the same curve removes.
  virtual void selectPen(int colour) { (void)colour; }
  virtual bool setXor(bool on) {
    (void)on;
    return false;
  }
  virtual void drawCurve(const float* values, int n) {
    (void)values;
    (void)n;
  }

  // --- The equivalence analysis ---
  // The acceptable error level (percent) to search for: proposed unless the user enters
  // another between low and high. best: the best-fit percent error.
  virtual float acceptableLevel(float best, float proposed, float low, float high) {
    (void)best;
    (void)low;
    (void)high;
    return proposed;
  }
  // The table of the n parameters, each at its best-fit value (params[0..n-1]); count is
  // the number of parameters the heading names.
  virtual void equivalenceTable(const float* params, int n, int count) {
    (void)params;
    (void)n;
    (void)count;
  }
  // The search along parameter j (0-based) begins; its upper or lower end is searched.
  virtual void searchStarted(int j) { (void)j; }
  virtual void searchEnd(bool upper) { (void)upper; }
  // A trial model of the search has been computed.
  virtual void searchTrial() {}
  // The range of parameter i (0-based) grew: its new maximum (upper) or minimum.
  virtual void boundFound(int i, bool upper, float value) {
    (void)i;
    (void)upper;
    (void)value;
  }
  // The search along parameter j is done; the whole analysis is done (not stopped).
  virtual void searchFinished(int j) { (void)j; }
  virtual void equivalenceFinished() {}
};

}  // namespace veldo
