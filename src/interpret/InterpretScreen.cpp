// The interactive interpretation screen (VLEGRF) with its parameter prompt (GETRES) and the
// two blanking helpers of its text rows (CLRTOP, CLRDSP).
//
// The curves are drawn by exclusive-or, so that drawing a curve again removes it: the
// current model curve in pen colour 9, the previous one in pen colour 3. Every curve is
// drawn whole (Ctrl-K does not cut it short), or the second drawing would leave pieces.
//
// Where we deviate:
// - The axis settings are saved once per call of the screen, not at every redraw, so that
//   a P redraw (or the extra drawings of a variable-rate test) cannot put the forced
//   log-log axes in place of the user's when the screen is left.
// - A stopped forward calculation or inversion step removes the previous curve only when
//   one is on the screen; with none there, the values held before the step (stale, or
//   partly computed) are not drawn.
// - A refused value at the parameter prompt is blanked in its field as well, so that the
//   next entry is not read against what is left of the refused one.

#include "interpret/InterpretScreen.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "data/Sort.h"
#include "device/Pen.h"
#include "fit/Inversion.h"
#include "forms/Fields.h"
#include "forms/Keyboard.h"
#include "forms/LineEditor.h"
#include "forms/Words.h"
#include "plot/DataPlot.h"

namespace veldo {

namespace {

constexpr std::string_view kMaskPattern = "Mask      ";  // M, MA, MAS or MASK
constexpr std::string_view kMaskWord = "MASK      ";     // set by the M key
constexpr std::string_view kPlainLayout = "INTE";        // a redraw without the flow plot

// Pen colours of the curves and text colours of the rows.
constexpr int kCurrentPen = 9, kPreviousPen = 3;
constexpr int kLabelText = 7, kMenuText = 9, kPromptText = 11;

constexpr int kPromptRow = 22;
constexpr int kValueCol = 15, kValueStep = 12, kValueWidth = 11;  // values under the labels
constexpr int kPreviousSlot = 5;  // param(6..5 + nParams): the previous curve's values
constexpr int kYieldSlot = 5;     // the specific yield is typed into slot 5, used in slot 3

int pointCount(const DataSet& ds) { return std::clamp<int>(ds.nPointsTotal, 0, kMaxPoints); }

// Where the loop of the screen goes on after an action.
enum class Next { Draw, TextArea, Exit };

class Screen {
 public:
  Screen(InterpretContext& ic, std::string_view operation)
      : ic_(ic), ds_(ic.ds()), flags_(ic.flags()), con_(ic.console()), pc_(ic.pc), dc_(ic.pc.dc) {
    operation_.assign(operation);
    maskOnly_ = LCUQEQ(operation_.view(), kMaskPattern, 10);
  }

  void run() {
    pc_.plot.axesSaved = false;
    Next next = Next::Draw;
    for (;;) {
      if (next == Next::Draw) draw();
      textArea();
      if (maskOnly_) break;
      writeMenu();
      next = readAndAct();
      if (next == Next::Exit) break;
    }
    exit();
  }

 private:
  bool isModel(std::string_view code) const { return ds_.model.modelCode.view() == code; }
  bool hasBeta() const { return isModel("HT60") || isModel("HT64"); }
  bool hasYield() const { return isModel("NU75"); }
  bool hasAnisotropy() const { return isModel("HT64") || isModel("NU75"); }
  bool variableRate() const { return ds_.testCode[0] == 'V'; }
  int nParams() const { return std::clamp<int>(ds_.model.nParams, 0, kMaxModelParams); }

  void text(int row, int col, std::string_view s, int colour) {
    TXTCLR(dc_, colour);
    con_.writeText(row, col, s);
  }

  void plot(std::string_view word) {
    PLOTD(pc_, false, false, true, word);
    previousOnScreen_ = false;
  }

  // Step 2: the whole screen from the data (also the P key).
  void draw() {
    pc_.plot.quickPlot = true;
    flags_.equivRequested = true;
    if (maskOnly_) flags_.modelComputed = false;
    plot(operation_.view());
    previousShown_ = 0;
    hadCurve_ = flags_.modelComputed;
  }

