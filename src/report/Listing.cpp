#include "report/Listing.h"

#include <algorithm>
#include <string>

#include "forms/Keyboard.h"

namespace veldo {

namespace {

constexpr int kScreenPageLength = 22;
constexpr int kPrintPageLength = 48;
constexpr int kMaxLineWidth = 132;
constexpr std::string_view kEndOfPage = "\n\n\n\f";

bool printWrite(ListingChannel& ch, std::string_view bytes) {
  return ch.printOutput && ch.printOutput->write(bytes);
}

void reportWriteError(ListingContext& ctx) { ctx.console.writeLine(" WRITE ERROR IN SOPOUT"); }

}  // namespace

std::string printPageHeading(std::string_view name, int page) {
  FixedText<8> heading(name);
  std::string line(8, ' ');
  line += std::string(20, '-');
  line += std::string(5, ' ');
  line += heading.str();
  line += std::string(5, ' ');
  line += std::string(20, '-');
  line += " PAGE";
  std::string number = std::to_string(page);
  line += number.size() > 2 ? std::string(2, '*') : std::string(2 - number.size(), ' ') + number;
  return line;
}

void SOPINT(ListingContext& ctx, int unit, std::string_view name) {
  ListingChannel& ch = ctx.channel;
  ctx.console.lastKey = 0;
  ch.listUnit = static_cast<std::int16_t>(unit);
  ch.listPageLength = unit == kListPrint ? kPrintPageLength : kScreenPageLength;
  ch.listLines = ch.listPageLength;  // the first line starts a page
  ch.listPage = 1;
  ch.listHeading.assign(name.substr(0, std::min<std::size_t>(name.size(), 8)));
}

void SOPOUT(ListingContext& ctx, std::string_view line, int length) {
  ListingChannel& ch = ctx.channel;
  Console& con = ctx.console;
  if (con.lastKey == key::scan::Esc) return;  // the listing was abandoned at a page prompt
  const bool print = ch.listUnit == kListPrint;

  if (ch.listLines >= ch.listPageLength) {
    ch.listLines = 0;
    if (print) {
      std::string block;
      if (ch.listPage > 1) block += kEndOfPage;
      block += printPageHeading(ch.listHeading.view(), ch.listPage);
      block += "\n\n\n\n";
      if (!printWrite(ch, block)) {
        reportWriteError(ctx);
        return;
      }
    } else if (ch.listPage > 1) {
      int row = 0, col = 0;
      con.getCursor(row, col);
      KEYHOL(con);
      int promptRow = 0, promptCol = 0;
      con.getCursor(promptRow, promptCol);
      // Lines end with CR LF here, so the row above the prompt is the empty line of the
      // prompt, where the cursor stood before it (after any scrolling): go on from there.
      con.setCursor(std::max(0, promptRow - 1), col);
      if (con.lastKey == key::scan::Esc) return;
    }
    ++ch.listPage;
  }

  // How many characters: up to the last non-blank one unless length is 0 or 1.
  std::size_t n = static_cast<std::size_t>(std::max(0, length));
  n = std::min(n, line.size());
  if (length > 1) {
    while (n > 0 && line[n - 1] == ' ') --n;
  }
  n = std::min<std::size_t>(n, kMaxLineWidth);
  std::string out = " ";
  out.append(line.substr(0, n));

  if (print) {
    out += '\n';
    if (!printWrite(ch, out)) {
      reportWriteError(ctx);
      return;
    }
  } else {
    con.writeLine(out);
  }
  ++ch.listLines;
}

void SOPTRM(ListingContext& ctx) {
  ListingChannel& ch = ctx.channel;
  if (ch.listUnit != kListPrint || ch.listLines <= 0) return;
  ch.listLines = static_cast<std::int16_t>(ch.listLines + 2);
  std::string block;
  if (ch.listLines < ch.listPageLength) {
    for (int i = 0; i < ch.listPageLength - ch.listLines + 1; ++i) block += "  \n";
  }
  block += kEndOfPage;
  // The report must be on the disk or with the spooler when the command returns.
  if (!printWrite(ch, block) || !ch.printOutput->flush()) reportWriteError(ctx);
}

}  // namespace veldo
