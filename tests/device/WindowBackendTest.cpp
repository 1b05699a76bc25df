// The desktop window on a virtual X display: what it shows, compared pixel by pixel with
// the screen it was given, and the keys it delivers.

#include "console/graphics/WindowBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "XvfbDisplay.h"
#include "console/KeyNames.h"
#include "console/MemoryBackend.h"
#include "console/graphics/BitmapFont.h"
#include "console/graphics/PlotWindowRelay.h"
#include "device/Pen.h"
#include "device/StrokeFont.h"
#include "dialogs/ScreenSetup.h"

namespace veldo {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display().ready()) {
      if (display().installed()) FAIL() << display().why();
      GTEST_SKIP() << display().why();
    }
    std::string error;
    auto backend = makeWindowBackend(error);
    ASSERT_TRUE(backend) << error;
    window_ = &backend->window();
    console_ = std::make_unique<Console>(std::move(backend));
    console_->glyphPainter = paintTextCell;
  }
  void TearDown() override { console_.reset(); }

  // The screenshot reduced to one pixel per screen pixel (the centre of each block).
  RgbPicture shownPicture() {
    const RgbPicture shot = window_->screenshot();
    const int w = window_->logicalWidth(), h = window_->logicalHeight();
    const int s = std::max(1, std::min(shot.width / w, shot.height / h));
    const int ox = (shot.width - w * s) / 2, oy = (shot.height - h * s) / 2;
    RgbPicture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        p.pixels.push_back(shot.at(ox + x * s + s / 2, oy + y * s + s / 2));
    return p;
  }

  static test::XvfbDisplay& display() { return test::XvfbDisplay::shared(); }
  ScreenWindow* window_ = nullptr;
  std::unique_ptr<Console> console_;
};

// The next key from the window, or 0 after two seconds without one (a test never hangs).
key::Code nextKey(ScreenWindow& w) {
  const auto start = SDL_GetTicks();
  while (SDL_GetTicks() - start < 2000) {
    if (const key::Code k = w.readKey(false)) return k;
    SDL_Delay(5);
  }
  return 0;
}

TEST_F(WindowTest, GraphicsScreenIsShownPixelForPixel) {
  PenDevice pen;
  Defaults defaults;
  pen.chooseScreen = SCRSET;
  pen.chosenScreen = adapterTarget(8, '8');
  pen.screenChosen = true;
  pen.waitAtEnd = false;
  DeviceContext dc{*console_, pen, defaults};
  PLOTXY(dc, 1, 0, pen::Begin);
  PENCLR(dc, 4);
  PLOTXY(dc, 1, 1, pen::Move);
  PLOTXY(dc, 9, 1, pen::Draw);
  PLOTXY(dc, 9, 6, pen::Draw);
  PENCLR(dc, 9);
  SYMBLI(dc, 2, 3, 0.3f, "DRAWDOWN (M)", 0, 12);
  console_->setTextColour(14);
  console_->writeText(24, 0, "PRESS ANY KEY");
  console_->flush();
  ASSERT_EQ(window_->logicalWidth(), 640);
  ASSERT_EQ(window_->logicalHeight(), 480);
  const RgbPicture shown = shownPicture();
  EXPECT_EQ(pictureDifference(shown, surfacePicture(*console_->surface())), 0);
  // The text of row 24 stands on the bottom rows of the taller screen.
  bool yellow = false;
  for (int y = 464; y < 480; ++y)
    for (int x = 0; x < 13 * 8; ++x) yellow |= shown.at(x, y) == kPalette[14];
  EXPECT_TRUE(yellow);
}

TEST_F(WindowTest, TextGridIsDrawnWithTheBitmapFont) {
  console_->setClearAttribute(0x1F);
  console_->clearScreen();
  console_->writeText(3, 10, "VELDO 1.0");
  console_->setCursor(25, 0);  // hidden
  console_->flush();
  ASSERT_EQ(window_->logicalWidth(), 640);
  ASSERT_EQ(window_->logicalHeight(), 400);
  Surface expected(640, 400);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = console_->grid().cells[r][c];
      paintTextCell(expected, c * 8, r * 16, 8, 16, cell.ch, cell.attr & 15, (cell.attr >> 4) & 7);
    }
  const RgbPicture shown = shownPicture();
  EXPECT_EQ(pictureDifference(shown, surfacePicture(expected)), 0);
  EXPECT_EQ(shown.at(0, 0), kPalette[1]);
}

