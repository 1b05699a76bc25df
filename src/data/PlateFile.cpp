/*
 * Turns a plot plate layout into five lines of fixed-column text and back, and moves that text
 * between memory and disk. plateFileIO completes and resolves the name, then either passes the
 * whole file to readPlateFileText or hands the result of plateFileText to replaceFile. The two
 * text functions share the column width and the order of the values, so a change to one needs the
 * same change in the other. Reading stores straight into the caller's plate, so a failed read can
 * leave it partly changed.
 */
#include "data/PlateFile.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "console/Console.h"
#include "console/FileService.h"
#include "console/FileSystem.h"
#include "data/DataSetFileIO.h"
#include "data/PlateLimits.h"
#include "text/Words.h"

namespace veldo {

namespace {

// Must agree with the width in real12's format; the reader finds value k of a line at column k *
// 12.
constexpr int kRealWidth = 12;

// The format's width is only a minimum, so a longer number would push later values out of their
// columns; asterisks fill the field instead. 9999999 gives "9999999.0000", exactly 12 characters,
// while 10000000 would need 13.
std::string real12(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12.4f", static_cast<double>(v));
  std::string s = buf;
  if (s.size() > kRealWidth) return std::string(kRealWidth, '*');
  return s;
}

// Column field of a line; columns past the end of the line read as blanks.
std::string_view field(std::string_view line, std::size_t from, std::size_t width) {
  // substr throws when it starts past the end, which a shortened line would cause.
  if (from >= line.size()) return {};
  return line.substr(from, std::min(width, line.size() - from));
}

bool readLogical(std::string_view f, bool& value) {
  const char c =
      f.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
  if (c == 'T')
    value = true;
  else if (c == 'F' || c == ' ')
    value = false;
  else
    return false;
  return true;
}

// The lines handed out are views into the text given, which must outlive them.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  // A final "\n" adds no empty line: "a\n" gives one line, then false. Blank lines in between do
  // count.
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const auto end = text_.find('\n', pos_);
    line = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    // Accepts files with "\r\n" line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string plateFileText(const PlotPlate& p, const PlateFileReserve& r) {
  auto six = [](std::initializer_list<float> values) {
    std::string line;
    for (float v : values) line += real12(v);
    return line + "\n";
  };
  char head[16];
  std::snprintf(head, sizeof head, "%5d", static_cast<int>(p.borderLines));
  std::string text = " VELDO WINDOW PARAMETERS:\n";
  // Cut to five characters so that the flags stay in columns 6 and 7; 3 border lines with T and F
  // give "    3TF".
  text += std::string(head).substr(0, 5);
  text += p.draftCopy ? 'T' : 'F';
  text += p.labelPlate ? 'T' : 'F';
  text += '\n';
  text += six({p.borderLeft, p.borderRight, p.borderBottom, p.borderTop, p.dataLeft, p.dataRight});
  text +=
      six({p.dataBottom, p.dataTop, p.titleBlockSize, r.reserved1, r.reserved2, p.borderSpacing});
  text += six({p.flowBottom, p.flowTop, p.modelLeft, p.modelRight, p.modelBottom, p.modelTop});
  return text;
}

bool readPlateFileText(std::string_view text, PlotPlate& p, PlateFileReserve& r) {
  Lines lines(text);
  std::string_view line;
  if (!lines.next(line)) return false;  // the heading: any text
  if (!lines.next(line)) return false;
  std::int32_t border = 0;
  // Checked before narrowing to 16 bits, where 70000 would wrap to 4464.
  if (!readIntField(field(line, 0, 5), border) || border < 0 || border > kMaxBorderLines)
    return false;
  p.borderLines = static_cast<std::int16_t>(border);
  if (!readLogical(field(line, 5, 1), p.draftCopy)) return false;
  if (!readLogical(field(line, 6, 1), p.labelPlate)) return false;

  // Each value with the largest the plate takes for it (the reserved ones: any finite).
  constexpr float kAny = std::numeric_limits<float>::max();
  struct Target {
    float* value;
    float limit;
  };
  // Rows and columns follow the order in which plateFileText writes the values.
  const Target targets[3][6] = {{{&p.borderLeft, kMaxPlateInches},
                                 {&p.borderRight, kMaxPlateInches},
                                 {&p.borderBottom, kMaxPlateInches},
                                 {&p.borderTop, kMaxPlateInches},
                                 {&p.dataLeft, kMaxPlateInches},
                                 {&p.dataRight, kMaxPlateInches}},
                                {{&p.dataBottom, kMaxPlateInches},
                                 {&p.dataTop, kMaxPlateInches},
                                 {&p.titleBlockSize, kMaxTitleBlockSize},
                                 {&r.reserved1, kAny},
                                 {&r.reserved2, kAny},
                                 {&p.borderSpacing, kMaxBorderSpacing}},
                                {{&p.flowBottom, kMaxPlateInches},
                                 {&p.flowTop, kMaxPlateInches},
                                 {&p.modelLeft, kMaxPlateInches},
                                 {&p.modelRight, kMaxPlateInches},
                                 {&p.modelBottom, kMaxPlateInches},
                                 {&p.modelTop, kMaxPlateInches}}};
  for (const auto& row : targets) {
    if (!lines.next(line)) return false;
    for (std::size_t k = 0; k < 6; ++k) {
      float v = 0;
      if (!readRealField(field(line, k * kRealWidth, kRealWidth), v) || !std::isfinite(v))
        return false;
      // kAny doubles as the mark of a reserved value, which skips the limit check but must still
      // be finite.
      const bool reserved = row[k].limit == kAny;
      if (!reserved && !withinLimit(v, row[k].limit)) return false;
      *row[k].value = v;
    }
  }
  return true;
}

void plateFileIO(Console& con, char& defaultDrive, FixedText<16>& name, char op, PlotPlate& plate,
                 PlateFileReserve& reserve) {
  FLEXT(con, defaultDrive, name, "WND");
  if (name.blank()) return;

  const ResolvedPath where = con.files().resolve(name.view());
  if (where.code != fserr::ok) {
    con.message(" CANNOT OPEN FILE.");
    return;
  }
  if (op == 'R') {
    // Reading never creates the file it is asked for.
    const std::optional<std::string> text = readFile(where.path);
    if (!text) {
      con.message(" CANNOT OPEN FILE.");
      return;
    }
    if (!readPlateFileText(*text, plate, reserve)) con.message(" CANNOT READ FILE");
    return;
  }
  // Every op other than 'R' gets here and writes. An empty parent means a bare file name, which
  // needs no directory check; with ec, a failed query counts as "not a directory" instead of
  // throwing.
  std::error_code ec;
  std::filesystem::path dir = where.path.parent_path();
  if (std::filesystem::is_directory(where.path, ec) ||
      (!dir.empty() && !std::filesystem::is_directory(dir, ec))) {
    con.message(" CANNOT OPEN FILE.");
    return;
  }
  if (!replaceFile(where.path, plateFileText(plate, reserve))) con.message(" CANNOT WRITE FILE.");
}

}  // namespace veldo
