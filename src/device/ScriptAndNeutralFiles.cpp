// Two plot files for other programs: the AutoCAD script (LINE and TEXT commands in inches)
// and the GEOSOFT neutral plot file (16-bit points in 1/508 inch, texts as strokes of the
// screen's font).

#include <algorithm>
#include <cstdint>
#include <string>

#include "device/StreamSupport.h"
#include "device/StrokeFont.h"

namespace veldo {

using streams::line;
using streams::put;
using streams::setUnits;
using streams::writing;

namespace {

constexpr std::string_view kScriptFailed = "CANNOT WRITE .SCR FILE";
constexpr std::string_view kNeutralFailed = "CANNOT WRITE .PLT FILE";

// The numbers of a script line made compact: two blanks become one (twice), ", " becomes
// "," and leading blanks go.
std::string compact(std::string s) {
  for (int pass = 0; pass < 2; ++pass) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      out += s[i];
      if (s[i] == ' ' && i + 1 < s.size() && s[i + 1] == ' ') ++i;
    }
    s = out;
  }
  for (std::size_t at; (at = s.find(", ")) != std::string::npos;) s.erase(at + 1, 1);
  s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
  return s;
}

// The absolute plate position in inches, negative values as 0.
float scriptCoordinate(float relative, float origin) { return std::max(relative + origin, 0.0f); }

std::string scriptPoint(float ax, float ay) {
  return compact(realField(ax, 6, 3) + "," + realField(ay, 6, 3));
}

}  // namespace

// --- AutoCAD script --------------------------------------------------------------------------

void PLTXY6(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen) {
  PenDevice& p = dc.pen;
  if (pen == pen::Begin) {
    streams::openFile(dc, st, st.written6, "SCR");
    st.scriptPen = 0;
    return;
  }
  if (pen == pen::End) {
    streams::closePlot(dc, st, kScriptFailed);
    st.scriptPen = 0;
    return;
  }
  if (!writing(st)) return;
  const float ax = scriptCoordinate(x, p.originX), ay = scriptCoordinate(y, p.originY);
  p.lastPlateX = ax;
  p.lastPlateY = ay;
  if (pen == pen::Draw) {
    if (st.scriptPen == pen::Move) {
      line(dc, st, "LINE", kScriptFailed);
      line(dc, st, st.scriptPoint, kScriptFailed);
    }
    line(dc, st, scriptPoint(ax, ay), kScriptFailed);
  } else {
    if (st.scriptPen == pen::Draw) line(dc, st, "", kScriptFailed);  // ends the LINE command
    st.scriptPoint = scriptPoint(ax, ay);
  }
  st.scriptPen = static_cast<std::int16_t>(pen == pen::Draw ? pen::Draw : pen::Move);
}

void SYMBL6(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n) {
  if (!writing(st)) return;
  if (st.scriptPen == pen::Draw) line(dc, st, "", kScriptFailed);
  const PenDevice& p = dc.pen;
  const float ax = scriptCoordinate(x, p.originX), ay = scriptCoordinate(y, p.originY);
  std::string s = "TEXT " + compact(realField(ax, 6, 3) + "," + realField(ay, 6, 3) +
                                    realField(height, 6, 3) + realField(angle, 6, 1));
  if (n > 0) s += " " + std::string(text.substr(0, static_cast<std::size_t>(n)));
  line(dc, st, s.substr(0, 80), kScriptFailed);
  st.scriptPen = 0;
}

// --- GEOSOFT neutral plot file ---------------------------------------------------------------

namespace {

void appendRecord(std::string& out, int a, int b) {
  for (int v : {a, b}) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
}

// Records 1 to 5 with the bounding box as it stands.
std::string neutralHeader(const PlotterStreams& st) {
  std::string h;
  appendRecord(h, -32767, 32767);
  appendRecord(h, 3, 0);
  appendRecord(h, 0, st.neutralHeaderValue);
  appendRecord(h, st.neutralMinX, st.neutralMaxX);
  appendRecord(h, st.neutralMinY, st.neutralMaxY);
  return h;
}

void neutralPoint(PlotterStreams& st, std::string& records, long ix, long iy, int pen) {
  if (pen == pen::Move) appendRecord(records, -32767, 3);
  const auto x = static_cast<std::int16_t>(std::clamp(ix, -32767L, 32767L));
  const auto y = static_cast<std::int16_t>(std::clamp(iy, -32767L, 32767L));
  appendRecord(records, x, y);
  st.neutralMinX = std::min(st.neutralMinX, x);
  st.neutralMaxX = std::max(st.neutralMaxX, x);
  st.neutralMinY = std::min(st.neutralMinY, y);
  st.neutralMaxY = std::max(st.neutralMaxY, y);
}

}  // namespace

void PLTXY8(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen) {
  PenDevice& p = dc.pen;
  setUnits(p, 508.0f, 32000.0f, 32000.0f);
  if (pen == pen::Begin) {
    st.neutralMinX = st.neutralMinY = 32767;
    st.neutralMaxX = st.neutralMaxY = -32767;
    st.neutralRecords.clear();
    streams::openFile(dc, st, st.written8, "GEO");
    return;
  }
  if (pen == pen::End) {
    // The file is made whole at the end: its header carries the final bounding box.
    appendRecord(st.neutralRecords, -32767, 999);
    put(dc, st, neutralHeader(st) + st.neutralRecords, kNeutralFailed);
    st.neutralRecords.clear();
    streams::closePlot(dc, st, kNeutralFailed);
    return;
  }
  if (!writing(st)) return;
  ICHINT(p, x, y);
  neutralPoint(st, st.neutralRecords, p.plotterIX, p.plotterIY,
               pen == pen::Draw ? pen::Draw : pen::Move);
}

void neutralStroke(DeviceContext&, PlotterStreams& st, int ix, int iy, int pen) {
  if (!writing(st) || (pen != pen::Draw && pen != pen::Move)) return;
  neutralPoint(st, st.neutralRecords, ix, iy, pen);
}

void SYMBL8(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n) {
  if (!writing(st)) return;
  PenDevice& p = dc.pen;
  const float ax = std::clamp(x + p.originX, 0.0f, 62.99f);
  const float ay = std::clamp(y + p.originY, 0.0f, 62.99f);
  // The screen's font draws in file units through the line drawer's stroke entry; the
  // screen target is put back whole, since a plot may go to the screen at the same time.
  const ScreenTarget saved = p.screen;
  p.screen.videoMode = 32000;
  p.screen.screenMaxX = p.screen.screenMaxY = 32000;
  p.screen.pixelsPerInchX = p.screen.pixelsPerInchY = 508.0f;
  SYMBLI(dc, ax - p.originX, ay - p.originY, height, text, angle, n);
  p.screen = saved;
}

}  // namespace veldo
