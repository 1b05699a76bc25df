#include "console/graphics/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "console/TerminalBackend.h"
#include "console/graphics/BitmapFont.h"
#include "console/graphics/Palette.h"
#include "console/graphics/SdlLibrary.h"
#include "console/graphics/WindowKeys.h"

// The SDL calls below go to the library loaded at run time.
#define SDL_CloseAudioDevice (::veldo::sdl().CloseAudioDevice)
#define SDL_CreateRenderer (::veldo::sdl().CreateRenderer)
#define SDL_CreateTexture (::veldo::sdl().CreateTexture)
#define SDL_CreateWindow (::veldo::sdl().CreateWindow)
#define SDL_Delay (::veldo::sdl().Delay)
#define SDL_DestroyRenderer (::veldo::sdl().DestroyRenderer)
#define SDL_DestroyTexture (::veldo::sdl().DestroyTexture)
#define SDL_DestroyWindow (::veldo::sdl().DestroyWindow)
#define SDL_GetDesktopDisplayMode (::veldo::sdl().GetDesktopDisplayMode)
#define SDL_GetError (::veldo::sdl().GetError)
#define SDL_GetRendererOutputSize (::veldo::sdl().GetRendererOutputSize)
#define SDL_InitSubSystem (::veldo::sdl().InitSubSystem)
#define SDL_OpenAudioDevice (::veldo::sdl().OpenAudioDevice)
#define SDL_PauseAudioDevice (::veldo::sdl().PauseAudioDevice)
#define SDL_PollEvent (::veldo::sdl().PollEvent)
#define SDL_PushEvent (::veldo::sdl().PushEvent)
#define SDL_QueueAudio (::veldo::sdl().QueueAudio)
#define SDL_RenderClear (::veldo::sdl().RenderClear)
#define SDL_RenderCopy (::veldo::sdl().RenderCopy)
#define SDL_RenderPresent (::veldo::sdl().RenderPresent)
#define SDL_RenderReadPixels (::veldo::sdl().RenderReadPixels)
#define SDL_SetHint (::veldo::sdl().SetHint)
#define SDL_SetRenderDrawColor (::veldo::sdl().SetRenderDrawColor)
#define SDL_SetWindowMinimumSize (::veldo::sdl().SetWindowMinimumSize)
#define SDL_SetWindowSize (::veldo::sdl().SetWindowSize)
#define SDL_StartTextInput (::veldo::sdl().StartTextInput)
#define SDL_UpdateTexture (::veldo::sdl().UpdateTexture)
#define SDL_WaitEventTimeout (::veldo::sdl().WaitEventTimeout)
#define SDL_WasInit (::veldo::sdl().WasInit)

namespace veldo {

namespace {

constexpr int kCellW = 8, kCellH = 16;  // text cells of the window's text grid

// Whether a sound device can be there at all: a sound card, or a sound server's socket.
// Asking the sound libraries on a machine without either only fills the terminal with
// their complaints.
bool soundLikely() {
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* p = std::getenv("PULSE_SERVER"); p && *p) return true;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) {
    const std::filesystem::path run(r);
    if (std::filesystem::exists(run / "pulse" / "native", ec) ||
        std::filesystem::exists(run / "pipewire-0", ec))
      return true;
  }
  return false;
}

}  // namespace

struct ScreenWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  SDL_AudioDeviceID audio = 0;
  bool audioTried = false;
  int audioRate = 22050;
  std::deque<key::Code> keys;
  // A letter typed with Alt may also arrive as text from the same key press: text that
  // follows such a key within a few milliseconds is dropped.
  bool dropNextText = false;
  Uint32 modKeyTime = 0;
  std::vector<std::uint32_t> frame;  // ARGB of the picture shown
  Surface textCanvas{kCols * kCellW, kRows* kCellH};
  std::vector<Rgb> lastCapture;
  int captureW = 0, captureH = 0;

  ~Impl() {
    if (audio) SDL_CloseAudioDevice(audio);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::unique_ptr<ScreenWindow> ScreenWindow::open(const std::string& title, std::string& error) {
  if (!displayAvailable()) {
    error = "no display (DISPLAY is not set)";
    return nullptr;
  }
  if (!loadSdl(error)) return nullptr;
  // The terminal keeps its own Ctrl-C handling; nearest-pixel scaling keeps pixels sharp.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<ScreenWindow> w(new ScreenWindow);
  w->impl_ = std::make_unique<Impl>();
  Impl& im = *w->impl_;

  // Twice the PC size when the desktop has room for it.
  int scale = 1;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w >= 1400 && desktop.h >= 1050)
    scale = 2;
  // A missing text font is said where the user looks.
  std::string shownTitle = title;
  if (const std::string problem = textFontProblem(); !problem.empty())
    shownTitle += " - " + problem;
  im.window = SDL_CreateWindow(shownTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               640 * scale, 400 * scale, SDL_WINDOW_RESIZABLE);
  // The software renderer: a 16-colour picture at whole-number scale needs nothing more,
  // and it draws the same everywhere (no graphics driver in the way).
  if (im.window) im.renderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_SOFTWARE);
  if (!im.window || !im.renderer) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    w.reset();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(im.window, 320, 200);
  SDL_StartTextInput();
  return w;
}