TEST_F(WindowTest, ResizedWindowScalesByWholeNumbers) {
  console_->setVideoMode(18, 640, 480);
  console_->surface()->setPixel(0, 0, 15);
  console_->surface()->setPixel(639, 479, 12);
  console_->flush();
  window_->resize(1300, 1000);
  for (int i = 0; i < 20; ++i) {
    window_->pump();
    SDL_Delay(20);
  }
  const RgbPicture shot = window_->screenshot();
  // A window manager on a desktop display may refuse the size; the private Xvfb has none.
  if (shot.width != 1300 && !display().own())
    GTEST_SKIP() << "the display did not resize the window";
  ASSERT_EQ(shot.width, 1300);
  ASSERT_EQ(shot.height, 1000);
  EXPECT_EQ(window_->scale(), 2);
  const int ox = (1300 - 1280) / 2, oy = (1000 - 960) / 2;
  EXPECT_EQ(shot.at(ox, oy), kPalette[15]);
  EXPECT_EQ(shot.at(ox + 1, oy + 1), kPalette[15]);  // one pixel is a 2 x 2 block
  EXPECT_EQ(shot.at(ox + 2, oy), kPalette[0]);
  EXPECT_EQ(shot.at(ox + 1279, oy + 959), kPalette[12]);
  EXPECT_EQ(shot.at(ox - 1, oy), (Rgb{0, 0, 0}));
}

TEST_F(WindowTest, KeysArriveWithThePcCodes) {
  struct Press {
    int sym, scancode, mod;
    const char* text;  // what the desktop types with it, if anything
    key::Code expected;
  };
  const Press presses[] = {
      {SDLK_F1, SDL_SCANCODE_F1, 0, nullptr, key::F1},
      {SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, nullptr, key::make(84, 0)},
      {SDLK_k, SDL_SCANCODE_K, KMOD_LCTRL, nullptr, key::ctrl('K')},
      {SDLK_x, SDL_SCANCODE_X, KMOD_LALT, "x", key::alt('X')},
      {SDLK_a, SDL_SCANCODE_A, 0, "a", keyForChar('a')},
      {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A", keyForChar('A')},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, nullptr, key::Enter},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, nullptr, key::Esc},
      {SDLK_UP, SDL_SCANCODE_UP, 0, nullptr, key::Up},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, nullptr, key::PgDn},
      {SDLK_KP_8, SDL_SCANCODE_KP_8, 0, nullptr, key::Up},
      {SDLK_5, SDL_SCANCODE_5, 0, "5", keyForChar('5')},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, nullptr, key::Backspace},
  };
  for (const Press& p : presses) {
    ScreenWindow::injectKeyDown(p.sym, p.scancode, p.mod);
    if (p.text) ScreenWindow::injectText(p.text);
  }
  ScreenWindow::injectText("\xC3\xA9");  // é, in the PC character set at 130
  for (const Press& p : presses) EXPECT_EQ(nextKey(*window_), p.expected) << keyName(p.expected);
  EXPECT_EQ(nextKey(*window_), key::make(0, 130));
  ScreenWindow::injectQuit();
  EXPECT_EQ(nextKey(*window_), key::ctrl('C'));  // closing the window asks to end
  EXPECT_EQ(window_->readKey(false), 0);
}

TEST_F(WindowTest, BeepTakesAboutItsTime) {
  const auto start = SDL_GetTicks();
  console_->beep();
  EXPECT_GE(SDL_GetTicks() - start, 50u);  // 60 ms, with or without an audio device
}

}  // namespace
}  // namespace veldo

namespace veldo {
namespace {

TEST(PlotWindowRelay, PlotsOpenAWindowWhoseKeysCountAsTyped) {
  test::XvfbDisplay& display = test::XvfbDisplay::shared();
  if (!display.ready()) {
    if (display.installed()) FAIL() << display.why();
    GTEST_SKIP() << display.why();
  }
  auto* mem = new MemoryBackend;
  auto relay = withPlotWindow(std::unique_ptr<ConsoleBackend>(mem));
  TextGrid grid;
  relay->present(grid, nullptr);
  EXPECT_EQ(mem->presents, 1);
  Surface plot(640, 480);
  plot.setPixel(5, 5, 14);
  relay->present(grid, &plot);  // the terminal shows it too, and a window opens
  EXPECT_EQ(mem->presents, 2);
  ScreenWindow::injectKeyDown(SDLK_F1, SDL_SCANCODE_F1, 0);
  key::Code k = 0;
  for (int i = 0; i < 400 && !k; ++i) {
    k = relay->readKey(false);
    SDL_Delay(5);
  }
  EXPECT_EQ(k, key::F1);
  mem->pressAhead(key::Esc);  // typed in the terminal meanwhile
  EXPECT_EQ(relay->readKey(true), key::Esc);
  relay->present(grid, nullptr);  // back to text: the window closes, keys are the terminal's
  mem->press(key::Enter);
  EXPECT_EQ(relay->readKey(true), key::Enter);
}

}  // namespace
}  // namespace veldo
