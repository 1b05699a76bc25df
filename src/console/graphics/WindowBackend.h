#pragma once
// The whole PC screen in a desktop window (SDL2): the 25 x 80 text grid drawn with the
// Terminus font, and the graphics modes at the adapter's resolution. The window can be
// resized; the screen is always shown at a whole-number scale. Keys arrive with the same
// codes as from the terminal (scan code x 256 + character), the error beep is a short
// tone (silently skipped without an audio device), closing the window types Ctrl-C (the
// program then asks whether to end).
//
//   std::string why;
//   if (auto w = makeWindowBackend(why)) Console console(std::move(w)); else report(why);

#include <deque>
#include <memory>
#include <string>

#include "console/Console.h"
#include "console/graphics/PngImage.h"
#include "console/graphics/Surface.h"

namespace veldo {

// The window itself, usable by any backend that wants to show a graphics screen on the
// desktop (the terminal backend opens one for its plots when a display is there).
class ScreenWindow {
 public:
  // Opens the window; nullptr and the reason when there is no display or SDL fails.
  static std::unique_ptr<ScreenWindow> open(const std::string& title, std::string& error);
  ~ScreenWindow();
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;

  // Shows the text grid, or the graphics surface when graphics is not null.
  void show(const TextGrid& grid, const Surface* graphics);
  // The next key: taken from the window's events, 0 when none is there and wait is false.
  key::Code readKey(bool wait);
  // A square-wave tone as the PC speaker makes it (cycles periods of 2 x delay loops).
  void tone(int cycles, int delay);
  // The window's pixels as shown now (window size, including any border of the scale).
  RgbPicture screenshot();
  // The picture shown, at the screen's own size (one pixel per screen pixel).
  int logicalWidth() const { return logicalW_; }
  int logicalHeight() const { return logicalH_; }
  int scale() const;
  // Sets the size of the window in desktop pixels, as the user's dragging would.
  void resize(int width, int height);
  // Handles the window's events (redraws, keys into the queue) without waiting.
  void pump() { pumpEvents(false); }
  // Puts a key event into the window's queue as the desktop would (for tests).
  static void injectKeyDown(int sdlKeycode, int sdlScancode, int modifiers);
  static void injectText(const std::string& utf8);
  static void injectQuit();

 private:
  ScreenWindow() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int logicalW_ = 640, logicalH_ = 400;
  void render(bool capture = false);
  void pumpEvents(bool wait);
};

class WindowBackend : public ConsoleBackend {
 public:
  explicit WindowBackend(std::unique_ptr<ScreenWindow> window) : window_(std::move(window)) {}
  void present(const TextGrid& grid, const Surface* graphics) override {
    window_->show(grid, graphics);
  }
  key::Code readKey(bool wait) override { return window_->readKey(wait); }
  void sound(int cycles, int delay) override { window_->tone(cycles, delay); }
  long hundredthsOfDay() override;
  void sleepHundredths(int n) override;
  ScreenWindow& window() { return *window_; }

 private:
  std::unique_ptr<ScreenWindow> window_;
};

// Whether a desktop display is named in the environment (DISPLAY or WAYLAND_DISPLAY).
bool displayAvailable();
// The window backend of --window; nullptr and the reason when no window can be opened.
std::unique_ptr<WindowBackend> makeWindowBackend(std::string& error);

}  // namespace veldo
