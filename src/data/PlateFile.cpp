#include "data/PlateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "data/DataSetFileIO.h"
#include "data/FileDialogs.h"
#include "forms/InputState.h"
#include "forms/Words.h"

namespace veldo {

namespace {

constexpr int kRealWidth = 12;
constexpr int kMaxBorderLines = 9;

std::string real12(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12.4f", static_cast<double>(v));
  std::string s = buf;
  if (s.size() > kRealWidth) return std::string(kRealWidth, '*');
  return s;
}

// Column field of a line; columns past the end of the line read as blanks.
std::string_view field(std::string_view line, std::size_t from, std::size_t width) {
  if (from >= line.size()) return {};
  return line.substr(from, std::min(width, line.size() - from));
}

bool readLogical(std::string_view f, bool& value) {
  const char c = f.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
  if (c == 'T') value = true;
  else if (c == 'F' || c == ' ') value = false;
  else return false;
  return true;
}

class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const auto end = text_.find('\n', pos_);
    line = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string errnoText() { return std::strerror(errno); }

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
  text += std::string(head).substr(0, 5);
  text += p.draftCopy ? 'T' : 'F';
  text += p.labelPlate ? 'T' : 'F';
  text += '\n';
  text += six({p.borderLeft, p.borderRight, p.borderBottom, p.borderTop, p.dataLeft, p.dataRight});
  text += six({p.dataBottom, p.dataTop, p.titleBlockSize, r.reserved1, r.reserved2, p.borderSpacing});
  text += six({p.flowBottom, p.flowTop, p.modelLeft, p.modelRight, p.modelBottom, p.modelTop});
  return text;
}

bool readPlateFileText(std::string_view text, PlotPlate& p, PlateFileReserve& r) {
  Lines lines(text);
  std::string_view line;
  if (!lines.next(line)) return false;  // the heading: any text
  if (!lines.next(line)) return false;
  std::int32_t border = 0;
  if (!readIntField(field(line, 0, 5), border) || border < 0 || border > kMaxBorderLines)
    return false;
  p.borderLines = static_cast<std::int16_t>(border);
  if (!readLogical(field(line, 5, 1), p.draftCopy)) return false;
  if (!readLogical(field(line, 6, 1), p.labelPlate)) return false;

  float* const targets[3][6] = {
      {&p.borderLeft, &p.borderRight, &p.borderBottom, &p.borderTop, &p.dataLeft, &p.dataRight},
      {&p.dataBottom, &p.dataTop, &p.titleBlockSize, &r.reserved1, &r.reserved2, &p.borderSpacing},
      {&p.flowBottom, &p.flowTop, &p.modelLeft, &p.modelRight, &p.modelBottom, &p.modelTop}};
  for (const auto& row : targets) {
    if (!lines.next(line)) return false;
    for (std::size_t k = 0; k < 6; ++k) {
      float v = 0;
      if (!readRealField(field(line, k * kRealWidth, kRealWidth), v) || !std::isfinite(v))
        return false;
      *row[k] = v;
    }
  }
  return true;
}

bool replaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                         std::string* why) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::string tmp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    if (why) *why = errnoText();
    return false;
  }
  // Keep the permissions of the file replaced; a new file gets the usual ones.
  struct stat old {};
  mode_t mode = 0666;
  if (::stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  bool ok = ::fchmod(fd, mode) == 0;
  std::string_view rest = bytes;
  while (ok && !rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    else rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ok = ok && ::fsync(fd) == 0;
  if (!ok && why) *why = errnoText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    if (why) *why = errnoText();
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    if (why) *why = errnoText();
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void WINDIO(PlateFileContext& ctx, std::string_view operation) {
  Console& con = ctx.kb.console;
  const char op = operation.empty() ? ' ' : static_cast<char>(std::toupper(
                                                static_cast<unsigned char>(operation[0])));
  if (op != 'R' && op != 'W') {
    con.beep();
    return;
  }
  FileDialogContext dialog{ctx.kb, ctx.defaultDrive};
  FixedText<16> name;
  if (op == 'R') {
    GETFLN(dialog, name, "WND");
  } else {
    con.clearScreen();
    GETFLO(dialog, name, "WND");
  }
  for (char& c : name.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.blank()) return;
  FLEXT(con, ctx.defaultDrive, name, "WND");
  if (name.blank()) return;

  const ResolvedPath where = con.files().resolve(name.view());
  if (where.code != fserr::ok) {
    con.message(" CANNOT OPEN FILE.");
    return;
  }
  if (op == 'R') {
    // Reading never creates the file it is asked for.
    std::error_code ec;
    std::ifstream in(where.path, std::ios::binary);
    if (!in || std::filesystem::is_directory(where.path, ec)) {
      con.message(" CANNOT OPEN FILE.");
      return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!readPlateFileText(text.str(), ctx.plate, ctx.reserve)) con.message(" CANNOT READ FILE");
    return;
  }
  std::error_code ec;
  std::filesystem::path dir = where.path.parent_path();
  if (std::filesystem::is_directory(where.path, ec) ||
      (!dir.empty() && !std::filesystem::is_directory(dir, ec))) {
    con.message(" CANNOT OPEN FILE.");
    return;
  }
  if (!replaceFileContents(where.path, plateFileText(ctx.plate, ctx.reserve)))
    con.message(" CANNOT WRITE FILE.");
}

}  // namespace veldo