  // Step 3, the target after every action: the text rows, and the masking when asked for.
  void textArea() {
    PLOTXY(dc_, pc_.plot.xOrigin, pc_.plot.dataOrigin, -pen::Move);
    con_.writeText(20, 0, std::string(32, ' '));
    con_.writeText(20, 50, std::string(29, ' '));
    CLRDSP(con_);
    if (LCUQEQ(operation_.view(), kMaskPattern, 10)) {
      const bool flowPlot = variableRate() && !maskOnly_;
      if (flowPlot) plot(operation_.view());
      MASK(pc_, ic_.mask, ic_.pace);
      hadCurve_ = false;
      flags_.modelComputed = false;
      if (flowPlot) plot(kPlainLayout);
    }
    operation_.fill(' ');
  }

  // Step 6: name, error, labels, the key menu and the values.
  void writeMenu() {
    CLRDSP(con_);
    text(0, 10, ds_.dataSetName.view(), kLabelText);
    if (flags_.modelComputed) {
      con_.writeText(0, 30, "% ERROR:");
      FPNOUT(con_, 0, 40, ds_.fitErrorPercent, 10);
    } else {
      con_.writeText(0, 30, std::string(21, ' '));
    }
    con_.writeText(22, 19, "STORAGE:");
    con_.writeText(22, 31, "TRANSM.:");
    text(21, 2, "S > EDIT STORAGE", kMenuText);
    con_.writeText(21, 21, "T > EDIT TRANSM.");
    const int n = nParams();
    const bool previous = previousShown_ == n && n > 0;
    if (previous) {
      con_.writeText(23, 1, "CURRENT:");
      con_.writeText(24, 0, "PREVIOUS:");
    }
    if (hasYield()) {
      text(22, 43, "SPC YLD:", kLabelText);
      text(21, 41, "Y > EDIT SPC YLD", kMenuText);
    }
    if (hasBeta()) {
      text(22, 43, "   BETA:", kLabelText);
      text(21, 41, "B > EDIT BETA", kMenuText);
    }
    if (hasAnisotropy()) {
      text(22, 55, " ANISOT:", kLabelText);
      text(21, 63, "A > EDIT ANISOT", kMenuText);
    }
    text(22, 70, "M > MASK", kMenuText);
    con_.writeText(20, 2, "P > REPLOT");
    con_.writeText(20, 15, "F > FORWARD CALC.");
    con_.writeText(20, 52, "I > INVERSE ITER");
    con_.writeText(20, 70, "Q > EXIT");
    TXTCLR(dc_, kLabelText);
    for (int k = 0; k < n; ++k) {
      const int col = kValueCol + kValueStep * k;
      FPNOUT(con_, 23, col, ds_.model.param[static_cast<std::size_t>(k)], kValueWidth);
      if (previous)
        FPNOUT(con_, 24, col, ds_.model.param[static_cast<std::size_t>(kPreviousSlot + k)],
               kValueWidth);
    }
  }

  // Step 7: one key of the menu; keys the model does not offer beep.
  Next readAndAct() {
    for (;;) {
      int ch = 0, scan = 0;
      KBDIN(con_, ch, scan);
      const char key = static_cast<char>(std::toupper(ch & 0xFF));
      switch (key) {
        case 'S':
          return editSlot(1);
        case 'T':
          return editSlot(2);
        case 'Y':
          if (hasYield()) return editSlot(kYieldSlot);
          break;
        case 'B':
          if (hasBeta()) return editSlot(3);
          break;
        case 'A':
          if (hasAnisotropy()) return editSlot(4);
          break;
        case 'P':
          return Next::Draw;
        case 'F':
          return change(Action::Forward);
        case 'I':
          return change(Action::Inverse);
        case 'Q':
          return Next::Exit;
        case 'M':
          return maskKey();
        default:
          break;
      }
      con_.beep();
    }
  }

  enum class Action { Edit, Forward, Inverse };

