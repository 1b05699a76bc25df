/*
 * Runs a two-level menu on the text screen and leaves the choice in rs.keyboard.line as if it had
 * been typed. SEGMFS must run first, which registerMenu arranges at startup: it cuts the menu text
 * into categories and items. For the current category MENUFS has MAKOPT expand the items into
 * lines, then lets PIKOPT move among them and rebuild the command text at each move. PIKOPT
 * answers through con.lastKey, where an arrow code changes the category and zero ends the menu.
 * The shared state lies in rs.menu, and MAKOPT also uses the command-line buffer as work space.
 */
#include "command/Menu.h"

#include <algorithm>
#include <string>

#include "command/CommandRegistry.h"
#include "command/RunState.h"
#include "console/Keys.h"
#include "forms/Fields.h"
#include "forms/Keyboard.h"
#include "forms/LineEditor.h"

namespace veldo {

// A category runs to '!', its title to the first blank, and its items are separated by ';'. An
// underscore stands for a blank inside a word, a colon gives each following word a line of its
// own, parentheses hold a note that is shown but not entered, and brackets name an operand to ask
// for.
const std::string_view kBuiltInMenuText =
    "EDIT EDIT: DATA, MODEL, DATA_TYPE, DATA_PARAMETERS, DATA_VALUES, UNITS;CONVERT_(units);"
    "MASK_(data_values);RENAME [new_data_set_name]! "
    "INPUT READ: (more_data_-_same_file), [new_ascii_file_name], PLATE_(window_parms);"
    "GET_[data_set_name]! "
    "OUTPUT WRITE: [ascii_file_name], PLATE_(window_parms);SAVE_(new_binary_image);"
    "REPLACE_(old_binary_image);PRINT_(results)! "
    "SHOW SHOW: (short_list), DATA, MODEL, FILE, EQUIVALENCE_(information), RESOLUTION_(matrix)! "
    "GRAPHICS VIEW: (screen_graphics), PLATE_(output);PLOT: (hardcopy_graphics), PLATE_(output);"
    "ASSIGN_AXES! "
    "BATCH SUBMIT: (data_and_model_to_batch), (with)_EQUIVALENCE;BATCH_(start_batch_process)! "
    "CALCULATE FORWARD_(calculation);INVERT_[max_no._of_iterations];"
    "INTERPRET_(interactive_graphics);FIX_(model_parameters);ANALYZE_EQUIVALENCE! "
    "BINARY_FILE NEXT: (data_set), (data_set)_IS, FILE, FILE_IS_[file_name];"
    "OPEN_(binary_file_name);CLOSE_(binary_file);PURGE_(dataset_from_binary_file)! "
    "EXIT COMMAND_(revert_to_command_mode);SET_(new): DIRECTORY, PLOTTER;"
    "SHELL_(dos_command_shell);EXIT_(return_to_system)";

namespace {

// Characters are addressed by 1-based position, as the parsing rules count them.
template <std::size_t N>
char& at(FixedText<N>& t, int pos) {
  return t[static_cast<std::size_t>(pos - 1)];
}
template <std::size_t N>
char at(const FixedText<N>& t, int pos) {
  return t[static_cast<std::size_t>(pos - 1)];
}

// Gives the 1-based position, which is also the length without trailing blanks; 0 when all is
// blank.
template <std::size_t N>
int lastNonBlankOf(const FixedText<N>& t, int upTo = static_cast<int>(N)) {
  for (int p = std::min(upTo, static_cast<int>(N)); p >= 1; --p)
    if (at(t, p) != ' ') return p;
  return 0;
}

std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

// Where item (1-based) of category g (0-based) starts: after the title and its blank, and
// after the earlier items with their separators.
int itemStart(const MenuDefinition& def, int g, int item) {
  // menuTitleLen counts the blank after the title, and the + 1 below is the separator. With a
  // category at 1 and a title length of 5, item 1 starts at 6; if it is 10 long, item 2 starts at
  // 17.
  int p = def.menuGroupStart[static_cast<std::size_t>(g)] +
          def.menuTitleLen[static_cast<std::size_t>(g)];
  for (int k = 1; k < item; ++k)
    p += def.menuItemLen[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(g)] + 1;
  return p;
}

constexpr int kBeepCycles = 60, kBeepDelay = 1000;

// The command text of the current line into the command-line buffer, shown on row 20.
void buildCommandText(RunState& rs) {
  MenuState& m = rs.menu;
  CommandLine& L = rs.keyboard.line;
  L.cmdLine.fill(' ');
  const FixedText<kMenuLineLength>& text = m.menuLines[static_cast<std::size_t>(m.line - 1)];
  std::string s(text.view());
  // A note in parentheses is shown, not entered; what follows it moves left.
  if (const auto open = s.find('('); open != std::string::npos) {
    // Without a closing parenthesis the text stays as it is. "MASK (data values)" becomes "MASK ",
    // and the length set below is 4.
    const auto close = s.find(')', open);
    if (close != std::string::npos) s.erase(open, close - open + 1);
  }
  L.cmdLine.assign(s);
  L.cmdWordPos = 1;
  L.cmdLineLen = i16(lastNonBlankOf(L.cmdLine));
  L.cmdStmtEnd = 0;
  rs.console.writeText(20, 10, "COMMAND: ");
  rs.console.writeText(20, 19, L.cmdLine.view().substr(0, 60));
}

// The chosen line names an operand in brackets: ask for it and put it in their place.
void askOperand(RunState& rs) {
  CommandLine& L = rs.keyboard.line;
  // 1-based; a missing bracket gives npos, which turns into -1 and so into p = 0.
  const int p = static_cast<int>(L.cmdLine.view().find('[')) + 1;
  if (p == 0) return;
  const auto closeAt = L.cmdLine.view().find(']', static_cast<std::size_t>(p));
  if (closeAt == std::string_view::npos) return;
  const int q = static_cast<int>(closeAt) + 1;
  Console& con = rs.console;
  con.writeText(18, 10, "To complete command line, please enter     ");
  con.writeText(19, 10, "or just press <return>:");
  // Used as a 0-based index, p is the character just after the bracket: RENAME [new_data_set_name]
  // has p = 8 and q = 26, so 17 characters are taken.
  std::string what(
      L.cmdLine.view().substr(static_cast<std::size_t>(p), static_cast<std::size_t>(q - p - 1)));
  for (char& c : what) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  con.writeText(18, 50, what);
  con.paintAttributes(18, 50, static_cast<int>(what.size()), con.color(2));
  con.fillRect(p + 18, 20, 78, 20, 0, con.color(1));
  con.setCursor(20, p + 19);
  FixedText<60>& answer = rs.menu.operand;
  KBDLIN(con, answer);
  // An Esc at this prompt is taken as no answer: the command then asks for what it needs.
  if (answer[0] == '\x1b') answer.fill(' ');
  for (char& c : answer.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int i = p; i <= q; ++i) at(L.cmdLine, i) = ' ';
  for (int i = 0; i < 60 && p + i <= CommandLine::kLength; ++i)
    at(L.cmdLine, p + i) = answer[static_cast<std::size_t>(i)];
  L.cmdLineLen = i16(lastNonBlankOf(L.cmdLine));
}

// Step 6 of the menu: the lines of the current category in their framed box.
void showCategory(RunState& rs) {
  MenuState& m = rs.menu;
  Console& con = rs.console;
  const std::size_t g = static_cast<std::size_t>(m.category - 1);
  // Both are reset because MAKOPT adds to them line by line; the width must be final before the
  // box is placed.
  m.menuLineCount = 0;
  m.menuLineWidth = 0;
  for (int k = 1; k <= kMaxMenuItems && m.def.menuItemLen[static_cast<std::size_t>(k - 1)][g] > 0;
       ++k)
    MAKOPT(rs, m.category, k);
  // Centres the box about column 39: a width of 20 gives text from 29 and a frame from 27 to 50.
  // The lower limit of 2 keeps the frame's left edge at column 0 or more.
  m.menuBoxLeft = 39 - m.menuLineWidth / 2;
  if (m.menuBoxLeft <= 1) m.menuBoxLeft = 2;
  const int left = m.menuBoxLeft - 2, right = m.menuBoxLeft + m.menuLineWidth + 1;
  const int bottom = m.menuLineCount + 5;
  con.fillRect(left, 4, right, bottom, 0, con.color(2));
  con.drawFrame(left, 4, right, bottom);
  con.fillRect(0, 2, 78, 2, 0, con.color(1));
  con.writeText(2, m.menuBoxLeft, "OPTIONS FOR CATEGORY");
  const int titleLen = m.def.menuTitleLen[g] - 1;
  con.writeText(2, m.menuBoxLeft + 21,
                m.def.menuText.view().substr(static_cast<std::size_t>(m.def.menuGroupStart[g] - 1),
                                             static_cast<std::size_t>(titleLen)));
  for (int k = 1; k <= m.menuLineCount; ++k)
    con.writeText(k + 4, m.menuBoxLeft,
                  m.menuLines[static_cast<std::size_t>(k - 1)].view().substr(
                      0, static_cast<std::size_t>(m.menuLineWidth)));
}

// The columns of the titles on the bar, and how many characters of each are shown.
struct BarLayout {
  std::array<int, kMaxMenuGroups> col{}, shown{};
};

// Titles that total 74 in nine categories leave 4 columns, which is a gap of 0; the first then
// starts at 1 and, if its length is 5, the second at 7. When no columns are left over, long titles
// are cut instead.
BarLayout layOutBar(const MenuDefinition& def) {
  BarLayout bar;
  const int count = std::max<int>(def.menuGroupCount, 1);
  const int freeCols = 78 - def.menuTitleTotal;
  const int gap = freeCols > 0 ? freeCols / count : 0;
  const int cut = def.menuTitleTotal / count - 1;
  int col = 1;
  for (std::size_t g = 0; g < static_cast<std::size_t>(def.menuGroupCount); ++g) {
    bar.col[g] = col;
    bar.shown[g] = freeCols > 0 ? def.menuTitleLen[g] : std::min<int>(def.menuTitleLen[g], cut);
    col += bar.shown[g] + 1 + gap;
  }
  return bar;
}

}  // namespace

// Works on def.menuText in place, replacing underscores in titles, and records 1-based starts and
// lengths. Items beyond kMaxMenuItems and categories beyond kMaxMenuGroups are left out.
void SEGMFS(MenuDefinition& def) {
  FixedText<kMenuTextLength>& t = def.menuText;
  const int textEnd = lastNonBlankOf(t);
  def.menuGroupCount = 0;
  def.menuTitleTotal = 0;
  // Zero lengths mark the end of each list, so lengths from an earlier run must go.
  for (auto& items : def.menuItemLen) items.fill(0);
  int pos = 1;
  while (def.menuGroupCount < kMaxMenuGroups) {
    while (pos <= textEnd && at(t, pos) == ' ') ++pos;
    if (pos > textEnd) break;
    const int start = pos;
    // Holds if no '!' follows: the category then takes the rest of the text and is the last.
    int end = textEnd;  // last character of the category
    bool last = true;
    for (int p = start; p <= textEnd; ++p)
      if (at(t, p) == '!') {
        end = p - 1;
        pos = p + 1;
        last = false;
        break;
      }
    const std::size_t g = static_cast<std::size_t>(def.menuGroupCount++);
    def.menuGroupStart[g] = i16(start);
    def.menuGroupLen[g] = i16(end - start + 1);
    int blank = 0;  // position of the first blank within the category
    for (int p = start; p <= end; ++p)
      if (at(t, p) == ' ') {
        blank = p - start + 1;
        break;
      }
    // Counts a blank that is not there, so that the length less 1 is the title here too: a lone
    // EDIT gives 5.
    if (blank == 0) blank = end - start + 2;  // a title alone
    def.menuTitleLen[g] = i16(blank);
    // Done only after the title's end is found, or BINARY_FILE would end at BINARY. Items keep
    // their underscores because MAKOPT splits them at blanks.
    for (int p = start; p < start + blank && p <= kMenuTextLength; ++p)
      if (at(t, p) == '_') at(t, p) = ' ';
    def.menuTitleTotal = i16(def.menuTitleTotal + blank + 1);
    int item = start + blank;
    for (std::size_t k = 0; k < static_cast<std::size_t>(kMaxMenuItems) && item <= end; ++k) {
      int stop = end + 1;  // one past the item
      for (int p = item; p <= end; ++p)
        if (at(t, p) == ';') {
          stop = p;
          break;
        }
      const int len = stop - item;
      if (len <= 5) break;  // a short item ends the category's list
      def.menuItemLen[k][g] = i16(len);
      item = stop + 1;
    }
    if (last) break;
  }
}

// Appends to m.menuLines one line for a plain item and one for each further word for an item with
// a colon: SHOW: DATA, MODEL gives SHOW DATA and SHOW MODEL. What the command-line buffer held is
// lost.
void MAKOPT(RunState& rs, int category, int item) {
  MenuState& m = rs.menu;
  const MenuDefinition& def = m.def;
  const std::size_t g = static_cast<std::size_t>(category - 1);
  const int start = itemStart(def, category - 1, item);
  const int len = def.menuItemLen[static_cast<std::size_t>(item - 1)][g];
  const std::string_view text = def.menuText.view().substr(static_cast<std::size_t>(start - 1),
                                                           static_cast<std::size_t>(len));
  FixedText<CommandLine::kLength>& work = rs.keyboard.line.cmdLine;
  work.fill(' ');
  // The words of the item, blank-delimited.
  std::size_t wp = 0;
  auto nextWord = [&]() {
    while (wp < text.size() && text[wp] == ' ') ++wp;
    const std::size_t from = wp;
    while (wp < text.size() && text[wp] != ' ') ++wp;
    return text.substr(from, wp - from);
  };
  const std::string_view first = nextWord().substr(0, 40);
  std::copy(first.begin(), first.end(), work.c.begin());
  bool colon = false;
  // Done before a second word is copied in, so a bracketed operand keeps its underscores.
  for (int p = 1; p <= CommandLine::kLength; ++p) {
    char& c = at(work, p);
    if (c == '_') c = ' ';
    if (p <= 60 && c == ':') {
      c = ' ';
      colon = true;
    }
  }
  // Leaves one blank after the first word: EDIT ends at 4, so e is 6.
  const int e = lastNonBlankOf(work) + 2;
  auto addLine = [&]() {
    FixedText<kMenuLineLength>& line = m.menuLines[static_cast<std::size_t>(m.menuLineCount++)];
    line.assign(work.view().substr(0, kMenuLineLength));
    m.menuLineWidth = std::max(m.menuLineWidth, lastNonBlankOf(line));
  };
  if (!colon) {
    // Only a bracketed operand is taken; the limit of 61 - e ends it at position 60 at the latest.
    if (e < 60 && text.find('[') != std::string_view::npos) {
      const std::string_view second = nextWord().substr(0, static_cast<std::size_t>(61 - e));
      std::copy(second.begin(), second.end(), work.c.begin() + (e - 1));
    }
    if (m.menuLineCount < kMaxMenuLines) addLine();
    return;
  }
  while (m.menuLineCount < kMaxMenuLines) {
    const std::string_view word = nextWord();
    if (word.empty()) break;
    // All 60 positions are written, blanks past the word's end, so that nothing of a longer word
    // before it remains.
    for (int p = e; p < e + 60 && p <= CommandLine::kLength; ++p) {
      const std::size_t i = static_cast<std::size_t>(p - e);
      char c = i < word.size() ? word[i] : ' ';
      if (c == '_' || c == ',') c = ' ';
      at(work, p) = c;
    }
    addLine();
  }
}

void PIKOPT(RunState& rs, int& line) {
  MenuState& m = rs.menu;
  Console& con = rs.console;
  // A line out of range wraps: below 1 goes to the last, beyond the last to 1.
  if (line < 1) line = m.menuLineCount;
  if (line > m.menuLineCount) line = 1;
  m.line = line;
  buildCommandText(rs);
  for (;;) {
    con.paintAttributes(line + 4, m.menuBoxLeft, m.menuLineWidth, con.color(1));
    con.setCursor(25, 0);
    int ch = 0;
    KBDIN(con, ch, con.lastKey);
    con.paintAttributes(line + 4, m.menuBoxLeft, m.menuLineWidth, con.color(2));
    const int scan = con.lastKey;
    if (scan == key::scan::Up || scan == key::scan::Down) {
      line += scan == key::scan::Up ? -1 : 1;
      if (line < 1) line = m.menuLineCount;
      if (line > m.menuLineCount) line = 1;
      m.line = line;
      buildCommandText(rs);
    } else if (scan == key::scan::Left || scan == key::scan::Right) {
      return;
    } else if (ch == 13) {
      buildCommandText(rs);
      askOperand(rs);
      // Set last, since the operand prompt reads keys too; a scan code left here would make MENUFS
      // go on.
      con.lastKey = 0;
      return;
    } else {
      con.sound(kBeepCycles, kBeepDelay);
    }
  }
}

void MENUFS(RunState& rs) {
  MenuState& m = rs.menu;
  Console& con = rs.console;
  con.clearScreen();
  con.fillRect(15, 22, 64, 24, 0, con.color(6));
  con.writeText(22, 17, "Use right and left arrows to select category");
  con.writeText(23, 17, "Then use up and down arrows to select command");
  con.writeText(24, 20, "Then use <return> to complete selection");
  con.writeText(18, 10, "If you were in command mode, you would enter");
  con.fillRect(0, 0, kCols - 1, 0, 0, con.color(2));
  if (!rs.menuDataSetName.blank()) {
    con.fillRect(0, 21, 12, 24, 0, con.color(3));
    con.drawFrame(0, 21, 12, 24);
    con.writeText(22, 2, "DATA SET:");
    con.writeText(23, 2, rs.menuDataSetName.view());
  }
  con.fillRect(64, 21, 79, 24, 0, con.color(3));
  con.drawFrame(64, 21, 79, 24);
  con.writeText(23, 67, "BYTES FREE");
  FPNOUT(con, 22, 68, static_cast<float>(con.files().largestFreeBlock()) * 16.0f, 7);
  const MenuDefinition& def = m.def;
  if (def.menuGroupCount == 0) return;  // nothing to choose from: command mode it is
  const BarLayout bar = layOutBar(def);
  for (std::size_t g = 0; g < static_cast<std::size_t>(def.menuGroupCount); ++g)
    con.writeText(0, bar.col[g],
                  def.menuText.view().substr(static_cast<std::size_t>(def.menuGroupStart[g] - 1),
                                             static_cast<std::size_t>(bar.shown[g])));
  // The category is kept from the call before; one out of range is brought to the nearest end.
  m.category = std::clamp(m.category, 1, static_cast<int>(def.menuGroupCount));
  showCategory(rs);
  for (;;) {
    const std::size_t g = static_cast<std::size_t>(m.category - 1);
    const int titleCols = std::max(0, std::min<int>(bar.shown[g], def.menuTitleLen[g] - 1));
    con.paintAttributes(0, bar.col[g], titleCols, con.color(1));
    int line = m.line;
    PIKOPT(rs, line);
    m.line = line;
    con.paintAttributes(0, bar.col[g], titleCols, con.color(2));
    const int scan = con.lastKey;
    if (scan == key::scan::Left || scan == key::scan::Right) {
      const int n = IFAX(con, scan);
      m.category += scan == key::scan::Left ? -n : n;
      // An overshoot goes to the other end and is not carried on: from 8 of 9 with n = 3 the sum
      // 11 becomes 1.
      if (m.category < 1) m.category = def.menuGroupCount;
      if (m.category > def.menuGroupCount) m.category = 1;
      m.line = 1;
      // Clears the old box while the state still holds its size; showCategory overwrites it.
      con.fillRect(m.menuBoxLeft - 2, 4, m.menuBoxLeft + m.menuLineWidth + 1, m.menuLineCount + 5,
                   0, con.color(1));
      showCategory(rs);
    } else if (scan == 0) {
      con.clearScreen();
      return;
    } else {
      con.sound(kBeepCycles, kBeepDelay);
    }
  }
}

void registerMenu(CommandRegistry& registry) {
  registry.startup.prepareMenu = [](RunState& rs) { SEGMFS(rs.menu.def); };
  // Setting registry.menu is also what lets the MENU command switch to menu mode.
  registry.menu = [](RunState& rs) { MENUFS(rs); };
}

}  // namespace veldo
