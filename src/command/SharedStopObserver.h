#pragma once
// The observer of the fits BATCH runs in their turn on the real screen while its workers
// fit the data sets ahead: everything goes to the screen, and the stop is shared both
// ways. A Ctrl-K the screen sees stops every worker at its next poll, and a Ctrl-K seen
// while the batch waited for a worker stops this fit too, at its first poll, as it would
// have stopped the fit one after another.

#include <atomic>

#include "model/NumericsObserver.h"

namespace veldo {

class SharedStopObserver : public NumericsObserver {
 public:
  SharedStopObserver(NumericsObserver& screen, std::atomic<bool>& stop)
      : screen_(screen), stop_(stop) {}

  bool stopRequested() override {
    if (!armed_) return false;
    if (stop_.load(std::memory_order_relaxed)) return true;
    if (!screen_.stopRequested()) return false;
    stop_ = true;
    return true;
  }
  void armStop() override {
    armed_ = true;
    screen_.armStop();
  }
  void disarmStop() override {
    armed_ = false;
    screen_.disarmStop();
  }
  void printLine(std::string_view line) override { screen_.printLine(line); }
  void calculationStarted(bool on) override { screen_.calculationStarted(on); }
  void calculationFinished(bool on) override { screen_.calculationFinished(on); }
  void errorLineStarted(std::string_view name) override { screen_.errorLineStarted(name); }
  void errorLineValue(float percent) override { screen_.errorLineValue(percent); }
  void fitFinished(std::string_view line) override { screen_.fitFinished(line); }
  void derivativesStarted(int count) override { screen_.derivativesStarted(count); }
  void derivativeColumn(int column) override { screen_.derivativeColumn(column); }
  void solving() override { screen_.solving(); }
  void stepEnded() override { screen_.stepEnded(); }
  void selectPen(int colour) override { screen_.selectPen(colour); }
  bool setXor(bool on) override { return screen_.setXor(on); }
  void drawCurve(const float* values, int n) override { screen_.drawCurve(values, n); }
  float acceptableLevel(float best, float proposed, float low, float high) override {
    return screen_.acceptableLevel(best, proposed, low, high);
  }
  void equivalenceTable(const float* params, int n, int count) override {
    screen_.equivalenceTable(params, n, count);
  }
  void searchStarted(int j) override { screen_.searchStarted(j); }
  void searchEnd(bool upper) override { screen_.searchEnd(upper); }
  void searchTrial() override { screen_.searchTrial(); }
  void boundFound(int i, bool upper, float value) override { screen_.boundFound(i, upper, value); }
  void searchFinished(int j) override { screen_.searchFinished(j); }
  void equivalenceFinished() override { screen_.equivalenceFinished(); }

 private:
  NumericsObserver& screen_;
  std::atomic<bool>& stop_;
  bool armed_ = false;
};

}  // namespace veldo
