#pragma once
// An observer for numerics that run on a worker thread: what they would show is kept, to
// be shown on the real observer later, in the order the work would have come one piece
// after another; their stop request is a flag that the thread watching the real console
// sets when the user presses Ctrl-K.

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "model/NumericsObserver.h"

namespace veldo {

class RecordingObserver : public NumericsObserver {
 public:
  enum class Kind {
    Line,
    CalcStarted,
    CalcFinished,
    ErrorLineStarted,
    ErrorLineValue,
    FitFinished,
    SearchTrial
  };
  struct Event {
    Kind kind;
    std::string text;
    float value = 0;
    bool flag = false;
  };

  explicit RecordingObserver(const std::atomic<bool>& stop) : stop_(stop) {}

  bool stopRequested() override { return armed_ && stop_.load(std::memory_order_relaxed); }
  void armStop() override { armed_ = true; }
  void disarmStop() override { armed_ = false; }
  void printLine(std::string_view line) override {
    events.push_back({Kind::Line, std::string(line)});
  }
  void calculationStarted(bool on) override { events.push_back({Kind::CalcStarted, {}, 0, on}); }
  void calculationFinished(bool on) override { events.push_back({Kind::CalcFinished, {}, 0, on}); }
  void errorLineStarted(std::string_view name) override {
    events.push_back({Kind::ErrorLineStarted, std::string(name)});
  }
  void errorLineValue(float percent) override {
    events.push_back({Kind::ErrorLineValue, {}, percent});
  }
  void fitFinished(std::string_view line) override {
    events.push_back({Kind::FitFinished, std::string(line)});
  }
  void searchTrial() override { events.push_back({Kind::SearchTrial, {}}); }

  // Shows what was kept on another observer, in the order it came.
  void replay(NumericsObserver& to) const {
    for (const Event& e : events) {
      switch (e.kind) {
        case Kind::Line:
          to.printLine(e.text);
          break;
        case Kind::CalcStarted:
          to.calculationStarted(e.flag);
          break;
        case Kind::CalcFinished:
          to.calculationFinished(e.flag);
          break;
        case Kind::ErrorLineStarted:
          to.errorLineStarted(e.text);
          break;
        case Kind::ErrorLineValue:
          to.errorLineValue(e.value);
          break;
        case Kind::FitFinished:
          to.fitFinished(e.text);
          break;
        case Kind::SearchTrial:
          to.searchTrial();
          break;
      }
    }
  }
  // Whether the spline was asked for a value off its table: it then answers with the value
  // it gave last, which on a worker comes from other work than one after another.
  bool offTable() const {
    for (const Event& e : events)
      if (e.kind == Kind::Line && e.text.rfind(" SPLINU:", 0) == 0) return true;
    return false;
  }

  std::vector<Event> events;

 private:
  const std::atomic<bool>& stop_;
  bool armed_ = false;
};

}  // namespace veldo
