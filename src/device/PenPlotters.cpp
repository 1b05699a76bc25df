// The pen plotters on a serial port or a dump file: Calcomp 81, HP-GL for the HP 7475 and
// the Draftmaster, Houston Instruments DM/PL.

#include <cmath>
#include <sstream>
#include <string>

#include "device/StreamSupport.h"
#include "forms/Keyboard.h"
#include "forms/LineEditor.h"

namespace veldo {

using streams::line;
using streams::put;
using streams::setUnits;
using streams::writing;

namespace {

constexpr char kSOH = 1, kETX = 3, kESC = 27;
constexpr std::string_view kPlotterWriteFailed = "CANNOT WRITE TO THE PLOTTER OR DUMP FILE";

// Text n characters long, or none for a symbol code (n <= 0): the plotters write only texts.
std::string_view textPart(std::string_view text, int n) {
  // Stops a negative n from turning into a huge length; an n beyond the end just takes the whole
  // text.
  if (n <= 0) return {};
  return text.substr(0, static_cast<std::size_t>(n));
}

// Half away from zero, as the plotters' heights and angles are rounded.
long rounded(double v) { return std::lround(v); }

// A text too small for the plotter's characters: a dot at the point.
void dot(DeviceContext& dc, float x, float y) {
  // The zero-length draw leaves the dot and the move follows it. Callers have already moved to the
  // point, so no line leads up to it.
  PLOTXY(dc, x, y, pen::Draw);
  PLOTXY(dc, x, y, pen::Move);
}

}  // namespace

// --- Calcomp 81 --------------------------------------------------------------------------

void PLTXY1(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen) {
  PenDevice& p = dc.pen;
  // ICHINT works from the units in the pen state, so they are set on each call, ahead of the
  // conversion. At 254 per inch the plate point (2, 1) becomes 508 and 254.
  setUnits(p, 254.0f, 3380.0f, 2841.0f);
  if (pen == pen::Begin) {
    // Cleared before the first write so that a failure in an earlier plot does not carry over.
    st.plotFileError = false;
    line(dc, st, std::string(" ") + kSOH + "PF1", kPlotterWriteFailed);
    return;
  }
  if (pen == pen::End) {
    line(dc, st, std::string(" F0") + kETX + '\r', kPlotterWriteFailed);
    streams::closePlot(dc, st, kPlotterWriteFailed);
    return;
  }
  if (!writing(st)) return;
  ICHINT(p, x, y);
  line(dc, st,
       std::string(" ") + (pen == pen::Draw ? "I" : "H") + intField(p.plotterIX, 5) + "/" +
           intField(p.plotterIY, 5) + "K",
       kPlotterWriteFailed);
}

void SYMBL1(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n) {
  // Height 0.25 gives 63.5, rounded to 64, and width 56. Height 0.02 gives only 5, under the limit
  // of 6, so a dot stands for the text.
  const long h = rounded(height * 254.0);
  const long w = rounded(height * 224.44);
  // One turn is taken off, so 370 becomes 10; 360 itself stays.
  if (angle > 360.0f) angle -= 360.0f;
  const long a = rounded(angle);
  // The move comes ahead of both the dot and the text, as either one starts from the pen position.
  PLOTXY(dc, x, y, pen::Move);
  if (w < 6 || h < 6) {
    dot(dc, x, y);
    return;
  }
  if (!writing(st)) return;
  line(dc, st, " Z" + intField(h, 5) + "," + intField(a, 5) + "," + intField(w, 5),
       kPlotterWriteFailed);
  line(dc, st, " B" + std::string(textPart(text, n)), kPlotterWriteFailed);
}

// --- HP-GL ---------------------------------------------------------------------------------

namespace {

// The dump file of the large plotter: the paper size gives P1 so that plate (0, 0) lies at
// the lower left corner when the plotter's origin is the centre of the paper.
void askPaperSize(DeviceContext& dc, PlotterStreams& st) {
  for (;;) {
    dc.console.write("\r\n PLEASE ENTER PAPER SIZE (X,Y - INCHES):");
    FixedText<20> answer;
    KBDLIN(dc.console, answer);
    if (answer[0] == '\x1b') return;  // Esc keeps the corner as it was
    std::string s = answer.trimmed();
    // A comma becomes a blank so that "34,22" and "34 22" read alike.
    for (char& ch : s)
      if (ch == ',') ch = ' ';
    std::istringstream in(s);
    float px = 0, py = 0;
    // The bounds keep the corner well inside 32 bits; any other answer, such as a single number,
    // is asked for again.
    if (in >> px >> py && std::isfinite(px) && std::isfinite(py) && px >= 0 && py >= 0 &&
        px < 1000 && py < 1000) {
      // Half the paper in plotter units, negated: 34 by 22 inches puts the corner at -17357,
      // -11231.
      st.p1X = static_cast<std::int32_t>(-px * 1021.0f / 2.0f);
      st.p1Y = static_cast<std::int32_t>(-py * 1021.0f / 2.0f);
      return;
    }
    dc.console.write("\r\n\aINPUT ERROR -- TRY AGAIN.");
  }
}

// The plotter on a port tells its P1 and P2 corners; a plotter that does not answer leaves
// the corner as it was.
void askPlotter(DeviceContext& dc, PlotterStreams& st) {
  // The cast gives null for an output that is not serial and for an empty unit9, and both end in
  // the message below.
  auto* serial = dynamic_cast<SerialPlotOutput*>(st.unit9.get());
  SerialPort* port = serial ? &serial->port() : nullptr;
  std::string reply;
  if (!port || !plotterP1P2(*port, reply, 80)) {
    dc.console.message("THE PLOTTER DOES NOT ANSWER;ITS PLOTTING AREA IS NOT KNOWN");
    return;
  }
  for (char& ch : reply)
    if (ch == '\r' || ch == ',') ch = ' ';
  std::istringstream in(reply);
  long p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  // All four numbers are read before the corner is stored, so a broken answer changes nothing.
  if (!(in >> p1x >> p1y >> p2x >> p2y)) {
    dc.console.message("THE PLOTTER'S ANSWER CANNOT BE READ;ITS PLOTTING AREA IS NOT KNOWN");
    return;
  }
  st.p1X = static_cast<std::int32_t>(p1x);
  st.p1Y = static_cast<std::int32_t>(p1y);
  // The area is the difference of the corners in inches: 10210 units are 10 inches.
  dc.console.write(
      "\r\n PLOTTING AREA (X,Y):" + realField(static_cast<double>(p2x - p1x) / 1021.0, 10, 3) +
      realField(static_cast<double>(p2y - p1y) / 1021.0, 10, 3) + "   PORT: COM" +
      std::to_string(st.portNumber));
  KEYHOL(dc.console);
}

void hpglPoint(DeviceContext& dc, PlotterStreams& st, std::string_view command, long x, long y) {
  put(dc, st, std::string(command) + intField(x, 6) + "," + intField(y, 6) + ";",
      kPlotterWriteFailed);
  // Only a dump file counts its commands; the fourth point ends the line and the count starts
  // again from 0.
  if (!st.toPort && ++st.commandsOnLine == 4) {
    put(dc, st, "\n", kPlotterWriteFailed);
    st.commandsOnLine = 0;
  }
}

}  // namespace

void PLTXY2(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen, bool large) {
  PenDevice& p = dc.pen;
  const float limit = large ? 49008.0f : 16640.0f;
  setUnits(p, 1021.0f, limit, limit);
  const std::string esc(1, kESC);
  if (pen == pen::Begin) {
    st.plotFileError = false;
    st.commandsOnLine = 0;
    if (!large) {
      // The large plotter's path does not clear the corner, so the value already in st holds when
      // the user presses Esc or the plotter gives no usable answer.
      st.p1X = st.p1Y = 0;
      put(dc, st, st.toPort ? esc + ".YSP1;" : std::string("IN;IP;SC;LT;SP1;"),
          kPlotterWriteFailed);
      return;
    }
    put(dc, st, esc + ".Y;SP1;", kPlotterWriteFailed);
    if (st.toPort) {
      askPlotter(dc, st);
    } else {
      put(dc, st, esc + ".YSP1;", kPlotterWriteFailed);
      askPaperSize(dc, st);
    }
    dc.console.write("\r\n ORIGIN:" + intField(st.p1X, 8) + intField(st.p1Y, 8));
    return;
  }
  if (pen == pen::End) {
    if (st.toPort) {
      put(dc, st, "SP0;" + esc + ".Z", kPlotterWriteFailed);
    } else {
      put(dc, st, "LT;PU;SP0;AF;\n", kPlotterWriteFailed);
    }
    streams::closePlot(dc, st, kPlotterWriteFailed);
    return;
  }
  if (!writing(st)) return;
  ICHINT(p, x, y);
  // ICHINT applies its limits before the corner is added, so the large plotter can receive
  // negative coordinates: plate x = 1 is 1021, and with the corner at -17357 it becomes -16336.
  const long px = p.plotterIX + (large ? st.p1X : 0);
  const long py = p.plotterIY + (large ? st.p1Y : 0);
  hpglPoint(dc, st, pen == pen::Draw ? "PA,PD," : "PA,PU,", px, py);
}

void SYMBL2(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n) {
  // HP-GL takes character sizes in centimetres: 0.5 inch gives 1.27 high and about 0.72 wide.
  const float h = height * 2.54f;
  const float w = 0.57f * h;
  int run = 0, rise = 0;
  RUNRIS(angle, run, rise);
  PLOTXY(dc, x, y, pen::Move);
  if (!writing(st)) return;
  // In a dump file the size and direction end their line; the label follows on the next.
  put(dc, st,
      "SI" + realField(w, 5, 2) + "," + realField(h, 5, 2) + ";DI" + intField(run, 4) + "," +
          intField(rise, 4) + ";" + (st.toPort ? "" : "\n"),
      kPlotterWriteFailed);
  // The string above has just ended the line; a stale count would break the next one too early.
  if (!st.toPort) st.commandsOnLine = 0;
  // ETX ends an HP-GL label; without it the commands that follow would be drawn as text.
  put(dc, st, "LB" + std::string(textPart(text, n)) + kETX, kPlotterWriteFailed);
}

// --- Houston Instruments DM/PL ------------------------------------------------------------

namespace {

void askPaper(DeviceContext& dc, PlotterStreams& st) {
  for (;;) {
    dc.console.write("\r\n Enter \"EH\" for small paper, \"EF\" for large (" + st.paperChoice +
                     "):");
    FixedText<2> answer;
    KBDLIN(dc.console, answer);
    // Esc is turned into a blank answer, and a blank one keeps the paper chosen before. The
    // comparison is with two blanks because that is the field's width; other replies are asked for
    // again.
    if (answer[0] == '\x1b') answer.assign("");
    std::string a = answer.str();
    // The cast matters: toupper is undefined for negative char values other than EOF.
    for (char& ch : a) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (a == "  ") return;
    if (a == "EF" || a == "EH") {
      st.paperChoice = a;
      return;
    }
  }
}

}  // namespace

void PLTXY5(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen) {
  PenDevice& p = dc.pen;
  setUnits(p, 1000.0f, 48000.0f, 36000.0f);
  if (pen == pen::Begin) {
    st.plotFileError = false;
    // Asked first because the opening line carries the choice.
    askPaper(dc, st);
    line(dc, st, ";:A P1 " + st.paperChoice + " H  EC1 ", kPlotterWriteFailed);
    return;
  }
  if (pen == pen::End) {
    line(dc, st, " P0 X @", kPlotterWriteFailed);
    streams::closePlot(dc, st, kPlotterWriteFailed);
    return;
  }
  if (!writing(st)) return;
  ICHINT(p, x, y);
  line(dc, st,
       std::string(pen == pen::Draw ? " D " : " U ") + intField(p.plotterIX, 5) + "," +
           intField(p.plotterIY, 5) + " ",
       kPlotterWriteFailed);
}

void SYMBL5(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n) {
  // Height 0.14 gives size 20; a height below 0.0035 rounds to 0 and is drawn as a dot.
  const long s = rounded(height / 0.007);
  int run = 0, rise = 0;
  RUNRIS(angle, run, rise);
  PLOTXY(dc, x, y, pen::Move);
  if (s < 1) {
    dot(dc, x, y);
    return;
  }
  if (!writing(st)) return;
  std::string t(textPart(text, n));
  for (char& ch : t)
    if (ch == '_') ch = '-';  // "_" ends the text for the plotter
  line(dc, st,
       "S(S" + intField(s, 3) + ",NI,G0,X" + intField(run, 5) + ",Y" + intField(rise, 5) + ")" + t +
           "_ ",
       kPlotterWriteFailed);
}

}  // namespace veldo
