// A fit with no console at all (this program links the fit and model libraries only): the
// numerics report to a recording observer, which also stands in for Ctrl-K.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublishedData.h"
#include "fit/Equivalence.h"
#include "fit/Inversion.h"
#include "model/Calc.h"
#include "model/NumericsObserver.h"

namespace veldo::test {
namespace {

// Keeps every report as a short line; stops once stopAfterPolls polls have been made.
class RecordingObserver : public NumericsObserver {
 public:
  std::vector<std::string> events;
  std::vector<float> errorValues;
  int polls = 0, calcsStarted = 0, calcsFinished = 0;
  int stopAfterPolls = -1;
  bool armed = false;

  bool stopRequested() override {
    ++polls;
    return armed && stopAfterPolls >= 0 && polls > stopAfterPolls;
  }
  void armStop() override { armed = true; }
  void disarmStop() override { armed = false; }
  void printLine(std::string_view line) override { events.push_back("line " + std::string(line)); }
  void calculationStarted(bool screen) override {
    ++calcsStarted;
    if (screen) events.push_back("calc on screen");
  }
  void calculationFinished(bool) override { ++calcsFinished; }
  void errorLineStarted(std::string_view name) override {
    events.push_back("error line " + std::string(name));
  }
  void errorLineValue(float percent) override { errorValues.push_back(percent); }
  void fitFinished(std::string_view line) override { events.push_back("end" + std::string(line)); }
  void derivativesStarted(int) override { events.push_back("derivatives"); }
  float acceptableLevel(float, float proposed, float, float) override {
    events.push_back("level asked");
    return proposed;
  }
  void boundFound(int, bool, float) override { events.push_back("bound"); }
};

struct QuietFit {
  DataSet ds;
  RunFlags flags;
  ForwardSettings settings;
  ModelTable table;
  InvWork inv;
  RecordingObserver observer;
  ForwardContext fwd{ds, flags, settings, table, observer};
  FitContext fc{fwd, inv};

  void readOudekor() {
    ASSERT_TRUE(readPublished(std::string(VELDO_SHARED_DATA) + "/tests/OUDEKOR.txt", ds));
    ds.model.param[0] = 1e-3f;  // a rough start: S, T
    ds.model.param[1] = 100.0f;
  }
};

TEST(ObserverFit, APublishedTestFitsWithoutAConsole) {
  QuietFit f;
  f.readOudekor();
  f.observer.armStop();
  const int k = INVERT(f.fc, 60, 1.001f, 0.0f);
  f.observer.disarmStop();
  // Theis: S 1.6e-4 to 1.7e-4, T 392 m2/d from the type curve.
  EXPECT_NEAR(f.ds.model.param[0] / 1.7e-4f, 1.0f, 0.25f);
  EXPECT_NEAR(f.ds.model.param[1] / 392.0f, 1.0f, 0.25f);
  ASSERT_GE(f.observer.events.size(), 2u);
  EXPECT_EQ(f.observer.events.front(), "error line OUDEKOR");
  EXPECT_EQ(f.observer.events.back(), "end CONVERGENCE IN " + std::string(k < 10 ? "  " : " ") +
                                          std::to_string(k) + " ITERATIONS");
  // One value before the first step and one after each.
  ASSERT_EQ(f.observer.errorValues.size(), static_cast<std::size_t>(k + 1));
  EXPECT_LT(f.observer.errorValues.back(), f.observer.errorValues.front());
  EXPECT_FLOAT_EQ(f.observer.errorValues.back(), f.ds.fitErrorPercent);
  // Without the interpretation screen nothing of it is reported.
  for (const std::string& e : f.observer.events) {
    EXPECT_NE(e, "derivatives");
    EXPECT_NE(e, "calc on screen");
  }
  EXPECT_GT(f.observer.polls, f.observer.calcsStarted);
}

TEST(ObserverFit, TheObserversStopEndsTheFitAtOnce) {
  QuietFit f;
  f.readOudekor();
  f.observer.stopAfterPolls = 50;
  f.observer.armStop();
  INVERT(f.fc, 60, 1.001f, 0.0f);
  EXPECT_TRUE(f.inv.stopped);
  EXPECT_EQ(f.observer.events.back(), "end CONVERGENCE IN   1 ITERATIONS");
  // The calculation that saw the stop never reported an end.
  EXPECT_LT(f.observer.calcsFinished, f.observer.calcsStarted);
}

TEST(ObserverFit, ASubmittedEquivalenceAnalysisAsksNothing) {
  QuietFit f;
  f.readOudekor();
  f.observer.armStop();
  INVERT(f.fc, 60, 1.001f, 0.0f);
  ASSERT_TRUE(f.flags.resolutionValid);
  f.flags.submitted = true;
  f.observer.events.clear();
  EXPECT_TRUE(PARBND(f.fc));
  EXPECT_TRUE(f.observer.events.empty());
  EXPECT_TRUE(f.flags.equivalenceValid);
  EXPECT_LT(f.ds.paramLow[1], f.ds.model.param[1]);
  EXPECT_GT(f.ds.paramHigh[1], f.ds.model.param[1]);
}

}  // namespace
}  // namespace veldo::test
