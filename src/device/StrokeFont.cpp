#include "device/StrokeFont.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "console/graphics/Surface.h"

namespace veldo {

namespace {

// The glyphs, one per character code, as moves (M), draws (D) and the final move (E) to grid
// points written column then row: "D04" draws to column 0, row 4. Letters and digits stand
// in columns 0..4 and rows 0..6 and end at (6, 0); the descending letters g, j, p, q and y
// are drawn two rows higher here, because the text routine lowers them by two rows.
// Symbols (codes below 32) are drawn round (2, 3) and end there.
constexpr const char* kGlyphs[128] = {
    // 0 square, 1 octagon, 2 triangle, 3 plus, 4 diagonal cross, 5 diamond
    "M23 D25 D05 D01 D41 D45 D25 E23",
    "M23 D25 D15 D04 D02 D11 D31 D42 D44 D35 D25 E23",
    "M23 D25 D01 D41 D25 E23",
    "M25 D21 M03 D43 E23",
    "M01 D45 M05 D41 E23",
    "M23 D25 D03 D21 D43 D25 E23",
    // 6 inverted triangle, 7 square with diagonals, 8 hourglass across, 9 hourglass upright,
    // 10 three-pointed star
    "M23 D21 D45 D05 D21 E23",
    "M01 D41 D45 D05 D01 D45 M05 D41 E23",
    "M01 D45 D05 D41 D01 E23",
    "M01 D41 D05 D45 D01 E23",
    "M23 D21 M23 D05 M23 D45 E23",
    // 11 asterisk
    "M01 D45 M05 D41 M21 D25 M03 D43 E23",
    // 12 square with plus, 13 diamond with plus, 14 triangle pointing left, 15 pointing right,
    // 16 small square, 17 dot
    "M01 D41 D45 D05 D01 M21 D25 M03 D43 E23",
    "M21 D43 D25 D03 D21 D25 M03 D43 E23",
    "M03 D45 D41 D03 E23",
    "M43 D05 D01 D43 E23",
    "M12 D32 D34 D14 D12 E23",
    "M23 D23 E23",
    // 18..31: no strokes
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    "E23",
    // 32 blank ! " # $ % & '
    "E60",
    "M20 D20 M22 D26 E60",
    "M16 D14 M36 D34 E60",
    "M10 D16 M30 D36 M02 D42 M04 D44 E60",
    "M01 D10 D30 D41 D42 D33 D13 D04 D05 D16 D36 D45 M27 D20 E60",
    "D46 M05 D06 D16 D15 D05 M30 D40 D41 D31 D30 E60",
    "M40 D05 D16 D26 D35 D34 D02 D01 D10 D20 D42 E60",
    "M26 D24 E60",
    // ( ) * + , - . /
    "M36 D14 D12 D30 E60",
    "M16 D34 D32 D10 E60",
    "M21 D25 M02 D44 M04 D42 E60",
    "M21 D25 M03 D43 E60",
    "M22 D21 D10 E60",
    "M03 D43 E60",
    "M10 D10 E60",
    "D46 E60",
    // 0..9
    "M10 D01 D05 D16 D36 D45 D41 D30 D10 M01 D45 E60",
    "M10 D30 M20 D26 D15 E60",
    "M05 D16 D36 D45 D44 D00 D40 E60",
    "M05 D16 D36 D45 D44 D33 D13 M33 D42 D41 D30 D10 D01 E60",
    "M30 D36 D02 D42 E60",
    "M01 D10 D30 D41 D43 D34 D04 D06 D46 E60",
    "M45 D36 D16 D05 D01 D10 D30 D41 D42 D33 D03 E60",
    "M06 D46 D45 D20 E60",
    "M13 D04 D05 D16 D36 D45 D44 D33 D13 D02 D01 D10 D30 D41 D42 D33 E60",
    "M01 D10 D30 D41 D45 D36 D16 D05 D04 D13 D43 E60",
    // : ; < = > ? @
    "M21 D21 M24 D24 E60",
    "M24 D24 M22 D21 D10 E60",
    "M35 D03 D31 E60",
    "M02 D42 M04 D44 E60",
    "M15 D43 D11 E60",
    "M05 D16 D36 D45 D44 D23 D22 M20 D20 E60",
    "M32 D34 D14 D12 D42 D45 D36 D16 D05 D01 D10 D40 E60",
    // A..Z
    "D04 D26 D44 D40 M02 D42 E60",
    "D06 D36 D45 D44 D33 D03 M33 D42 D41 D30 D00 E60",
    "M45 D36 D16 D05 D01 D10 D30 D41 E60",
    "D06 D36 D45 D41 D30 D00 E60",
    "M40 D00 D06 D46 M03 D33 E60",
    "D06 D46 M03 D33 E60",
    "M45 D36 D16 D05 D01 D10 D30 D41 D43 D23 E60",
    "D06 M03 D43 M46 D40 E60",
    "M10 D30 M20 D26 M16 D36 E60",
    "M01 D10 D30 D41 D46 E60",
    "D06 M46 D02 M13 D40 E60",
    "M06 D00 D40 E60",
    "D06 D23 D46 D40 E60",
    "D06 D40 D46 E60",
    "M10 D01 D05 D16 D36 D45 D41 D30 D10 E60",
    "D06 D36 D45 D44 D33 D03 E60",
    "M10 D01 D05 D16 D36 D45 D41 D30 D10 M22 D40 E60",
    "D06 D36 D45 D44 D33 D03 M23 D40 E60",
    "M01 D10 D30 D41 D42 D33 D13 D04 D05 D16 D36 D45 E60",
    "M20 D26 M06 D46 E60",
    "M06 D01 D10 D30 D41 D46 E60",
    "M06 D20 D46 E60",
    "M06 D00 D23 D40 D46 E60",
    "D46 M06 D40 E60",
    "M06 D23 D46 M23 D20 E60",
    "M06 D46 D00 D40 E60",
    // [ \ ] ^ _ `
    "M36 D16 D10 D30 E60",
    "M06 D40 E60",
    "M16 D36 D30 D10 E60",
    "M04 D26 D44 E60",
    "D40 E60",
    "M26 D34 E60",
    // a..z
    "M14 D34 D43 D40 M42 D12 D01 D10 D30 D41 E60",
    "D06 M03 D14 D34 D43 D41 D30 D10 D01 E60",
    "M43 D34 D14 D03 D01 D10 D30 D41 E60",
    "M46 D40 M43 D34 D14 D03 D01 D10 D30 D41 E60",
    "M02 D42 D43 D34 D14 D03 D01 D10 D30 D41 E60",
    "M10 D15 D26 D36 D45 M04 D34 E60",
    "M46 D41 D30 D10 D01 M45 D36 D16 D05 D03 D12 D32 D43 E60",
    "D06 M03 D14 D34 D43 D40 E60",
    "M14 D24 D20 M10 D30 M26 D26 E60",
    "M36 D36 M34 D31 D20 D10 D01 E60",
    "D06 M44 D02 M23 D40 E60",
    "M16 D26 D21 D30 E60",
    "D04 M03 D14 D23 D20 M23 D34 D43 D40 E60",
    "D04 M03 D14 D34 D43 D40 E60",
    "M10 D01 D03 D14 D34 D43 D41 D30 D10 E60",
    "M06 D00 M05 D16 D36 D45 D43 D32 D12 D03 E60",
    "M46 D40 M45 D36 D16 D05 D03 D12 D32 D43 E60",
    "D04 M02 D24 D34 D43 E60",
    "M01 D10 D30 D41 D32 D12 D03 D14 D34 D43 E60",
    "M15 D11 D20 D30 D41 M04 D34 E60",
    "M04 D01 D10 D30 D41 M44 D40 E60",
    "M04 D20 D44 E60",
    "M04 D10 D22 D30 D44 E60",
    "D44 M04 D40 E60",
    "M06 D03 D12 D32 D43 M46 D41 D30 D10 D01 E60",
    "M04 D44 D00 D40 E60",
    // { | } ~ and 127 (a crossed box)
    "M36 D26 D15 D14 D03 D12 D11 D20 D30 E60",
    "M20 D26 E60",
    "M16 D26 D35 D34 D43 D32 D31 D20 D10 E60",
    "M04 D15 D34 D45 E60",
    "D06 D46 D40 D00 D46 M06 D40 E60",
};

StrokeFontTable buildTable() {
  StrokeFontTable t;
  for (int c = 0; c < 128; ++c) {
    t.glyphStart[c] = static_cast<std::uint16_t>(t.glyphStrokes.size());
    const std::string g = kGlyphs[c];
    for (std::size_t i = 0; i + 2 < g.size(); i += 4) {
      const char kind = g[i];
      const int h = g[i + 1] - '0', v = g[i + 2] - '0';
      if (h < 0 || h > 7 || v < 0 || v > 7) throw std::logic_error("stroke font grid point");
      const int point = v * 8 + h;
      t.glyphStrokes.push_back(static_cast<std::uint8_t>(kind == 'D'   ? point
                                                         : kind == 'M' ? 64 + point
                                                                       : 192 + point));
      if (kind == 'E') break;
    }
  }
  return t;
}

bool descends(int code) {
  return code == 'g' || code == 'j' || code == 'p' || code == 'q' || code == 'y';
}

}  // namespace

const StrokeFontTable& strokeFont() {
  static const StrokeFontTable table = buildTable();
  return table;
}

namespace {

// A horizontal or upright text drawn on the graphics screen is also kept in the surface's
// list of texts (where a terminal writes it as characters). ix, iy: the start of the
// baseline in pixels (row 0 at the bottom); u: inches of one font grid unit.
void keepScreenText(DeviceContext& dc, int ix, int iy, float u, std::string_view text,
                    float angle) {
  const PenDevice& p = dc.pen;
  const ScreenTarget& t = p.screen;
  Surface* s = dc.console.surface();
  if (!s || !isGraphicsMode(t.videoMode)) return;
  float turn = std::fmod(angle, 360.0f);
  if (turn < 0) turn += 360.0f;
  const bool horizontal = turn < 1.0f || turn > 359.0f;
  const bool vertical = std::fabs(turn - 90.0f) < 1.0f;
  if (!horizontal && !vertical) return;
  // Only printable characters; the blanks at either end are no text.
  std::string chars;
  for (char ch : text)
    chars +=
        (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ? ' ' : ch;
  const std::size_t first = chars.find_first_not_of(' ');
  if (first == std::string::npos) return;
  chars = chars.substr(first, chars.find_last_not_of(' ') - first + 1);
  const float alongPerInch = horizontal ? t.pixelsPerInchX : t.pixelsPerInchY;
  const float acrossPerInch = horizontal ? t.pixelsPerInchY : t.pixelsPerInchX;
  auto pixels = [](float v) {
    return std::fabs(v) < 1.0e6f ? static_cast<int>(std::lround(v)) : 0;
  };
  SurfaceText st;
  st.advance = std::max(1, pixels(6.0f * u * alongPerInch));
  st.height = std::max(1, pixels(7.0f * u * acrossPerInch));
  st.descent = std::max(0, pixels(2.0f * u * acrossPerInch));
  st.vertical = vertical;
  const int skipped = st.advance * static_cast<int>(first);
  st.x = horizontal ? ix + skipped : ix;
  st.y = t.screenMaxY - (horizontal ? iy : iy + skipped);
  st.colour = static_cast<std::uint8_t>(screenStrokeColour(p));
  st.text = std::move(chars);
  if (p.penErase || st.colour == 0) {
    s->eraseTexts(st.left(), st.top(), st.right(), st.bottom());
    return;
  }
  s->addText(std::move(st), p.penXor ? PixelMode::Xor : PixelMode::Set);
}

}  // namespace

void SYMBLI(DeviceContext& dc, float x, float y, float height, std::string_view text, float angle,
            int n) {
  PenDevice& p = dc.pen;
  if (n == 0) return;
  const int count = n > 0 ? std::min<int>(n, static_cast<int>(text.size())) : 1;
  if (p.recorder) {
    PenEvent e;
    e.kind = PenEvent::Kind::Text;
    e.x = x;
    e.y = y;
    e.pen = n;
    e.height = height;
    e.angle = angle;
    e.text = std::string(text.substr(0, static_cast<std::size_t>(count)));
    e.originX = p.originX;
    e.originY = p.originY;
    p.recorder->events.push_back(std::move(e));
  }
  if (text.empty()) return;

  const ScreenTarget& t = p.screen;
  const float u = height / 7.0f;
  const float radians = angle * 3.14159265f / 180.0f;
  const float s = std::sin(radians), c = std::cos(radians);
  // Rounded, then limited to the screen; what is not a number lands on the edge at 0.
  auto toPixel = [](float inches, float origin, float perInch, int maxPixel) {
    const float v = std::floor((inches + origin) * perInch + 0.5f);
    if (!(v > 0.0f)) return 0;
    return v >= static_cast<float>(maxPixel) ? maxPixel : static_cast<int>(v);
  };
  auto column = [&](float px) { return toPixel(px, p.originX, t.pixelsPerInchX, t.screenMaxX); };
  auto row = [&](float py) { return toPixel(py, p.originY, t.pixelsPerInchY, t.screenMaxY); };

  PLOTI(dc, column(x), row(y), n == -2 ? pen::Draw : pen::Move);
  if (n > 0)
    keepScreenText(dc, column(x), row(y), u, text.substr(0, static_cast<std::size_t>(count)),
                   angle);

  // The lowering of the descending letters, in pixels (a shift beyond any screen, or one
  // that is not a number, is none).
  auto shift = [](float pixels) {
    return std::fabs(pixels) < 1.0e6f ? static_cast<int>(std::lround(pixels)) : 0;
  };
  const int lowerX = shift(2.0f * u * s * t.pixelsPerInchX);
  const int lowerY = shift(-2.0f * u * c * t.pixelsPerInchY);
  auto codeAt = [&](int i) {
    const int code = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    return code > 127 ? ' ' : code;
  };

  const StrokeFontTable& font = strokeFont();
  float x0 = x, y0 = y;
  for (int i = 0; i < count; ++i) {
    const int code = codeAt(i);
    const bool nextDescends = i + 1 < count && descends(codeAt(i + 1));
    if (code < 32) {
      x0 += (-2.0f * c + 3.0f * s) * u;
      y0 += (-2.0f * s - 3.0f * c) * u;
    }
    float px = x0, py = y0;
    for (std::size_t k = font.glyphStart[code];; ++k) {
      const int b = font.glyphStrokes[k];
      const int h = b % 8, v = (b / 8) % 8;
      px = x0 + (static_cast<float>(h) * c - static_cast<float>(v) * s) * u;
      py = y0 + (static_cast<float>(h) * s + static_cast<float>(v) * c) * u;
      const bool last = b >= 192;
      // A descending letter's strokes are lowered, and so is the move that leads into it;
      // its own closing move is not, so that the next letter starts on the baseline.
      const bool lowered = last ? nextDescends : descends(code);
      int ix = column(px), iy = row(py);
      if (lowered) {
        ix += lowerX;
        iy += lowerY;
      }
      PLOTI(dc, ix, iy, b < 64 ? pen::Draw : pen::Move);
      if (last) break;
    }
    x0 = px;
    y0 = py;
  }
}

}  // namespace veldo
