/*
 * Turns the lines of a text table into a data set: header keys first, then columns of time,
 * drawdown and optionally a rate. TableReader::read goes in a fixed order: header finds the first
 * row, columns assigns the fields, rows parses them into rows_, and finish converts and checks the
 * times and fills the data set. Each step relies on members set by the one before, such as sep_,
 * count_ and clock_. A fault is thrown as a Fail and caught in readPlainTable, which hands the
 * data set over only after a full read. Assumptions made on the way are collected in notes.
 */
#include "data/PlainTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "data/DataSetOps.h"
#include "data/LogSpacing.h"
#include "data/StartingValues.h"
#include "data/TableFields.h"
#include "data/Units.h"

namespace veldo {

namespace {

// Carries a fault from deep in the reader up to readPlainTable. line is 1-based, while indices
// into the list of lines start at 0, hence the + 1 where one becomes the other.
struct Fail {
  int line;
  std::string what;
};

// Upper-cases the whole message, including titles and cells quoted from the file. It does not
// return, so the code after a call can rely on the condition just tested, as columns does when it
// uses *time_.
[[noreturn]] void fail(int line, std::string what) {
  for (auto& c : what) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  throw Fail{line, std::move(what)};
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Returns a view into the caller's text, which must outlive the result.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// --- column titles ------------------------------------------------------------------

enum class Role { Time, Date, Drawdown, Rate, Other };

struct Title {
  Role role = Role::Other;
  std::string text;  // as in the file
  std::string unit;  // what stood in brackets, lower case
};

// Splits a title into its name and the unit in brackets, then looks up the whole name.
// "Elapsed_Time (min)" gives the unit "min" and the name "elapsed time", so its role is Time;
// "time of day" is in no list and stays Other. With several brackets the last one gives the unit.
Title classify(const std::string& cell) {
  Title t;
  t.text = cell;
  std::string name;
  std::string s = lower(cell);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(' || s[i] == '[') {
      const char close = s[i] == '(' ? ')' : ']';
      const auto end = s.find(close, i);
      // A bracket that is not closed runs to the end of the cell.
      const std::size_t stop = end == std::string::npos ? s.size() : end;
      t.unit = std::string(trim(std::string_view(s).substr(i + 1, stop - i - 1)));
      i = stop;
    } else {
      name += s[i] == '_' ? ' ' : s[i];
    }
  }
  // Blanks collapsed, so that "elapsed  time" and "Elapsed_Time" are the same title.
  std::string words;
  for (char c : name) {
    if (c == ' ' || c == '\t') {
      // A blank is added only after a word, which drops leading blanks and leaves at most one at
      // the end.
      if (!words.empty() && words.back() != ' ') words += ' ';
    } else {
      words += c;
    }
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  static constexpr std::string_view kTime[] = {
      "t",         "time",      "elapsed",   "elapsed time",  "time elapsed", "time since start",
      "datetime",  "date time", "date/time", "date and time", "timestamp",    "clock",
      "clock time"};
  static constexpr std::string_view kDrawdown[] = {"s", "drawdown", "draw down", "dd", "h", "head"};
  static constexpr std::string_view kRate[] = {"q",        "rate",         "flow",      "flow rate",
                                               "flowrate", "pumping rate", "discharge", "yield"};
  auto in = [&](auto& list) {
    return std::find(std::begin(list), std::end(list), words) != std::end(list);
  };
  if (in(kTime))
    t.role = Role::Time;
  else if (words == "date")
    t.role = Role::Date;
  else if (in(kDrawdown))
    t.role = Role::Drawdown;
  else if (in(kRate))
    t.role = Role::Rate;
  return t;
}

// Unit codes of bracketed units: 0 when not known.
int timeUnitCode(std::string_view u) {
  // These codes go into the data set's unit fields as they are, so they must agree with the unit
  // tables there.
  static constexpr std::pair<std::string_view, int> k[] = {
      {"s", 1},      {"sec", 1},     {"second", 1}, {"seconds", 1}, {"min", 2},
      {"minute", 2}, {"minutes", 2}, {"h", 3},      {"hr", 3},      {"hour", 3},
      {"hours", 3},  {"d", 4},       {"day", 4},    {"days", 4}};
  for (auto [n, c] : k)
    if (n == u) return c;
  return 0;
}
int lengthUnitCode(std::string_view u) {
  static constexpr std::pair<std::string_view, int> k[] = {{"m", 1},    {"cm", 2},    {"ft", 3},
                                                           {"feet", 3}, {"foot", 3},  {"in", 4},
                                                           {"inch", 4}, {"inches", 4}};
  for (auto [n, c] : k)
    if (n == u) return c;
  return 0;
}
int volumeUnitCode(std::string_view u) {
  static constexpr std::pair<std::string_view, int> k[] = {
      {"m3", 1},    {"m^3", 1},   {"cu m", 1},   {"cum", 1},    {"l", 2},
      {"litre", 2}, {"liter", 2}, {"ft3", 3},    {"ft^3", 3},   {"cuft", 3},
      {"cu ft", 3}, {"gal", 4},   {"gallon", 4}, {"gallons", 4}};
  for (auto [n, c] : k)
    if (n == u) return c;
  return 0;
}
// A flow unit "volume/time" (or gpm); false when not known.
bool flowUnitCodes(std::string_view u, int& volume, int& time) {
  // "gpm" has no slash and is spelled out: gallon (4) per minute (2). Other units split at the
  // first slash, so "m3/d" gives volume 1 and time 4. On false the outputs may hold one known half
  // and must not be used.
  if (u == "gpm") {
    volume = 4;
    time = 2;
    return true;
  }
  const auto slash = u.find('/');
  if (slash == std::string_view::npos) return false;
  volume = volumeUnitCode(trim(u.substr(0, slash)));
  time = timeUnitCode(trim(u.substr(slash + 1)));
  return volume != 0 && time != 0;
}

// --- rows ----------------------------------------------------------------------------

struct Row {
  // Kept with the row so that checks made after parsing can still name the line of the file.
  int line;
  double time;  // as in the file, or seconds of a clock time
  double value;
  double rate;
};

// Looks at the first characters only: a digit, or a sign or point followed by a digit, after an
// optional quote. Dates and clock times pass, but so does a serial number, which is why header
// also counts the fields.
bool startsLikeRow(std::string_view l) {
  l = trim(l);
  if (l.empty()) return false;
  const auto d = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  if (l[0] == '"') l.remove_prefix(1);
  // The line may have been a lone quote, so it is tested again before l[0] is read.
  if (l.empty()) return false;
  if (d(l[0])) return true;
  return l.size() > 1 && (l[0] == '+' || l[0] == '-' || l[0] == '.') && d(l[1]);
}

bool isKeyLine(std::string_view l, std::string& key, std::string_view& value) {
  const auto colon = l.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  // Only letters and hyphens may stand before the first colon, so "12:30:05" is not taken for a
  // key, and neither is "Start time: 5" with its blank. In "start: 10:15:00" the later colons stay
  // in the value.
  for (char c : l.substr(0, colon))
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-') return false;
  key = lower(std::string(l.substr(0, colon)));
  value = trim(l.substr(colon + 1));
  return true;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

std::string unitWord(UnitTable t, int code) {
  std::string n(unitName(t, code));
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

// Serves for one read, since titles_, rows_ and notes are added to and not cleared. header_ works
// on the same data set, so the values of the header lines are already in ds_ when the columns are
// looked at. The lines and the data set are held by reference and must outlive the reader.
class TableReader {
 public:
  TableReader(const std::vector<std::string>& lines, DataSet& ds, RunFlags& flags)
      : lines_(lines), ds_(ds), header_(ds, flags) {}

  std::vector<std::string> notes;
  bool hasName = false;

  void read() {
    const std::size_t first = header();
    if (first >= lines_.size())
      fail(static_cast<int>(lines_.size()), "NO OBSERVATIONS IN THE FILE");
    columns(first);
    rows(first);
    finish();
  }

 private:
  // Header lines up to the first row of numbers: keys, a title line, a logger's metadata.
  std::size_t header() {
    // A line that is neither key nor row waits in title until a later line decides: a row makes it
    // the title line, while a key or another such line sends it to skip. Blank lines and # lines
    // in between change nothing. The result is the index of the first row, or lines_.size() when
    // there is none.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t title = none;  // the last line that may hold the column titles
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::string_view l = trim(lines_[i]);
      const int line = static_cast<int>(i + 1);
      if (l.empty() || l[0] == '#') continue;
      std::string key;
      std::string_view value;
      if (isKeyLine(l, key, value)) {
        if (title != none) skip(title);
        title = none;
        // Ends the header at once: the next line that is not blank or a # line is taken as the
        // first row without the tests below. No title line is set on this path, so columns then
        // accepts exactly two fields.
        if (key == "data") {
          if (!value.empty()) fail(line, "NOTHING MAY FOLLOW \"data:\" ON ITS LINE");
          return next(i + 1);
        }
        if (key == "format") fail(line, "format: MUST BE THE FIRST KEY OF THE FILE");
        keyLine(line, key, value);
        continue;
      }
      // A single field, such as a serial number, is not a row. An unclosed quote gives -1 and
      // passes, so that columns refuses the line by its number.
      if (startsLikeRow(l) && rowFields(l) != 1) {
        if (title != none) titleLine_ = title;
        return i;
      }
      if (title != none) skip(title);
      title = i;
    }
    return lines_.size();
  }

  std::size_t next(std::size_t i) const {
    while (i < lines_.size()) {
      const std::string_view l = trim(lines_[i]);
      if (!l.empty() && l[0] != '#') break;
      ++i;
    }
    return i;
  }

  // Counts the unused header lines but keeps the text of the first only, as readPlainTable makes
  // one note of them all.
  void skip(std::size_t line) {
    if (skipped_++ == 0) firstSkipped_ = std::string(trim(lines_[line]));
  }

  void keyLine(int line, const std::string& key, std::string_view value) {
    // start and thin are not among the keys of the program's own format, so they are handled
    // before the lookup below. The start time stays in seconds until finish, because the time unit
    // may still be set by a later units: line or by a column title.
    if (key == "start") {
      bool hasDate = false;
      double secs = 0;
      if (!parseClockTime(value, secs, hasDate))
        fail(line, "start: \"" + std::string(value) +
                       "\" IS NOT A CLOCK TIME (hh:mm:ss OR yyyy-mm-dd hh:mm:ss)");
      start_ = secs;
      startHasDate_ = hasDate;
      return;
    }
    if (key == "thin") {
      const std::string v = lower(std::string(value));
      if (v != "no" && v != "yes") fail(line, "thin: YES OR NO EXPECTED");
      thin_ = v == "yes";
      return;
    }
    if (!TextHeader::knows(key)) {
      skip(static_cast<std::size_t>(line - 1));  // a logger's own line, not a test value
      return;
    }
    if (auto error = header_.apply(key, value)) fail(line, *error);
    // Each name: line decides anew, so a blank one after a filled one clears the flag.
    if (key == "name") hasName = !ds_.dataSetName.blank();
  }

  bool given(std::string_view key) const { return header_.given(key); }

  // Fields of a line that may be a row; -1 when a quote is not closed (a row, to be refused).
  static int rowFields(std::string_view l) {
    auto f = splitFields(l, detectSeparator(l));
    return f ? static_cast<int>(f->size()) : -1;
  }

  // The columns: by their titles, or time and drawdown when there are two and no title.
  void columns(std::size_t first) {
    const int firstLine = static_cast<int>(first + 1);
    // The separator and field count of the first row hold for the whole table. The title line is
    // split by its own separator, so titles set apart by commas may stand above rows set apart by
    // blanks.
    sep_ = detectSeparator(lines_[first]);
    auto row = splitFields(lines_[first], sep_);
    if (!row) fail(firstLine, "A QUOTE IS NOT CLOSED");
    count_ = row->size();
    if (!titleLine_) {
      if (count_ < 2) fail(firstLine, "A ROW NEEDS A TIME AND A DRAWDOWN, 1 NUMBER FOUND");
      if (count_ > 2) {
        std::string seen;
        for (const auto& f : *row) seen += (seen.empty() ? "" : " ") + f;
        fail(firstLine, std::to_string(count_) + " COLUMNS (" + seen +
                            ") AND NO TITLE LINE: ADD ONE SUCH AS \"time, drawdown, rate\"; "
                            "COLUMNS WITH OTHER TITLES ARE IGNORED");
      }
      // titles_ stays empty on this path, so later steps must not index it unless there was a
      // title line.
      time_ = 0;
      value_ = 1;
      return;
    }
    const int tl = static_cast<int>(*titleLine_ + 1);
    auto cells = splitFields(lines_[*titleLine_], detectSeparator(lines_[*titleLine_]));
    if (!cells) fail(tl, "A QUOTE IS NOT CLOSED");
    if (cells->size() != count_)
      fail(firstLine, "THE TITLE LINE HAS " + std::to_string(cells->size()) +
                          " COLUMNS, THIS ROW " + std::to_string(count_) +
                          decimalCommaHint(count_ > cells->size()));
    for (const auto& c : *cells) titles_.push_back(classify(c));
    bool elapsedChosen = false;
    for (std::size_t k = 0; k < titles_.size(); ++k) {
      // slot points to the member that holds the column index of this role, so one check covers
      // duplicates of every role. Two time columns are allowed when preferElapsed can tell them
      // apart; it sets time_ itself, hence the continue.
      std::optional<std::size_t>* slot = nullptr;
      switch (titles_[k].role) {
        case Role::Time:
          slot = &time_;
          break;
        case Role::Date:
          slot = &date_;
          break;
        case Role::Drawdown:
          slot = &value_;
          break;
        case Role::Rate:
          slot = &rate_;
          break;
        case Role::Other:
          break;
      }
      if (!slot) continue;
      if (*slot && slot == &time_ && preferElapsed(**slot, k)) {
        elapsedChosen = true;
        continue;
      }
      if (*slot)
        fail(tl, "TWO COLUMNS OF ONE KIND: " + inQuotes(titles_[**slot].text) + " AND " +
                     inQuotes(titles_[k].text));
      *slot = k;
    }
    // With an elapsed-time column the clock columns only repeat it: they are ignored.
    if (elapsedChosen && date_) {
      titles_[*date_].role = Role::Other;
      date_.reset();
    }
    // With just two columns their position can stand in for the titles. Units in brackets are
    // still read by columnUnits, so an unknown unit is refused here too.
    if ((!time_ || !value_) && count_ == 2 && !date_) {
      notes.push_back("TITLES NOT KNOWN: " + inQuotes(titles_[0].text) + " TAKEN AS TIME, " +
                      inQuotes(titles_[1].text) + " AS DRAWDOWN");
      titles_[0].role = Role::Time;
      titles_[1].role = Role::Drawdown;
      time_ = 0;
      value_ = 1;
      rate_.reset();
    }
    std::string all;
    for (const auto& t : titles_) all += (all.empty() ? "" : ", ") + inQuotes(t.text);
    if (!time_) fail(tl, "NO TIME COLUMN AMONG " + all + ": TITLE IT time (OR t)");
    if (!value_) fail(tl, "NO DRAWDOWN COLUMN AMONG " + all + ": TITLE IT drawdown (OR s)");
    // rows joins the date and the time cell into one clock time, which a count of minutes or hours
    // cannot be part of.
    if (date_ && timeUnitCode(titles_[*time_].unit) != 0)
      fail(tl, "A DATE COLUMN NEEDS CLOCK TIMES IN " + inQuotes(titles_[*time_].text));
    std::string ignored;
    for (std::size_t k = 0; k < titles_.size(); ++k)
      if (k != *time_ && k != *value_ && (!rate_ || k != *rate_) && (!date_ || k != *date_))
        ignored += (ignored.empty() ? "" : ", ") + inQuotes(titles_[k].text);
    if (!ignored.empty()) notes.push_back("COLUMNS IGNORED: " + ignored);
    columnUnits(tl);
  }

  // Of two time columns, a logger's clock time and its elapsed time, the one whose title
  // gives a time unit ("Elapsed (min)") is the elapsed time and is taken: time_ := it, the
  // other counts as ignored. Returns false when that does not tell them apart.
  bool preferElapsed(std::size_t first, std::size_t second) {
    // For "Time" and "Elapsed (min)" only the second has a known time unit, so it is taken. If
    // both or neither have one, the caller reports two columns of one kind. The column passed over
    // keeps its text, so that it is named among the ignored ones.
    const bool firstElapsed = timeUnitCode(titles_[first].unit) != 0;
    const bool secondElapsed = timeUnitCode(titles_[second].unit) != 0;
    if (firstElapsed == secondElapsed) return false;
    const std::size_t clock = firstElapsed ? second : first;
    titles_[clock].role = Role::Other;
    time_ = firstElapsed ? first : second;
    return true;
  }

  // Units in brackets after a title ("time (min)", "Q [m3/d]").
  void columnUnits(int tl) {
    // Sets one unit field, chosen by a pointer to member. A title must agree with a units: line
    // and does not overrule it: with minutes there (2) and "time (h)" here (3), the file is
    // refused.
    auto set = [&](std::int16_t DataSet::*field, int code, const Title& t) {
      if (code == 0)
        fail(tl, "UNIT \"" + t.unit + "\" OF COLUMN " + inQuotes(t.text) + " IS NOT KNOWN");
      if (given("units") && ds_.*field != code)
        fail(tl, "UNIT \"" + t.unit + "\" OF COLUMN " + inQuotes(t.text) +
                     " DIFFERS FROM THE units: LINE");
      ds_.*field = static_cast<std::int16_t>(code);
    };
    if (const Title& t = titles_[*time_]; !t.unit.empty()) {
      set(&DataSet::unitTime, timeUnitCode(t.unit), t);
      unitFromColumn_[0] = true;
    }
    if (const Title& t = titles_[*value_]; !t.unit.empty()) {
      set(&DataSet::unitDrawdown, lengthUnitCode(t.unit), t);
      unitFromColumn_[1] = true;
    }
    if (rate_) {
      if (const Title& t = titles_[*rate_]; !t.unit.empty()) {
        int v = 0, tm = 0;
        // set refuses code 0, so clearing both codes makes a half-known unit such as "m3/week"
        // fail with the whole unit in the message.
        if (!flowUnitCodes(t.unit, v, tm)) v = tm = 0;
        set(&DataSet::unitFlowVolume, v, t);
        set(&DataSet::unitFlowTime, tm, t);
        unitFromColumn_[2] = unitFromColumn_[3] = true;
      }
    }
  }

  // More fields than titles in a comma-separated file: most likely decimal commas.
  std::string decimalCommaHint(bool more) const {
    // Under two titles, "1,5,0,32" splits into 4 fields where 2 were meant. Decimal commas can
    // only add fields, so a row with too few gets no hint.
    return sep_ == TableSeparator::Comma && more
               ? " (DECIMAL COMMAS IN A COMMA-SEPARATED FILE? USE ; AS THE SEPARATOR)"
               : "";
  }

  double number(const std::string& f, int line, std::string_view what) const {
    double v = 0;
    const std::string u = lower(f);
    // These words are refused first, so the result does not depend on what the number parser makes
    // of them.
    if (u == "none" || u == "unknown") fail(line, inQuotes(f) + " IS NOT A MEASURED VALUE");
    switch (parseTableNumber(f, sep_, v)) {
      case NumberRead::Ok:
        break;
      case NumberRead::DecimalComma:
        fail(line, "DECIMAL COMMA IN A COMMA-SEPARATED FILE: " + inQuotes(f) +
                       " (EXPORT WITH ; AS THE SEPARATOR OR A DECIMAL POINT)");
      case NumberRead::NotANumber:
        fail(line, inQuotes(f) + " IS NOT A NUMBER" +
                       (what.empty() ? "" : " (" + std::string(what) + ")"));
    }
    // Keeps infinities, NaN and magnitudes from 1.0e10 up out of the float arrays of the data set.
    if (!std::isfinite(v) || std::fabs(v) >= 1.0e10)
      fail(line, inQuotes(f) + " IS NOT A MEASURED VALUE");
    return v;
  }

  void rows(std::size_t first) {
    for (std::size_t i = first; i < lines_.size(); ++i) {
      const std::string_view l = trim(lines_[i]);
      const int line = static_cast<int>(i + 1);
      if (l.empty() || l[0] == '#') continue;
      auto f = splitFields(l, sep_);
      if (!f) fail(line, "A QUOTE IS NOT CLOSED");
      if (f->size() != count_) {
        fail(line, "THIS ROW HAS " + std::to_string(f->size()) + " FIELDS, THE FIRST " +
                       std::to_string(count_) + decimalCommaHint(f->size() > count_));
      }
      Row r{line, 0, 0, 0};
      std::string t = (*f)[*time_];
      if (date_) t = (*f)[*date_] + " " + t;
      double v = 0;
      bool hasDate = false;
      // The first row settles whether times are numbers or clock times, and later rows must be of
      // the same kind. With a date column a number is not accepted. Once a row is stored clock_
      // has a value, which finish relies on when it reads *clock_.
      if (parseTableNumber(t, sep_, v) == NumberRead::Ok && !date_) {
        if (clock_ && *clock_) fail(line, "TIMES MIX NUMBERS AND CLOCK TIMES");
        clock_ = false;
        if (!std::isfinite(v) || std::fabs(v) >= 1.0e10)
          fail(line, inQuotes(t) + " IS NOT A MEASURED VALUE");
        r.time = v;
      } else if (parseClockTime(t, v, hasDate)) {
        if (clock_ && !*clock_) fail(line, "TIMES MIX NUMBERS AND CLOCK TIMES");
        // hasDate_ has no meaning before the first row, so that row is not compared with it.
        if (rows_.size() > 0 && hasDate != hasDate_)
          fail(line, "TIMES MIX CLOCK TIMES WITH AND WITHOUT A DATE");
        clock_ = true;
        hasDate_ = hasDate;
        r.time = v;
      } else {
        fail(line, inQuotes(t) + " IS NOT A NUMBER OR A CLOCK TIME (time)");
      }
      r.value = number((*f)[*value_], line, "drawdown");
      if (rate_) r.rate = number((*f)[*rate_], line, "rate");
      rows_.push_back(r);
    }
    if (rows_.empty()) fail(static_cast<int>(lines_.size()), "NO OBSERVATIONS IN THE FILE");
  }

  // Times in the data set's unit, checks, thinning, the schedule and what was assumed.
  void finish() {
    // The conversion comes first because the checks below need elapsed times. Rows at 10:00:00 and
    // 10:05:00 are 36000 and 36300 seconds; without start: the first is the origin, so in minutes
    // they become 0 and 5.
    if (*clock_) {
      if (start_ && startHasDate_ != hasDate_)
        fail(rows_.front().line, "start: AND THE TIMES MUST BOTH HAVE A DATE OR BOTH NOT");
      const double origin = start_ ? *start_ : rows_.front().time;
      const double unit = unitFactor(UnitTable::Time, ds_.unitTime);
      for (Row& r : rows_) r.time = (r.time - origin) / unit;
      notes.push_back("TIMES FROM CLOCK TIMES: " + unitWord(UnitTable::Time, ds_.unitTime) +
                      " SINCE " + (start_ ? "start:" : "THE FIRST ROW"));
    }
    // Without start: a table of clock times begins at 0, so its first row is dropped here. Only
    // one row goes: a second at time 0 is refused by the check below, as is a row earlier than
    // start:.
    if (rows_.front().time == 0.0) {
      notes.push_back("FIRST ROW AT TIME 0 SKIPPED: NO DRAWDOWN IS OBSERVED AT t = 0");
      rows_.erase(rows_.begin());
      if (rows_.empty()) fail(static_cast<int>(lines_.size()), "NO OBSERVATIONS IN THE FILE");
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const Row& r = rows_[i];
      // Positive times in order are what logSpacedRows needs for its logarithms and its search.
      // Equal times pass here; observations merges them when it has to thin.
      if (!(r.time > 0) || !(r.value > 0)) fail(r.line, "TIME AND DRAWDOWN MUST BE POSITIVE");
      if (i > 0 && r.time < rows_[i - 1].time) fail(r.line, "TIMES MUST BE IN INCREASING ORDER");
    }
    if (rate_ && given("schedule"))
      fail(static_cast<int>(lines_.size()),
           "A FLOW-RATE COLUMN AND schedule: LINES CANNOT BOTH BE GIVEN");
    // schedule looks at all rows, so a rate change counts even when its row is later thinned out.
    // assumed comes last because the starting values are worked out from the data set as filled by
    // the other two.
    schedule();
    observations();
    assumed();
  }

  void observations() {
    std::vector<Row> kept = rows_;
    if (kept.size() > kMaxPoints) {
      // With thin: no the fault names the first row that does not fit, the 61st of those left.
      if (!thin_)
        fail(rows_[kMaxPoints].line,
             std::to_string(rows_.size()) + " ROWS: MORE THAN 60 OBSERVATIONS (thin: no)");
      // Rows of one time become one observation, their drawdowns averaged.
      std::vector<Row> merged;
      std::size_t mergedRows = 0;
      // i is the first row of a time and j runs past its last; the order checked in finish puts
      // equal times side by side. Two rows at time 5 with 0.40 and 0.44 become one with 0.42, and
      // mergedRows grows by 1.
      for (std::size_t i = 0; i < kept.size();) {
        std::size_t j = i;
        double sum = 0;
        while (j < kept.size() && kept[j].time == kept[i].time) sum += kept[j++].value;
        Row r = kept[i];
        r.value = sum / static_cast<double>(j - i);
        mergedRows += j - i - 1;
        merged.push_back(r);
        i = j;
      }
      std::vector<double> times;
      for (const Row& r : merged) times.push_back(r.time);
      kept.clear();
      // Merging may already have brought the rows down to 60 or fewer, in which case all the
      // merged rows are kept.
      for (std::size_t k : logSpacedRows(times, kMaxPoints)) kept.push_back(merged[k]);
      notes.push_back(std::to_string(rows_.size()) + " ROWS READ, " + std::to_string(kept.size()) +
                      " KEPT (LOG-SPACED)");
      if (mergedRows > 0)
        notes.push_back(std::to_string(mergedRows) +
                        " ROWS OF A TIME ALREADY READ MERGED INTO IT (MEAN DRAWDOWN)");
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
      ds_.obsTime[i] = static_cast<float>(kept[i].time);
      ds_.obsDrawdown[i] = static_cast<float>(kept[i].value);
      ds_.calcDrawdown[i] = 0;
    }
    ds_.nPoints = ds_.nPointsTotal = static_cast<std::int16_t>(kept.size());
  }

  // A rate column: the first rate is the test's rate, each change an entry of the schedule.
  void schedule() {
    if (!rate_) {
      // Without a rate column the schedule is as long as the number of schedule: lines, which may
      // be 0.
      ds_.nFlow = ds_.nFlowTotal = static_cast<std::int16_t>(header_.scheduleRows());
      return;
    }
    if (!given("rate")) ds_.testRate = static_cast<float>(rows_.front().rate);
    std::vector<std::pair<double, double>> changes;
    // Starting from the test's rate, a first row at that rate makes no entry. With 750, 750 and
    // 500 at times 10, 20 and 30 and no rate: line, testRate is 750 and the one change is (30,
    // 500). If a rate: line differs from the first row, that row makes an entry too.
    double previous = ds_.testRate;
    for (const Row& r : rows_) {
      // Compared as float, the type the schedule stores, so values that would be stored alike make
      // no change.
      if (static_cast<float>(r.rate) != static_cast<float>(previous))
        changes.emplace_back(r.time, r.rate);
      previous = r.rate;
    }
    // hasFlowSchedule looks for V in this letter, so a column with changes makes a variable-rate
    // test unless a test: line has named the kind.
    if (!given("test")) ds_.testCode[0] = changes.empty() ? 'F' : 'V';
    if (changes.size() > kMaxFlow) {
      if (!thin_)
        fail(static_cast<int>(lines_.size()),
             std::to_string(changes.size()) + " RATE CHANGES: MORE THAN 60 (thin: no)");
      std::vector<double> times;
      for (const auto& c : changes) times.push_back(c.first);
      std::vector<std::pair<double, double>> kept;
      // The first and the last change are among those kept.
      for (std::size_t k : logSpacedRows(times, kMaxFlow)) kept.push_back(changes[k]);
      notes.push_back(std::to_string(changes.size()) + " RATE CHANGES, " +
                      std::to_string(kept.size()) + " KEPT (LOG-SPACED)");
      changes = std::move(kept);
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
      ds_.flowTime[i] = static_cast<float>(changes[i].first);
      ds_.flowRate[i] = static_cast<float>(changes[i].second);
    }
    ds_.nFlow = ds_.nFlowTotal = static_cast<std::int16_t>(changes.size());
    notes.push_back(changes.empty()
                        ? std::string("RATE COLUMN: ONE RATE THROUGHOUT")
                        : "RATE COLUMN: " + std::to_string(changes.size()) + " RATE CHANGES");
  }

  // The values the file did not give, each named, and the starting values.
  void assumed() {
    if (!given("units")) {
      struct Q {
        const char* label;
        std::string name;
        bool fromColumn;
      };
      const Q q[] = {
          {"TIME", unitWord(UnitTable::Time, ds_.unitTime), unitFromColumn_[0]},
          {"DRAWDOWN", unitWord(UnitTable::Length, ds_.unitDrawdown), unitFromColumn_[1]},
          {"FLOW",
           unitWord(UnitTable::Volume, ds_.unitFlowVolume) + "/" +
               unitWord(UnitTable::Time, ds_.unitFlowTime),
           unitFromColumn_[2]},
          {"DISTANCE", unitWord(UnitTable::Length, ds_.unitDistance), false},
          {"RADIUS", unitWord(UnitTable::Length, ds_.unitRadius), false},
          {"T",
           unitWord(UnitTable::Volume, ds_.unitTransVolume) + "/" +
               unitWord(UnitTable::Length, ds_.unitTransLength) + "/" +
               unitWord(UnitTable::Time, ds_.unitTransTime),
           false}};
      std::string line = "UNITS NOT GIVEN:";
      for (const Q& u : q) {
        if (u.fromColumn) continue;
        std::string item = std::string(" ") + u.label + " " + u.name + ",";
        // The comma counts as part of the item, so a note holds at most 77 characters; the items
        // that follow go on in a new note that begins with blanks.
        if (line.size() + item.size() > 77) {
          notes.push_back(line);
          line = "                ";
        }
        line += item;
      }
      // Takes off the last comma. There is one in any case, since DISTANCE, RADIUS and T do not
      // come from a column title.
      line.pop_back();
      notes.push_back(line);
    }
    if (!given("test")) notes.push_back("TEST NOT GIVEN: " + ds_.testCode.trimmed());
    if (!given("rate") && !rate_) {
      // The value of rate: means something else for tests D and S, so the note names what is
      // lacking for the kind of test.
      const char t = ds_.testCode[0];
      notes.push_back(t == 'D'   ? "CONSTANT DRAWDOWN OF THE WELL NOT GIVEN"
                      : t == 'S' ? "SLUG HEAD NOT GIVEN"
                                 : "PUMPING RATE NOT GIVEN");
    }
    if (!given("radius")) notes.push_back("RADIUS NOT GIVEN");
    if (!given("model")) notes.push_back("MODEL NOT GIVEN: " + ds_.model.modelCode.trimmed());
    // Returns before setModelDefaults, which would replace the parameters the file gave. When a
    // model was named without a parameter count, the count comes from kModels, whose index starts
    // at 0 while model numbers start at 1.
    if (given("param")) {
      if (given("model") && !given("parameters"))
        ds_.model.nParams =
            kModels[static_cast<std::size_t>(modelNumber(ds_.model.modelCode) - 1)].nParams;
      return;
    }
    // The defaults go in first, then S and T are replaced when straightLineStart finds values for
    // them. In the other order the defaults would overwrite the two fitted values.
    setModelDefaults(ds_);
    if (auto start = straightLineStart(ds_)) {
      ds_.model.param[0] = start->s;
      ds_.model.param[1] = start->t;
      char buf[96];
      std::snprintf(buf, sizeof buf,
                    "STARTING S %.3G AND T %.4G FROM THE STRAIGHT LINE OF THE LATE DRAWDOWNS",
                    static_cast<double>(start->s), static_cast<double>(start->t));
      notes.push_back(buf);
    } else {
      notes.push_back("STARTING VALUES NOT GIVEN: THE MODEL'S DEFAULTS");
    }
    if (ds_.model.nParams > 2 && modelNumber(ds_.model.modelCode) > 1)
      notes.push_back("THE MODEL'S OTHER PARAMETERS FROM ITS DEFAULTS");
  }

  const std::vector<std::string>& lines_;
  DataSet& ds_;
  TextHeader header_;
  std::array<bool, 4> unitFromColumn_{};  // time, drawdown, flow volume, flow time
  // An index into lines_, not a line number; empty when the first row has no title line.
  std::optional<std::size_t> titleLine_;
  std::size_t skipped_ = 0;
  std::string firstSkipped_;
  // In seconds, as parseClockTime gives it; empty without a start: line.
  std::optional<double> start_;
  bool startHasDate_ = false;
  bool thin_ = true;
  TableSeparator sep_ = TableSeparator::Blanks;
  std::size_t count_ = 0;
  std::vector<Title> titles_;
  // Field indices within a row. After columns has returned, time_ and value_ are set, while date_
  // and rate_ may be empty.
  std::optional<std::size_t> time_, date_, value_, rate_;
  // Empty until the first row is parsed, then true for clock times and false for numbers.
  std::optional<bool> clock_;
  bool hasDate_ = false;
  std::vector<Row> rows_;

 public:
  std::size_t skippedLines() const { return skipped_; }
  const std::string& firstSkippedLine() const { return firstSkipped_; }
};

}  // namespace

DataSet newPlainDataSet() {
  DataSet ds;
  ds.dataSetName.assign("");
  return ds;
}

TextReadResult readPlainTable(const std::vector<std::string>& lines, DataSet& out,
                              RunFlags& flagsOut) {
  TextReadResult result;
  result.plainTable = true;
  DataSet ds = newPlainDataSet();
  // The reader works on this copy and on ds, so a fault leaves out and flagsOut as they were.
  RunFlags flags = flagsOut;
  TableReader reader(lines, ds, flags);
  try {
    reader.read();
  } catch (const Fail& f) {
    // Notes gathered before the fault are not passed on; the result carries only the line and the
    // error.
    result.line = f.line;
    result.error = f.what;
    return result;
  }
  if (reader.skippedLines() > 0)
    reader.notes.insert(reader.notes.begin(),
                        std::to_string(reader.skippedLines()) + " LINE" +
                            (reader.skippedLines() > 1 ? "S" : "") +
                            " BEFORE THE TABLE SKIPPED, FROM: " + reader.firstSkippedLine());
  // Comes after the header lines have been applied, so it also acts on what they set in flags.
  // Results computed earlier do not belong to the observations just read.
  flags.invalidateResults();
  out = ds;
  flagsOut = flags;
  result.ok = true;
  result.hasName = reader.hasName;
  result.notes = std::move(reader.notes);
  return result;
}

}  // namespace veldo
