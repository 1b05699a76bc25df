// The choice of the screen adapter: asked once per run unless the defaults file holds it.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

#include "device/Pen.h"
#include "dialogs/ScreenSetup.h"
#include "forms/DefaultsFile.h"
#include "forms/Fields.h"
#include "forms/LineEditor.h"
#include "text/FixedText.h"

namespace veldo {

namespace {

constexpr char kAdapterMenu[] =
    "1 - IBM Color Graphics Card (200 x 640);"
    "2 - AT&T (Olivetti) Super Resolution Card (400 x 640);"
    "    Compac Portable III Super Resolution Card (400 x 640);"
    "3 - IBM Color Extended Graphics Adapter (350 x 640);"
    "4 - IBM Mono Extended Graphics Adapter (350 x 640);"
    "5 - Hercules Monochrome Graphics Card (348 x 720);"
    "6 - Toshiba T-3100 Super Resolution Card (400 x 640);"
    "7 - Tecmar Graphics Master Hi-Res Card (400 x 640);"
    "8 - IBM Color VGA Hi-Res Analog Card (480 x 640);"
    "; **** WARNING **** DAMAGE COULD RESULT FROM WRONG CHOICE!";
constexpr char kCtrlT = 20;
constexpr char kEnter = 13;

char resolutionLetter(std::int16_t param) {
  const char c = static_cast<char>(param & 0xFF);
  return (c == '8' || c == 'E' || c == 'S') ? c : '8';
}

// The extended-mode question: two hexadecimal digits edited in a window; Enter alone keeps
// the default. Returns the mode.
int askExtendedMode(Console& console, int defaultMode) {
  constexpr char kText[] =
      "Extended modes are nonstandard!;Edit mode value (HEX) or just press <enter>:;"
      "(see graphics card manual for correct mode)";
  // Laid out as the message windows are (two ";" give rows 9..15, text from row 11), wide
  // enough for the field after the second line.
  constexpr int kSecondLine = 44;  // "Edit mode value (HEX) or just press <enter>:"
  const int width = kSecondLine + 4;
  const int left = (79 - width) / 2 - 2, right = left + width + 3, top = 9, bottom = 15;
  int slot = 0;
  Attr attr = 7;
  if (console.openWindow(left, top, right, bottom, slot, attr) != 0) return defaultMode;
  console.windowText(top, left, kText);
  const int fieldRow = top + 3, fieldCol = left + 2 + kSecondLine + 1;
  int mode = defaultMode;
  for (;;) {
    static const char kHex[] = "0123456789ABCDEF";
    std::array<char, 2> field{kHex[(mode >> 4) & 15], kHex[mode & 15]};
    console.writeText(fieldRow, fieldCol, std::string(field.data(), 2));
    STREFS(console, fieldRow, fieldCol, field);
    if (console.lastKey == key::scan::Esc) break;
    char* end = nullptr;
    const std::string text(field.data(), 2);
    const long v = std::strtol(text.c_str(), &end, 16);
    if (end && end != text.c_str() && v > 0) {
      mode = static_cast<int>(v);
      break;
    }
    console.beep();
  }
  console.closeWindow(slot);
  return mode;
}

// Ctrl-T: a mode and a pixel grid typed by number.
ScreenTarget askModeByNumber(Console& console) {
  console.writeText(24, 0, "ENTER BIOS MODE, #X PIX, #Y PIX: ");
  FixedText<40> line;
  KBDLIN(console, line);
  std::array<long, 3> v{0, 640, 480};
  std::string digits;
  int k = 0;
  auto flush = [&] {
    if (!digits.empty() && k < 3) v[k++] = std::strtol(digits.c_str(), nullptr, 10);
    digits.clear();
  };
  for (char ch : line.c) {
    if (ch == ' ') continue;  // blanks are ignored
    if (std::isdigit(static_cast<unsigned char>(ch)) || (ch == '-' && digits.empty()))
      digits += ch;
    else
      flush();
  }
  flush();
  // A grid too small or too large to be a screen would make an unusable surface.
  const int across = static_cast<int>(std::clamp(v[1], 2L, 4096L));
  const int down = static_cast<int>(std::clamp(v[2], 2L, 4096L));
  ScreenTarget t;
  t.screenAdapter = 9;
  t.colourScreen = true;
  // A text mode number would leave nothing to draw on: the VGA graphics mode instead.
  const bool textMode = v[0] == 0 || v[0] == 1 || v[0] == 2 || v[0] == 3 || v[0] == 7;
  t.videoMode = static_cast<std::int16_t>(textMode || v[0] < -32768 || v[0] > 32767 ? 0x12 : v[0]);
  // The counts are pixels; the largest index is one less.
  t.screenMaxX = static_cast<std::int16_t>(across - 1);
  t.screenMaxY = static_cast<std::int16_t>(down - 1);
  t.pixelsPerInchX = static_cast<float>(across) / 10.5f;
  t.pixelsPerInchY = static_cast<float>(down) / 7.5f;
  return t;
}

}  // namespace

void SCRSET(DeviceContext& dc) {
  PenDevice& p = dc.pen;
  Defaults& d = dc.defaults;
  if (!p.deviceSetup) {
    if (p.screenChosen) {
      p.screen = p.chosenScreen;
      return;
    }
    if (d.defaultsLoaded && d.screenType >= 1 && d.screenType <= 8) {
      p.chosenScreen =
          adapterTarget(d.screenType, resolutionLetter(d.screenParams[0]), d.screenParams[1]);
      p.screenChosen = true;
      p.screen = p.chosenScreen;
      return;
    }
  }
  Console& console = dc.console;
  ScreenTarget t;
  int type = 0;
  for (;;) {
    // Enter takes the VGA screen of 640 x 480 at once: the answer nearly everyone gives today.
    const char answer = console.choose(kAdapterMenu, std::string("12345678") + kCtrlT + kEnter);
    if (answer == kEnter) {
      type = 8;
      d.screenParams[0] = static_cast<std::int16_t>((d.screenParams[0] & ~0xFF) | '8');
      t = adapterTarget(8, '8');
      break;
    }
    if (answer == kCtrlT) {
      t = askModeByNumber(console);
      break;
    }
    if (answer < '1' || answer > '8') {
      // No window could be shown: take the standard VGA screen rather than ask forever.
      type = 8;
      t = adapterTarget(8, '8');
      break;
    }
    type = answer - '0';
    if (type == 7)
      console.message(
          "WARNING - This driver will work only;if you have loaded the proper BIOS;from the "
          "manufacturer");
    char letter = '8';
    int mode = 0;
    if (type == 8) {
      letter = console.choose(
          "VGA screens:;;8 - Normal (480 x 640);E - Enhanced (600 x 800);S - Super (768 x 1024)",
          std::string("8ES") + kEnter);
      if (letter != 'E' && letter != 'S') letter = '8';
      d.screenParams[0] = static_cast<std::int16_t>((d.screenParams[0] & ~0xFF) | letter);
      if (letter != '8') {
        if (d.screenParams[1] <= 0)
          d.screenParams[1] =
              static_cast<std::int16_t>(askExtendedMode(console, letter == 'E' ? 0x5B : 0x5F));
        mode = d.screenParams[1];
      }
    }
    t = adapterTarget(type, letter, mode);
    break;
  }
  if (type != 0 && type != d.screenType) {
    d.screenType = static_cast<std::int16_t>(type);
    GTIXDF(console, d, DefaultsIO::Write);
  }
  p.chosenScreen = t;
  p.screenChosen = true;
  p.screen = t;
}

}  // namespace veldo
