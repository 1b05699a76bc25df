// Point masking on the graphics screen (MASK) and its blinking crosshair (CRSHRS).
//
// The masking works between DEMASK and REMASK: every point back in time order with a flag,
// the flags applied again at Q. The crosshair is drawn pixel by pixel by exclusive-or and
// shown between its two passes, so that every front end (window, terminal, frames) sees it.
//
// Where we deviate:
// - Masking every point of a curve is refused only for a curve that has points: a data set
//   without observations (or a variable-rate test without a schedule) could otherwise never
//   leave the screen.
// - The current point is limited to the entries of the curve the crosshair is on (the
//   schedule's own count on the flow curve), so a schedule of another length than the
//   observations is never read past its end.
// - On one-colour screens the crosshair is drawn in the colour the line drawer shows as on
//   (15), so that it is seen over the points.

#include "interpret/PointMasking.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "console/graphics/Surface.h"
#include "device/Pen.h"
#include "dialogs/MaskTotals.h"
#include "forms/Fields.h"
#include "forms/Keyboard.h"
#include "plot/AxisMapping.h"
#include "plot/DataPlot.h"

namespace veldo {

namespace {

constexpr float kSymbolHalf = 0.03f;    // inches
constexpr float kCrosshairHalf = 0.3f;  // inches, each arm from the centre
constexpr float kBlinkSeconds = 0.36f;  // one blink, both passes
constexpr int kSquare = 1, kCross = 4;  // symbol kinds of active and masked points
constexpr int kAltS = 31;               // scan code of S, with character code 0: Alt-S
constexpr int kMaskText = 9, kLabelText = 7, kPromptText = 11;
constexpr int kIdleBlinksBeforeBlocking = 330;  // about two minutes of blinking

// The crosshair's pixels at (x, y), inches from the plot origin, by exclusive-or: drawn
// once it shows, drawn again it is gone. Colour 7 on colour screens; on one-colour screens
// the colour the line drawer shows as on.
void xorCrosshair(PlotContext& pc, float x, float y) {
  Surface* s = pc.dc.console.surface();
  if (!s) return;
  const ScreenTarget& t = pc.dc.pen.screen;
  const std::uint8_t colour = t.colourScreen ? 7 : 15;
  const int maxX = t.screenMaxX, maxY = t.screenMaxY;
  auto pixel = [](float v, int limit) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, static_cast<float>(limit))));
  };
  const int c = pixel((x + pc.dc.pen.originX) * t.pixelsPerInchX, maxX);
  const int r = maxY - pixel((y + pc.dc.pen.originY) * t.pixelsPerInchY, maxY);
  const int halfX = static_cast<int>(std::lround(kCrosshairHalf * t.pixelsPerInchX));
  const int halfY = static_cast<int>(std::lround(kCrosshairHalf * t.pixelsPerInchY));
  for (int col = std::max(c - halfX, 0); col <= std::min(c + halfX, maxX); ++col)
    s->setPixel(col, r, colour, PixelMode::Xor);
  for (int row = std::max(r - halfY, 0); row <= std::min(r + halfY, maxY); ++row)
    s->setPixel(c, row, colour, PixelMode::Xor);
}

// Seconds since midnight from the console clock (hours, minutes, seconds, hundredths).
double clockSeconds(Console& con) {
  int hoursMinutes = 0, secondsHundredths = 0;
  con.getTime(hoursMinutes, secondsHundredths);
  return (hoursMinutes >> 8) * 3600.0 + (hoursMinutes & 0xFF) * 60.0 + (secondsHundredths >> 8) +
         (secondsHundredths & 0xFF) * 0.01;
}

class Masking {
 public:
  Masking(PlotContext& pc, MaskFlags& mask, CrosshairPace& pace)
      : pc_(pc), ds_(pc.ds), dc_(pc.dc), con_(pc.dc.console), mask_(mask), pace_(pace) {}