  Next editSlot(int slot) {
    CLRTOP(con_);
    auto& param = ds_.model.param;
    // The values of the curve that is about to become the previous curve.
    if (flags_.modelComputed) std::copy_n(param.begin(), nParams(), param.begin() + kPreviousSlot);
    GETRES(ic_, slot, line_);
    if (con_.lastKey == 1) return Next::TextArea;
    if (slot == kYieldSlot) param[2] = param[kYieldSlot - 1];
    return change(Action::Edit);
  }

  // The current curve becomes the previous one; then the action.
  Next change(Action action) {
    if (flags_.modelComputed) {
      pc_.dc.pen.penXor = true;
      PENCLR(dc_, kCurrentPen);  // removes the current curve ...
      drawTimeCurve(pc_, ds_.calcDrawdown.data(), pointCount(ds_));
      PENCLR(dc_, kPreviousPen);  // ... and shows it as the previous one
      drawTimeCurve(pc_, ds_.calcDrawdown.data(), pointCount(ds_));
      pc_.dc.pen.penXor = false;
      previousShown_ = nParams();
      previousOnScreen_ = true;
    }
    switch (action) {
      case Action::Forward:
        forward();
        return show(flags_.modelComputed);
      case Action::Inverse:
        inverse();
        return show(flags_.modelComputed);
      case Action::Edit:
        break;
    }
    flags_.modelComputed = flags_.resolutionValid = flags_.equivalenceValid = false;
    CLRTOP(con_);
    return Next::TextArea;
  }

  void forward() {
    con_.LKILL(1);
    CLRTOP(con_);
    savedCurve_ = ds_.calcDrawdown;
    flags_.modelComputed = false;
    CALC(ic_.fwd);
  }

  void inverse() {
    con_.LKILL(1);
    CLRTOP(con_);
    savedCurve_ = ds_.calcDrawdown;
    TXTCLR(dc_, kPromptText);
    FitContext fc{ic_.fwd, ic_.inv};
    ADJUST(fc);
  }

  // The new curve (or, when the step was stopped, the previous curve removed); with both
  // on the screen the user looks at them and a key removes the previous one.
  Next show(bool newCurve) {
    const int n = pointCount(ds_);
    for (;;) {
      pc_.dc.pen.penXor = true;
      if (newCurve) {
        PENCLR(dc_, kCurrentPen);
        drawTimeCurve(pc_, ds_.calcDrawdown.data(), n);
      } else if (previousOnScreen_) {
        PENCLR(dc_, kPreviousPen);
        drawTimeCurve(pc_, savedCurve_.data(), n);
        previousOnScreen_ = false;
      }
      PLOTXY(dc_, pc_.plot.xOrigin, pc_.plot.dataOrigin, -pen::Move);
      if (operation_.view() == kMaskWord) {
        hadCurve_ = false;
        pc_.dc.pen.penXor = false;
        flags_.modelComputed = false;
        return Next::TextArea;
      }
      if (hadCurve_ && newCurve) {
        CLRTOP(con_);
        text(kPromptRow, 10, "PRESS ANY KEY TO UNDRAW LAST CURVE", kPromptText);
        KBDIN(con_);
        newCurve = false;
        previousShown_ = 0;
        continue;
      }
      hadCurve_ = flags_.modelComputed;
      pc_.dc.pen.penXor = false;
      CLRTOP(con_);
      con_.LKILL(-1);
      return Next::TextArea;
    }
  }

  Next maskKey() {
    operation_.assign(kMaskWord);
    CLRDSP(con_);
    if (flags_.modelComputed) return show(true);  // removes the current curve, then masks
    hadCurve_ = false;
    pc_.dc.pen.penXor = false;
    flags_.modelComputed = false;
    return Next::TextArea;
  }

  void exit() {
    CLRDSP(con_);
    text(kPromptRow, 10, "PRESS ANY KEY TO EXIT INTERACTVE GRAPHICS", kPromptText);
    if (pc_.plot.axesSaved) ds_.axes = pc_.plot.savedAxes;
    pc_.plot.axesSaved = false;
    flags_.equivRequested = false;
    PLOTXY(dc_, 0.0f, 0.0f, pen::End);
  }

