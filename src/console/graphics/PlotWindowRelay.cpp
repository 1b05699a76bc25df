/*
 * Wraps a terminal backend and decides, frame by frame, whether a desktop window stands beside it.
 * present opens and closes that window, and the key methods look at window_ to choose between
 * asking the terminal alone and polling both sources.
 */
#include "console/graphics/PlotWindowRelay.h"

#include <cstdlib>
#include <string>

#include "console/graphics/WindowBackend.h"

namespace veldo {

namespace {

class PlotWindowRelay : public ConsoleBackend {
 public:
  explicit PlotWindowRelay(std::unique_ptr<ConsoleBackend> terminal)
      : terminal_(std::move(terminal)) {
    const char* off = std::getenv("VELDO_NO_WINDOW");
    // Unset, empty or exactly "0" leaves windows allowed; another value, even "no", turns them
    // off. The null test must come before the std::string is built.
    allowed_ = displayAvailable() && !(off && *off && std::string(off) != "0");
  }

  void present(const TextGrid& grid, const Surface* graphics) override {
    terminal_->present(grid, graphics);
    if (graphics && allowed_ && !window_) {
      std::string why;
      window_ = ScreenWindow::open("VELDO plot", why);
      if (!window_) allowed_ = false;  // no window this run; the blocks remain
    }
    // This runs before show, so show is reached only with a surface.
    if (!graphics) window_.reset();
    if (window_) window_->show(grid, graphics);
  }

  key::Code readKey(bool wait) override {
    if (!window_) return terminal_->readKey(wait);
    // Waiting inside either source would miss keys from the other, so both are polled, window
    // first, with a pause of one hundredth between rounds.
    for (;;) {
      if (const key::Code k = window_->readKey(false)) return k;
      if (const key::Code k = terminal_->readKey(false)) return k;
      if (!wait) return 0;
      terminal_->sleepHundredths(1);
    }
  }
  key::Code readKeyWhileBusy() override {
    if (window_)
      if (const key::Code k = window_->readKey(false)) return k;
    return terminal_->readKeyWhileBusy();
  }
  void textWritten(int row, int col, std::string_view text) override {
    terminal_->textWritten(row, col, text);
  }
  void sound(int cycles, int delay) override { terminal_->sound(cycles, delay); }
  long hundredthsOfDay() override { return terminal_->hundredthsOfDay(); }
  void sleepHundredths(int n) override { terminal_->sleepHundredths(n); }
  void suspend() override {
    // allowed_ stays as it was, so the next graphics frame after resume can open a new window.
    window_.reset();
    terminal_->suspend();
  }
  void resume() override { terminal_->resume(); }
  bool interactive() const override { return terminal_->interactive(); }

 private:
  std::unique_ptr<ConsoleBackend> terminal_;
  std::unique_ptr<ScreenWindow> window_;
  bool allowed_ = false;
};

}  // namespace

std::unique_ptr<ConsoleBackend> withPlotWindow(std::unique_ptr<ConsoleBackend> terminal) {
  return std::make_unique<PlotWindowRelay>(std::move(terminal));
}

}  // namespace veldo