  void run() {
    pace_.quiet = true;
    PENCLR(dc_, 4);
    for (;;) {
      showScheduleTotals(con_, ds_);
      DEMASK(ds_, mask_);
      // Counts at the start: a curve without entries cannot lose its last one.
      const bool hadPoints = ds_.nPoints > 0;
      const bool hadSchedule = ds_.nFlow > 0;
      writeHelp();
      edit();
      REMASK(ds_, mask_);
      const bool noPoints = hadPoints && ds_.nPoints == 0;
      const bool noSchedule = variableRate() && hadSchedule && ds_.nFlow == 0;
      if (noPoints || noSchedule) {
        refuse();
        continue;
      }
      toDataCurve();
      pc_.flags.modelComputed = pc_.flags.equivalenceValid = pc_.flags.resolutionValid = false;
      return;
    }
  }

 private:
  bool variableRate() const { return ds_.testCode[0] == 'V'; }
  int count() const {
    return onData_ ? std::clamp<int>(ds_.nPoints, 0, kMaxPoints)
                   : std::clamp<int>(ds_.nFlow, 0, kMaxFlow);
  }
  float* times() { return onData_ ? ds_.obsTime.data() : ds_.flowTime.data(); }
  float* values() { return onData_ ? ds_.obsDrawdown.data() : ds_.flowRate.data(); }
  std::uint8_t* flags() { return onData_ ? mask_.pointMasked.data() : mask_.flowMasked.data(); }

  void writeHelp() {
    TXTCLR(dc_, kMaskText);
    con_.writeText(24, 5, "Use cursor pad to move crosshairs");
    con_.writeText(22, 30, "<alt-S> > TOGGLE SOUND");
    con_.writeText(22, 5, "A > UNMASK ALL POINTS");
    con_.writeText(23, 5, "M > MASK POINT   ");
    con_.writeText(23, 30, "U > UNMASK POINT");
    con_.writeText(23, 60, "Q > EXIT");
    point_ = 0;
    onData_ = true;
    PLOTXY(dc_, pc_.plot.xOrigin, pc_.plot.dataOrigin, -pen::Move);
    TXTCLR(dc_, kLabelText);
    con_.writeText(21, 0, "POINT:");
    con_.writeText(21, 20, "TIME:");
    con_.writeText(21, 48, "VALUE:");
    con_.writeText(21, 68, "MASKED:");
  }

  // Plot position of entry i of the current curve, inches from the plot origin.
  void position(int i, float& x, float& y) const {
    const AxisSettings& a = ds_.axes;
    const float* t = onData_ ? ds_.obsTime.data() : ds_.flowTime.data();
    const float* v = onData_ ? ds_.obsDrawdown.data() : ds_.flowRate.data();
    x = PLOFX(t[i], a.xDivSize, a.xOffset, a.xScale, a.xLog);
    y = PLOFX(v[i], a.yDivSize, a.yOffset, a.yScale, a.yLog);
  }

  // The crosshair blinks on the current point until keys are waiting; then each is handled.
  void edit() {
    bool lineDue = true;
    for (;;) {
      const int i = point_;
      // The point line, once for each change (the crosshair blinks several times a second).
      if (lineDue) {
        FPNOUT(con_, 21, 26, times()[i], 10);
        FPNOUT(con_, 21, 55, values()[i], 10);
        NOYES(con_, 21, 76, flags()[i] != 0);
        INTOUT(con_, 21, 6, i + 1, 3);
        lineDue = false;
      }
      float x = 0, y = 0;
      position(i, x, y);
      std::array<int, kMaxWaitingKeys> scans{}, chars{};
      int n = 0;
      if (idleBlinks_ < kIdleBlinksBeforeBlocking) {
        CRSHRS(pc_, pace_, x, y);
        n = KBDEMT(con_, scans, chars);
        idleBlinks_ = n == 0 ? idleBlinks_ + 1 : 0;
        if (n == 0) continue;
      } else {
        // No key for a long time (or none to come, at the end of a script): the crosshair
        // stays on and the wait blocks, so that it ends like any other wait for a key.
        xorCrosshair(pc_, x, y);
        int ch = 0, scan = 0;
        KBDIN(con_, ch, scan);
        xorCrosshair(pc_, x, y);
        idleBlinks_ = 0;
        scans[0] = scan;
        chars[0] = ch;
        n = 1;
      }
      lineDue = true;
      for (int k = 0; k < n; ++k) {
        if (!handle(scans[static_cast<std::size_t>(k)], chars[static_cast<std::size_t>(k)])) return;
        point_ = std::clamp(point_, 0, std::max(count() - 1, 0));
      }
    }
  }

