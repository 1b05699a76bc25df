// HELP: the vocabulary, or one entry of the help file.
//
// The help file is plain text of lines up to 80 characters. An entry is a topic line, whose
// first character is not a blank and whose first 10 characters name a command word or an
// accepted abbreviation of it ("-" counts as a blank there, so "EDIT------" is EDIT),
// followed by its body: the lines that begin with four blanks. Other lines that begin with
// a blank are passed over. The topic asked for is first matched against the vocabulary, so
// HELP ED finds the entry of EDIT.
//
// The file is looked for in the working directory and then where the program is installed,
// as the sample data set file is; it is read whole, so it is never left open.

#include <array>
#include <string>
#include <vector>

#include "command/CommandLine.h"
#include "command/RunState.h"
#include "command/ServiceCommands.h"
#include "console/FileService.h"
#include "console/FileSystem.h"
#include "data/SampleFile.h"
#include "dialogs/TempMessage.h"
#include "forms/LineEditor.h"
#include "forms/Words.h"
#include "report/Listing.h"

namespace veldo {

namespace {

constexpr std::size_t kMaxHelpFileBytes = std::size_t(1) << 20;
constexpr int kHelpLineLength = 80;
constexpr int kLookingAttr = 143;  // bright, blinking

void upperCase(std::span<char> s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string noHelpLine(const FixedText<10>& topic) {
  FixedText<10> upper = topic;
  upperCase(upper.c);
  return " NO HELP AVAILABLE FOR \"" + upper.str() + "\".";
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kHelpLineLength) line.resize(kHelpLineLength);
    lines.push_back(std::move(line));
    from = end + 1;
  }
  return lines;
}

std::string trimmedRight(const std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

bool isTopicFor(const std::string& line, const FixedText<10>& pattern) {
  if (line.empty() || line[0] == ' ') return false;
  FixedText<10> head(line);
  for (char& c : head.c)
    if (c == '-') c = ' ';
  return LCUQEQ(head.view(), pattern.view(), 10);
}

bool isBodyLine(const std::string& line) { return line.compare(0, 4, "    ") == 0; }

// The vocabulary, five slots a line, each a blank and its 10 characters.
void listVocabulary(RunState& rs) {
  Console& con = rs.console;
  con.clearScreen();
  con.writeLine(" VALID COMMANDS ARE");
  for (int i = 0; i < kCommandWordSlots; i += 5) {
    std::string line;
    for (int k = i; k < i + 5; ++k)
      line += " " + rs.commandWords[static_cast<std::size_t>(k)].str();
    con.writeLine(line);
  }
  con.writeLine("");
  con.writeLine("");
  con.writeLine("");
  con.write(" ENTER COMMAND YOU NEED HELP ON:");
}

}  // namespace

std::string helpFilePath(const FileSystem& fs, const FixedText<16>& fileName) {
  const ResolvedPath here = fs.resolve(fileName.view());
  std::error_code ec;
  if (here.code == 0 && std::filesystem::is_regular_file(here.path, ec)) return here.path.string();
  return installedShareFile(fs, fileName.trimmed()).string();
}

void HELP(RunState& rs, FixedText<10> topic, const FixedText<16>& fileName) {
  Console& con = rs.console;
  if (topic.view().substr(0, 4) == "    ") {
    listVocabulary(rs);
    KBDLIN(con, topic);
    con.write("\r\n");
    if (topic[0] == '\x1b') return;  // Esc: no topic
    upperCase(topic.c);
    if (topic.blank()) return;
  }
  const std::string path = helpFilePath(con.files(), fileName);
  const std::optional<std::string> text =
      path.empty() ? std::nullopt : readFile(path, kMaxHelpFileBytes);
  if (!text) {
    con.writeLine(" HELP FILE NOT AVAILABLE: " + fileName.str());
    return;
  }
  const FixedText<10>* pattern = nullptr;
  for (const FixedText<10>& slot : rs.commandWords)
    if (LCUQEQ(topic.view(), slot.view(), 10)) {
      pattern = &slot;
      break;
    }
  if (!pattern) {
    con.writeLine(noHelpLine(topic));
    return;
  }
  topic = *pattern;

  con.clearScreen();
  ListingContext listing{rs.listing, con};
  SOPINT(listing, kListScreen, rs.dataSet.dataSetName.view());
  std::array<Cell, 32> saved{};
  CTMPDS(con, 12, 24, saved, "LOOKING FOR HELP ON \"" + topic.str() + "\"", kLookingAttr);
  const std::vector<std::string> lines = splitLines(*text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!isTopicFor(lines[i], topic)) continue;
    CTMPDS(con, 12, 24, saved, "", -1);
    for (std::size_t k = i; k < lines.size() && (k == i || isBodyLine(lines[k])); ++k) {
      const std::string line = trimmedRight(lines[k]);
      SOPOUT(listing, line, static_cast<int>(line.size()));
    }
    SOPTRM(listing);
    return;
  }
  SOPTRM(listing);
  CTMPDS(con, 12, 24, saved, "", -1);
  con.writeLine(noHelpLine(topic));
}

}  // namespace veldo