  InterpretContext& ic_;
  DataSet& ds_;
  RunFlags& flags_;
  Console& con_;
  PlotContext& pc_;
  DeviceContext& dc_;

  FixedText<10> operation_;
  bool maskOnly_ = false;
  int previousShown_ = 0;          // nParams while the previous values are shown on row 24
  bool hadCurve_ = false;          // a model curve was on the screen before the action
  bool previousOnScreen_ = false;  // the previous curve (pen colour 3) is drawn
  std::array<float, kMaxPoints> savedCurve_{};  // the curve held before the last step
  FixedText<8> line_;                           // the value prompt's edit buffer
};

}  // namespace

void CLRTOP(Console& console) { console.writeText(kPromptRow, 0, std::string(80, ' ')); }

void CLRDSP(Console& console) {
  for (int row = 21; row <= 24; ++row) console.writeText(row, 0, std::string(79, ' '));
}

void drawTimeCurve(PlotContext& pc, const float* values, int n) {
  n = std::clamp(n, 0, kMaxPoints);
  std::array<float, kMaxPoints> times{}, sorted{};
  std::copy_n(pc.ds.obsTime.begin(), n, times.begin());
  std::copy_n(values, n, sorted.begin());
  SORTL(times.data(), sorted.data(), nullptr, nullptr, n, false);
  PlotContext whole{pc.dc, pc.ds, pc.flags, pc.plot, false};
  GNPLOT(whole, times.data(), sorted.data(), n, false);
}

FitScreenHooks interpretationFitHooks(PlotContext& pc) {
  FitScreenHooks h;
  h.selectPen = [&pc](int colour) { PENCLR(pc.dc, colour); };
  h.setXor = [&pc](bool on) {
    const bool before = pc.dc.pen.penXor;
    pc.dc.pen.penXor = on;
    return before;
  };
  h.drawCurve = [&pc](const float* values, int n) { drawTimeCurve(pc, values, n); };
  return h;
}

void GETRES(InterpretContext& ic, int slot, FixedText<8>& line) {
  static constexpr std::string_view kLabels[] = {"STORAGE CF", "TRANSMISS.", "BETA VALUE",
                                                 "ANISOTROPY", "SPC. YIELD"};
  Console& con = ic.console();
  slot = std::clamp(slot, 1, 5);
  TXTCLR(ic.pc.dc, kPromptText);
  con.writeText(kPromptRow, 22, "ENTER " + std::string(kLabels[slot - 1]) + ": ");
  for (;;) {
    con.setCursor(kPromptRow, 39);
    KBDLIN(con, line, LineEnd::CursorPad);
    if (line.view().find('\x1b') != std::string_view::npos) con.lastKey = 1;
    if (con.lastKey == 1) return;
    float value = 0.0f;
    if (readRealField(line.view(), value) && value > 0.0f) {
      ic.ds().model.param[static_cast<std::size_t>(slot - 1)] = value;
      return;
    }
    con.beep();
    con.writeText(kPromptRow, 48, std::string(8, ' '));
    con.writeText(kPromptRow, 39, std::string(8, ' '));
  }
}

void VLEGRF(InterpretContext& ic, std::string_view operation) {
  // While the screen is up the numerics draw their trial curves here, and the forward
  // calculation writes its progress line in the prompt colour of this screen.
  NumericsScreen& numerics = ic.numerics;
  const FitScreenHooks curvesBefore = numerics.curves;
  const auto penBefore = numerics.calculationPen;
  numerics.curves = interpretationFitHooks(ic.pc);
  DeviceContext& dc = ic.pc.dc;
  numerics.calculationPen = [&dc](int colour) {
    PENCLR(dc, colour);
    TXTCLR(dc, colour);
  };
  struct Restore {
    NumericsScreen& n;
    const FitScreenHooks& curves;
    const std::function<void(int)>& pen;
    ~Restore() {
      n.curves = curves;
      n.calculationPen = pen;
    }
  } restore{numerics, curvesBefore, penBefore};
  Screen(ic, operation).run();
}

}  // namespace veldo