// SDL's video stays started once a window was opened: it loads the X libraries on demand,
// and stopping it would unload them with the memory they keep.
ScreenWindow::~ScreenWindow() { impl_.reset(); }

int ScreenWindow::scale() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return std::max(1, std::min(w / std::max(logicalW_, 1), h / std::max(logicalH_, 1)));
}

void ScreenWindow::show(const TextGrid& grid, const Surface* graphics) {
  Impl& im = *impl_;
  const Surface* picture = graphics;
  if (!picture) {
    // The text grid with the same font as the graphics screens, and an underline cursor.
    Surface& c = im.textCanvas;
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < kCols; ++col) {
        const Cell& cell = grid.cells[r][col];
        paintTextCell(c, col * kCellW, r * kCellH, kCellW, kCellH, cell.ch, cell.attr & 0x0F,
                      (cell.attr >> 4) & 0x07);
      }
    if (grid.cursorRow >= 0 && grid.cursorRow < kRows && grid.cursorCol >= 0 &&
        grid.cursorCol < kCols) {
      const Cell& cell = grid.cells[grid.cursorRow][grid.cursorCol];
      for (int y = kCellH - 3; y < kCellH - 1; ++y)
        for (int x = 0; x < kCellW; ++x)
          c.setPixel(grid.cursorCol * kCellW + x, grid.cursorRow * kCellH + y,
                     static_cast<std::uint8_t>(cell.attr & 0x0F));
    }
    picture = &c;
  }
  const int w = picture->width(), h = picture->height();
  if (w != logicalW_ || h != logicalH_) {
    const int s = scale();
    logicalW_ = w;
    logicalH_ = h;
    SDL_SetWindowSize(im.window, w * s, h * s);
  }
  im.frame.resize(static_cast<std::size_t>(w) * h);
  const auto& px = picture->pixels();
  for (std::size_t i = 0; i < im.frame.size(); ++i) {
    const Rgb& c = kPalette[px[i] & 0x0F];
    im.frame[i] = 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
  }
  render();
  pumpEvents(false);
}