  // One key; false for Q.
  bool handle(int scan, int ch) {
    if (ch == 0) {
      switch (scan) {
        case key::scan::Up:
          toDataCurve();
          return true;
        case key::scan::Left:
          --point_;
          return true;
        case key::scan::Right:
          ++point_;
          return true;
        case key::scan::Down:
          toFlowCurve();
          return true;
        case key::scan::PgUp:
          point_ += 5;
          return true;
        case key::scan::PgDn:
          point_ -= 5;
          return true;
        case kAltS:
          pace_.quiet = !pace_.quiet;
          return true;
        default:
          break;
      }
    } else {
      switch (std::toupper(ch & 0xFF)) {
        case 'A':
          unmask(0, count());
          return true;
        case 'M':
          maskPoint(point_);
          return true;
        case 'U':
          unmask(point_, point_ + 1);
          return true;
        case 'Q':
          return false;
        default:
          break;
      }
    }
    con_.beep();
    return true;
  }

  void symbol(int i, int kind, bool erase) {
    float x = 0, y = 0;
    position(i, x, y);
    pc_.plot.symbolKind = static_cast<std::int16_t>(kind);
    dc_.pen.penErase = erase;
    BOX(pc_, x, y, kSymbolHalf, kSymbolHalf, false);
    dc_.pen.penErase = false;
  }

  void maskPoint(int i) {
    if (i >= count()) return;
    flags()[i] = 255;
    symbol(i, kSquare, true);
    symbol(i, kCross, false);
  }

  void unmask(int from, int to) {
    for (int i = from; i < to && i < count(); ++i) {
      flags()[i] = 0;
      symbol(i, kCross, true);
      symbol(i, kSquare, false);
    }
  }

  void toDataCurve() {
    if (onData_) return;
    onData_ = true;
    SWAPAX(ds_.axes);
    PLOTXY(dc_, pc_.plot.xOrigin, pc_.plot.dataOrigin, -pen::Move);
  }

  void toFlowCurve() {
    if (!variableRate() || !onData_) return;
    onData_ = false;
    SWAPAX(ds_.axes);
    PLOTXY(dc_, pc_.plot.xOrigin, pc_.plot.flowOrigin, -pen::Move);
  }

  void refuse() {
    TXTCLR(dc_, kPromptText);
    for (int row = 21; row <= 24; ++row) con_.writeText(row, 0, std::string(80, ' '));
    con_.writeText(23, 10, "YOU NEED AT LEAST ONE POINT ON EACH CURVE!");
    con_.writeText(24, 10, "PRESS ANY KEY TO CONTINUE");
    KBDIN(con_);
    toDataCurve();
  }

  PlotContext& pc_;
  DataSet& ds_;
  DeviceContext& dc_;
  Console& con_;
  MaskFlags& mask_;
  CrosshairPace& pace_;
  int idleBlinks_ = 0;  // blinks since the last key
  int point_ = 0;       // the point under the crosshair, 0-based
  bool onData_ = true;  // on the observation curve, else on the flow-rate curve
};

}  // namespace

void MASK(PlotContext& pc, MaskFlags& mask, CrosshairPace& pace) { Masking(pc, mask, pace).run(); }

void CRSHRS(PlotContext& pc, CrosshairPace& pace, float x, float y) {
  Console& con = pc.dc.console;
  const double start = clockSeconds(con);
  for (int k = 1; k <= 2; ++k) {
    xorCrosshair(pc, x, y);
    con.flush();  // the crosshair shown (pass 1) or gone (pass 2)
    const int cycles = pace.blinkCycles / k, delay = pace.blinkDelay * k;
    if (pace.quiet)
      con.pause(cycles, delay);
    else
      con.sound(cycles, delay);  // the second pass an octave below the first
  }

  if (pace.blinkDelay != CrosshairPace::kInitialDelay) return;
  const double elapsed = clockSeconds(con) - start;
  if (elapsed <= 0.0 || elapsed >= 0.5) return;  // measured again at the next blink
  float q = kBlinkSeconds / static_cast<float>(elapsed);
  while (q > 2.0f) {
    pace.blinkCycles *= 2;
    q /= 2.0f;
  }
  pace.blinkDelay = static_cast<int>(static_cast<float>(CrosshairPace::kInitialDelay) * q);
}

}  // namespace veldo
