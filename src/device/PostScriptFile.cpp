// The PostScript page: a prolog of short procedure names, the whole drawing as one path in
// points (72 per inch) stroked once at the end with a line of 2 points, texts in Courier
// drawn in their own scaled and rotated coordinate system.

#include <string>

#include "device/StreamSupport.h"

namespace veldo {

using streams::line;
using streams::setUnits;
using streams::writing;

namespace {

constexpr std::string_view kWriteFailed = "ERROR WRITING THE \".PS\" FILE";
constexpr std::string_view kCloseFailed = "ERROR CLOSING THE \".PS\" FILE";
constexpr std::size_t kMaxStringChars = 128;

// The short names defined here are what PLTXY9 and SYMBL9 write later, so renaming one means
// changing both places. stm leaves the current matrix on the operand stack and rtm takes it back
// from there.
constexpr std::string_view kProlog[] = {
    "%!PS-Adobe-1.0",
    "%%Title: Quenwold Plot",
    "%%Creator: Quenwold Ltd.",
    "%%DocumentFonts: Courier",
    "%%Pages: 1",
    "%%EndComments",
    "%",
    "% PostScript output file from Quenwold library plotting routines.",
    "%",
    "% Procedure definitions:",
    " /l {lineto} def",
    " /m {moveto} def",
    " /t {translate} def",
    " /r {rotate} def",
    " /s {show} def",
    " /sc {scale} def",
    " /stm {matrix currentmatrix} def",
    " /rtm {setmatrix} def",
    "% End procedures.",
    "% Set font for text.",
    " /Courier findfont setfont",
    "%%EndProlog",
    "%%Page: 1 1",
};

// The line width has to be set before stroke, which paints the whole collected path with it.
constexpr std::string_view kTrailer[] = {
    "% Termination code.", " 2 setlinewidth", " stroke",
    " showpage",           "%%Trailer",       "% End of PostScript file.",
};

void out(DeviceContext& dc, PlotterStreams& st, std::string_view text) {
  line(dc, st, text, kWriteFailed);
}

}  // namespace

// The text of a PostScript string: "(", ")" and "\" escaped, at most 128 characters
// between the parentheses, never ending inside an escape.
std::string postScriptString(std::string_view text) {
  std::string s;
  for (char ch : text) {
    const bool escaped = ch == '(' || ch == ')' || ch == '\\';
    // An escaped character needs two places: after 127 plain characters a "(" would make 129, so
    // the string ends at 127.
    if (s.size() + (escaped ? 2 : 1) > kMaxStringChars) break;
    if (escaped) s += '\\';
    s += ch;
  }
  return s;
}

void PLTXY9(DeviceContext& dc, PlotterStreams& st, float x, float y, int pen) {
  PenDevice& p = dc.pen;
  setUnits(p, 72.0f, 4320.0f, 3456.0f);
  // Above 9 only the last digit counts: 12 acts as 2 and draws, 10 acts as 0 and ends the plot.
  if (pen > 9) pen %= 10;
  switch (pen) {
    case pen::Begin:
      if (!streams::openFile(dc, st, st.written9, "PS ")) return;
      for (std::string_view s : kProlog) out(dc, st, s);
      if (st.rotatePlot) {
        out(dc, st, "% Rotate the plot by 90 degrees.");
        // The origin moves to the right paper edge before the quarter turn, so x runs up the page
        // and y to the left. With a width of 8 inches (576 points) the point (x, y) lands at (576
        // - y, x).
        out(dc, st, " " + realField(st.paperWidth, 5, 2) + " 72 mul 0 t");
        out(dc, st, " 90 r");
        out(dc, st, "% End rotate code.");
      }
      return;
    case pen::End:
      for (std::string_view s : kTrailer) out(dc, st, s);
      streams::closePlot(dc, st, kCloseFailed);
      return;
    case pen::Draw:
    case pen::Move:
      if (!writing(st)) return;
      ICHINT(p, x, y);
      // With the origin at 0, an x of 1.5 inches becomes 108 points.
      out(dc, st,
          intField(p.plotterIX, 4) + " " + intField(p.plotterIY, 4) +
              (pen == pen::Draw ? " l" : " m"));
      return;
    default:
      dc.console.beep();
      dc.console.message("ILLEGAL PEN ARGUMENT " + std::to_string(pen) + ";IN THE POSTSCRIPT PLOT");
      return;
  }
}

void SYMBL9(DeviceContext& dc, PlotterStreams& st, float x, float y, float height,
            std::string_view text, float angle, int n) {
  if (!writing(st)) return;
  PenDevice& p = dc.pen;
  setUnits(p, 72.0f, 4320.0f, 3456.0f);
  // The font is one point high, so these factors are its size. A height of 0.1 inch gives 12 and
  // 10.32; Courier advances 0.6 of its width factor, here about 6.19 points or 0.086 inch per
  // letter.
  float vs = 120.0f * height, hs = 103.2f * height;
  // A zero or negative height gets a tiny fixed size, because a scale of 0 would leave a matrix
  // that cannot be inverted.
  if (vs < 1.0e-30f) {
    vs = 0.1f;
    hs = 0.086f;
  }
  ICHINT(p, x, y);
  // A count of 0 or less gives an empty string, and a count beyond the text's end takes the whole
  // text.
  const std::string_view t =
      n > 0 ? text.substr(0, static_cast<std::size_t>(n)) : std::string_view{};
  out(dc, st, "% Store ctm, draw a string, and restore the ctm.");
  out(dc, st, " stm");
  // The shift comes before the turn and the scaling, so both act around the text's starting point.
  out(dc, st, "   " + intField(p.plotterIX, 4) + " " + intField(p.plotterIY, 4) + " t");
  out(dc, st, "   " + realField(angle, 8, 4) + " r");
  out(dc, st, "   " + realField(hs, 8, 4) + " " + realField(vs, 8, 4) + " sc");
  out(dc, st, "   0 0 m");
  // show leaves the current point at the end of the text, so a line drawn afterwards has to begin
  // with a Move.
  out(dc, st, "   (" + postScriptString(t) + ") s");
  out(dc, st, " rtm");
}

}  // namespace veldo