void ScreenWindow::render(bool capture) {
  Impl& im = *impl_;
  if (im.textureW != logicalW_ || im.textureH != logicalH_) {
    if (im.texture) SDL_DestroyTexture(im.texture);
    im.texture = SDL_CreateTexture(im.renderer, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, logicalW_, logicalH_);
    im.textureW = logicalW_;
    im.textureH = logicalH_;
  }
  if (!im.texture || im.frame.size() != static_cast<std::size_t>(logicalW_) * logicalH_) return;
  SDL_UpdateTexture(im.texture, nullptr, im.frame.data(), logicalW_ * 4);
  // Whole-number scaling, centred, black around it.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(im.renderer, &outW, &outH);
  const int s = std::max(1, std::min(outW / logicalW_, outH / logicalH_));
  SDL_Rect dst{(outW - logicalW_ * s) / 2, (outH - logicalH_ * s) / 2, logicalW_ * s,
               logicalH_ * s};
  SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
  SDL_RenderClear(im.renderer);
  SDL_RenderCopy(im.renderer, im.texture, nullptr, &dst);
  // A screenshot is read before the picture is shown (reading after the swap is not
  // reliable).
  std::vector<std::uint8_t> rgb(capture ? static_cast<std::size_t>(outW) * outH * 3 : 0);
  if (capture && SDL_RenderReadPixels(im.renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(),
                                      outW * 3) == 0) {
    im.captureW = outW;
    im.captureH = outH;
    im.lastCapture.resize(static_cast<std::size_t>(outW) * outH);
    for (std::size_t i = 0; i < im.lastCapture.size(); ++i)
      im.lastCapture[i] = Rgb{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  }
  SDL_RenderPresent(im.renderer);
}

void ScreenWindow::resize(int width, int height) {
  SDL_SetWindowSize(impl_->window, width, height);
  pumpEvents(false);
}

RgbPicture ScreenWindow::screenshot() {
  impl_->captureW = impl_->captureH = 0;
  impl_->lastCapture.clear();
  render(true);
  RgbPicture p;
  p.width = impl_->captureW;
  p.height = impl_->captureH;
  p.pixels = impl_->lastCapture;
  return p;
}

void ScreenWindow::pumpEvents(bool wait) {
  Impl& im = *impl_;
  SDL_Event e;
  bool first = true;
  while (wait && first ? SDL_WaitEventTimeout(&e, 200) : SDL_PollEvent(&e)) {
    first = false;
    switch (e.type) {
      case SDL_QUIT:
        im.keys.push_back(key::ctrl('C'));  // the program asks whether to end
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          render();
        break;
      case SDL_KEYDOWN: {
        bool byModifier = false;
        if (const key::Code k = keyFromKeyDown(e.key.keysym.sym, e.key.keysym.mod, byModifier)) {
          im.keys.push_back(k);
          im.dropNextText = byModifier;
          im.modKeyTime = e.key.timestamp;
        } else {
          im.dropNextText = false;  // the character comes as text
        }
        break;
      }
      case SDL_TEXTINPUT: {
        const bool fromModKey = im.dropNextText && e.text.timestamp - im.modKeyTime < 5;
        im.dropNextText = false;
        if (fromModKey) break;
        for (key::Code k : keysFromText(e.text.text)) im.keys.push_back(k);
        break;
      }
      default:
        break;
    }
  }
}

key::Code ScreenWindow::readKey(bool wait) {
  Impl& im = *impl_;
  pumpEvents(false);
  while (im.keys.empty() && wait) pumpEvents(true);
  if (im.keys.empty()) return 0;
  const key::Code k = im.keys.front();
  im.keys.pop_front();
  return k;
}

void ScreenWindow::tone(int cycles, int delay) {
  if (cycles <= 0 || delay <= 0) return;
  Impl& im = *impl_;
  // One busy loop is taken as half a microsecond: the error beep (60, 1000) is a 1 kHz
  // tone of 60 ms.
  const double frequency = std::clamp(1.0e6 / delay, 60.0, 10000.0);
  const double seconds = std::min(cycles / frequency, 3.0);
  if (!im.audioTried) {
    im.audioTried = true;
    if (soundLikely() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{}, have{};
      want.freq = im.audioRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      im.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (im.audio) {
        im.audioRate = have.freq;
        SDL_PauseAudioDevice(im.audio, 0);
      }
    }
  }
  if (im.audio) {
    const int n = static_cast<int>(seconds * im.audioRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
      const double phase = std::fmod(i * frequency / im.audioRate, 1.0);
      samples[static_cast<std::size_t>(i)] = phase < 0.5 ? 6000 : -6000;
    }
    SDL_QueueAudio(im.audio, samples.data(), static_cast<Uint32>(samples.size() * 2));
  }
  // The speaker held the program for as long as it sounded.
  SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

void ScreenWindow::injectKeyDown(int sdlKeycode, int sdlScancode, int modifiers) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sdlKeycode;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
  e.key.keysym.mod = static_cast<Uint16>(modifiers);
  SDL_PushEvent(&e);
}

void ScreenWindow::injectText(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8.c_str());
  SDL_PushEvent(&e);
}

void ScreenWindow::injectQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

long WindowBackend::hundredthsOfDay() { return localHundredthsOfDay(); }

void WindowBackend::sleepHundredths(int n) {
  // Sleeps in short steps so that the window stays drawn meanwhile.
  while (n > 0) {
    const int step = std::min(n, 5);
    sleepForHundredths(step);
    n -= step;
    window_->pump();
  }
}

std::unique_ptr<WindowBackend> makeWindowBackend(std::string& error) {
  auto w = ScreenWindow::open("VELDO", error);
  if (!w) return nullptr;
  return std::make_unique<WindowBackend>(std::move(w));
}

}  // namespace veldo
