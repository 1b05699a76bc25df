/*
 * Writes a data set as "key: value" lines followed by rows of numbers, and reads that text back;
 * input without the program's format line goes to readPlainTable. The textKeys template walks the
 * keys and calls a visitor: TextWriter prints them, KeyNames collects their names, and Reader acts
 * on the entries whose key is that of the current line. The three visitors therefore have to
 * accept the same calls. Reader reports errors by throwing Fail, which TextHeader::apply and
 * readDataSetText turn into returned text. An own-format file is read into a scratch data set that
 * replaces the caller's only on success.
 */
#include "data/DataSetText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "data/DataSetOps.h"
#include "data/DataSetTextKeys.h"
#include "data/PlainTable.h"
#include "data/Units.h"

namespace veldo {

namespace {

constexpr std::string_view kFormatName = "VELDO-1";
// Lines of a text file at most: a logger's long series, but not a disk's worth.
constexpr std::size_t kMaxTextLines = 500000;

// --- writing ------------------------------------------------------------------------

// The shortest text that reads back as the same float.
std::string num(float v) {
  // The shortest form of a float is far below 32 characters, so to_chars cannot run out of room.
  // For example, 3.9e-5f becomes "3.9e-05".
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Characters a line cannot carry, a backslash and leading blanks are written as \xHH;
// trailing blanks are the field's padding and are left off.
std::string escape(std::string_view t) {
  // n is the length without padding; a field of blanks gives an empty string.
  std::size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  std::string s;
  bool leading = true;
  for (std::size_t i = 0; i < n; ++i) {
    auto u = static_cast<unsigned char>(t[i]);
    // Leading blanks need the escape because the reader drops blanks after the colon. The flag is
    // cleared only by a character written as itself, so a blank right after an escaped start is
    // escaped too: " A" becomes "\x20A".
    if (u < 32 || u > 126 || u == '\\' || (leading && u == ' ')) {
      // Room for the backslash, the x, two digits and the terminating zero.
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      s += buf;
    } else {
      s += static_cast<char>(u);
      leading = false;
    }
  }
  return s;
}

std::string nums(std::span<const float> v) {
  std::string s;
  for (float x : v) s += (s.empty() ? "" : " ") + num(x);
  return s;
}

std::string unitNames(const DataSet& ds) {
  std::string s;
  for (const UnitCodeField& u : kUnitCodeFields) {
    std::string n(unitName(u.table, ds.*u.code));
    while (!n.empty() && n.back() == ' ') n.pop_back();
    // The reader splits the line at blanks, so a name of two words has to become one; setUnits
    // turns the hyphens back.
    for (auto& ch : n)
      if (ch == ' ') ch = '-';
    s += (s.empty() ? "" : " ") + n;
  }
  return s;
}

// The last index (1-based) of a non-zero value in the first n of a, at least from.
template <std::size_t N>
int lastUsed(const std::array<float, N>& a, int from) {
  // With from = 3 and the last non-zero value at index 6, the result is 7; with only zeros behind
  // from, it is from itself.
  int last = from;
  for (int i = from; i < static_cast<int>(N); ++i)
    if (a[static_cast<std::size_t>(i)] != 0.0f) last = i + 1;
  return last;
}

// Writes the line of each key (trailing blanks are taken off afterwards).
class TextWriter {
 public:
  explicit TextWriter(std::ostream& out) : out_(out) {}

  void format(std::string_view k) { line(k, kFormatName); }
  template <std::size_t N>
  void text(std::string_view k, const FixedText<N>& f) {
    line(k, escape(f.view()));
  }
  void testCode(std::string_view k, const FixedText<4>& f) { text(k, f); }
  void modelCode(std::string_view k, const FixedText<4>& f) { text(k, f); }
  // The bounds and the message serve the reader only; the value is written as it stands.
  void integer(std::string_view k, std::int16_t v, int, int, const char*) {
    line(k, std::to_string(v));
  }
  void units(std::string_view k, const DataSet& ds) { line(k, unitNames(ds)); }
  template <class... T>
  void numbers(std::string_view k, const T&... v) {
    // The fields may be floats, 16-bit integers or bytes. The integer types fit a float exactly,
    // so nothing is lost in the cast.
    std::string s;
    ((s += (s.empty() ? "" : " ") + num(static_cast<float>(v))), ...);
    line(k, s);
  }
  // count: the values written; the bounds are the reader's.
  template <std::size_t N>
  void list(std::string_view k, const std::array<float, N>& a, int count, std::size_t,
            std::size_t) {
    line(k, nums(std::span(a.data(), static_cast<std::size_t>(count))));
  }
  void fixed(std::string_view k, const std::array<bool, kFixedFlags>& f) {
    std::string s;
    // Slots are written 1-based: flags 0 and 2 give "1 3". With no flag set the value is empty,
    // which the reader accepts as no slots.
    for (std::size_t i = 0; i < f.size(); ++i)
      if (f[i]) s += (s.empty() ? "" : " ") + std::to_string(i + 1);
    line(k, s);
  }
  template <class... B>
  void words(std::string_view k, bool, FlagWord<B>... w) {
    std::string s;
    ((s += w.on ? (s.empty() ? "" : " ") + std::string(w.word) : std::string()), ...);
    line(k, s);
  }
  // One line for each of the 2n equivalent models: its number, then its n parameters.
  void eqModels(std::string_view k, const decltype(DataSet::eqModel)& eq, int n) {
    // The key is repeated, once for each model; for n = 2 there are four lines. The number in
    // front tells the reader which row to fill.
    for (int m = 0; m < 2 * n; ++m)
      line(k, std::to_string(m + 1) + " " +
                  nums(std::span(eq[static_cast<std::size_t>(m)].data(),
                                 static_cast<std::size_t>(n))));
  }
  template <class P>
  void require(std::string_view, P&&, const char*) {}
  // Counts are kept within the tables (a data set in memory always is).
  void counts(std::string_view k, std::int16_t active, std::int16_t total, int max) {
    // The total is clamped first and then bounds the active count, so the pair satisfies the
    // reader's check: active 5 with total 3 is written as "3 3".
    const int t = std::clamp<int>(total, 0, max);
    line(k, std::to_string(std::clamp<int>(active, 0, t)) + " " + std::to_string(t));
  }
  void schedule(std::string_view k, const DataSet& ds) {
    for (int i = 0; i < flowCount(ds); ++i)
      line(k, num(ds.flowTime[static_cast<std::size_t>(i)]) + " " +
                  num(ds.flowRate[static_cast<std::size_t>(i)]));
  }
  // Values beyond the counts mean nothing, but they are stored: carried so that the data
  // set saved again is the same to the byte.
  void spareFlows(std::string_view k, const DataSet& ds) {
    const int nf = flowCount(ds);
    // A line is needed up to the last place where either array is non-zero, and zeros in between
    // are written as well. With nf = 2 and a last non-zero time at index 4, the lines carry the
    // numbers 3, 4 and 5. Anything further is zero, which is how the reader starts.
    for (int i = nf; i < std::max(lastUsed(ds.flowTime, nf), lastUsed(ds.flowRate, nf)); ++i)
      line(k, std::to_string(i + 1) + " " + num(ds.flowTime[static_cast<std::size_t>(i)]) + " " +
                  num(ds.flowRate[static_cast<std::size_t>(i)]));
  }
  void sparePoints(std::string_view k, const DataSet& ds) {
    const int np = std::clamp<int>(ds.nPointsTotal, 0, kMaxPoints);
    // The same rule as for the spare flows, taken over three arrays because a point has a time, an
    // observation and a model value.
    const int end = std::max(
        {lastUsed(ds.obsTime, np), lastUsed(ds.obsDrawdown, np), lastUsed(ds.calcDrawdown, np)});
    for (int i = np; i < end; ++i) {
      const auto s = static_cast<std::size_t>(i);
      line(k, std::to_string(i + 1) + " " + num(ds.obsTime[s]) + " " + num(ds.obsDrawdown[s]) +
                  " " + num(ds.calcDrawdown[s]));
    }
  }

 private:
  static int flowCount(const DataSet& ds) { return std::clamp<int>(ds.nFlowTotal, 0, kMaxFlow); }
  void line(std::string_view k, std::string_view v) { out_ << k << ": " << v << "\n"; }
  std::ostream& out_;
};

// The names of the keys, in their written order.
struct KeyNames {
  // TextHeader::knows keeps these views in a static list, so the key texts must live as long as
  // the program.
  std::vector<std::string_view> keys;
  template <class... A>
  void format(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void text(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void testCode(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void modelCode(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void integer(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void units(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void numbers(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void list(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void fixed(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void words(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void eqModels(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void require(A&&...) {}
  template <class... A>
  void counts(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void schedule(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void spareFlows(std::string_view k, A&&...) {
    keys.push_back(k);
  }
  template <class... A>
  void sparePoints(std::string_view k, A&&...) {
    keys.push_back(k);
  }
};

// --- reading ------------------------------------------------------------------------

struct Fail {
  // The line number is the reader's at the moment of failure. TextHeader::apply passes on only the
  // text; readDataSetText returns both.
  int line;
  std::string what;
};

std::string upper(std::string s) {
  // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
  // have.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> split(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    // Runs of separators count as one, so "1, ,2" gives two words and an omitted value is noticed
    // only through the word count.
    if (c == ' ' || c == '\t' || c == ',' || c == ';') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool parseFloat(std::string_view s, float& v) {
  std::string u = upper(std::string(s));
  // A missing value may be written as a word, in either case, and is stored as kNone.
  if (u == "NONE" || u == "UNKNOWN") {
    v = kNone;
    return true;
  }
  // from_chars does not accept a leading plus sign, so it is taken off here.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word has to be used up, otherwise "12ft" would pass as 12. A number outside the
  // range of float fails through ec.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseInt(std::string_view s, int& v) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Applies one line at a time to the data set and flags it was given, which must outlive it. What
// has to survive between lines is kept in members: the keys seen, the row counts and whether the
// file is in the own format. Values are stored directly, so an error does not undo what earlier
// lines have set.
class Reader {
 public:
  Reader(DataSet& ds, RunFlags& flags) : ds_(ds), flags_(flags) {}

  // Advanced by readDataSetText; it stays 0 when the reader is used through TextHeader.
  int line = 0;
  bool own = false;  // the program's own format
  int rows = 0;      // observation rows read
  int flowRows = 0;  // schedule entries read

  // The whole message is put in capitals, including any input quoted in it.
  [[noreturn]] void fail(std::string what) const { throw Fail{line, upper(std::move(what))}; }

  std::vector<float> reals(std::string_view v, std::size_t minCount, std::size_t maxCount,
                           std::string_view key) const {
    std::vector<float> out;
    for (const std::string& w : split(v)) {
      float x = 0;
      if (!parseFloat(w, x)) fail(std::string(key) + ": \"" + w + "\" IS NOT A NUMBER");
      out.push_back(x);
    }
    // Both limits are inclusive. The count is tested after the words are parsed, so a bad word is
    // reported in preference to a wrong count.
    if (out.size() < minCount || out.size() > maxCount) {
      std::string want = minCount == maxCount
                             ? std::to_string(minCount)
                             : std::to_string(minCount) + " TO " + std::to_string(maxCount);
      fail(std::string(key) + ": " + want + " NUMBERS EXPECTED, " + std::to_string(out.size()) +
           " FOUND");
    }
    return out;
  }
  std::vector<int> ints(std::string_view v, std::size_t count, std::string_view key) const {
    std::vector<int> out;
    for (const std::string& w : split(v)) {
      int x = 0;
      // The limits are those of a 16-bit integer, which lets the callers narrow the result without
      // another check.
      if (!parseInt(w, x) || x < -32768 || x > 32767)
        fail(std::string(key) + ": \"" + w + "\" IS NOT AN INTEGER");
      out.push_back(x);
    }
    if (out.size() != count)
      fail(std::string(key) + ": " + std::to_string(count) + " INTEGERS EXPECTED, " +
           std::to_string(out.size()) + " FOUND");
    return out;
  }

  std::string unescape(std::string_view v, std::string_view key) const {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) {
      // An escape needs all four characters on the line. A backslash followed by something else,
      // or too near the end, is kept as it is: "\x20" becomes a blank, while "\x2" at the end
      // stays three characters.
      if (v[i] == '\\' && i + 3 < v.size() + 0 && v[i + 1] == 'x') {
        int code = 0;
        auto r = std::from_chars(v.data() + i + 2, v.data() + i + 4, code, 16);
        // from_chars stops early at a character that is no hex digit; comparing the end pointer
        // catches "\x4G", which would otherwise read as 4.
        if (r.ec != std::errc() || r.ptr != v.data() + i + 4)
          fail(std::string(key) + ": BAD ESCAPE \\" + std::string(v.substr(i + 1, 3)));
        s += static_cast<char>(code);
        i += 3;
      } else {
        s += v[i];
      }
    }
    return s;
  }

  template <std::size_t N>
  void setText(FixedText<N>& field, std::string_view v, std::string_view key) const {
    std::string s = unescape(v, key);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // The length is measured after unescaping and after the padding is removed, so "\x41" counts
    // as one character and trailing blanks do not count.
    if (s.size() > N) fail(std::string(key) + " LONGER THAN " + std::to_string(N) + " CHARACTERS");
    field.assign(s);
  }

  void setUnits(std::string_view v) {
    std::vector<std::string> w = split(v);
    // The names are matched to fields by position alone, so a missing one would shift the rest.
    if (w.size() != 9) fail("units: 9 UNIT NAMES EXPECTED, " + std::to_string(w.size()) + " FOUND");
    for (std::size_t i = 0; i < 9; ++i) {
      std::string want = upper(w[i]);
      std::replace(want.begin(), want.end(), '-', ' ');
      int code = 0;
      for (int c = 1; c <= 4; ++c) {
        std::string n = upper(std::string(unitName(kUnitCodeFields[i].table, c)));
        while (!n.empty() && n.back() == ' ') n.pop_back();
        // Codes run from 1 to 4, and a blank name cannot match because split returns no empty
        // words. The loop does not stop at a match, so of two equal names the higher code is
        // taken.
        if (n == want) code = c;
      }
      if (code == 0) fail("units: \"" + w[i] + "\" IS NOT A UNIT OF ITS QUANTITY");
      ds_.*kUnitCodeFields[i].code = static_cast<std::int16_t>(code);
    }
  }
  // Reads one `key: value` line through the key table (k in lower case).
  void key(std::string_view k, std::string_view v) {
    // The current line is put into members because the walk through the table passes each entry
    // only its own key and fields. matched_ must be cleared first, or an unknown key would pass on
    // the strength of the line before. A key is recorded as seen only after its value was
    // accepted. Repeating a key is allowed, which schedule and eq-model lines depend on.
    key_ = k;
    value_ = v;
    matched_ = false;
    textKeys(*this, ds_, flags_);
    if (!matched_) fail("UNKNOWN KEY \"" + std::string(k) + "\"");
    seen_.insert(std::string(k));
  }
  bool saw(std::string_view k) const { return seen_.find(k) != seen_.end(); }

  // The entries of the key table: each acts only when the line is its key.
  void format(std::string_view k) {
    if (!at(k)) return;
    if (std::string_view(upper(std::string(value_))) != kFormatName)
      fail("format: \"" + std::string(value_) + "\" IS NOT " + std::string(kFormatName));
    // From here on the letter and model checks are relaxed, since stored values are to come back
    // unchanged.
    own = true;
  }
  template <std::size_t N>
  void text(std::string_view k, FixedText<N>& f) {
    if (at(k)) setText(f, value_, k);
  }
  // Letters are checked in a plain table's header; the own format carries what was stored.
  void testCode(std::string_view k, FixedText<4>& f) {
    if (!at(k)) return;
    std::string t = upper(unescape(value_, k));
    // The loop below indexes four characters, so the length is checked first. In a plain header
    // "XCON" then fails at letter 1, as X is not in "DFVS".
    if (t.size() != 4) fail("test: FOUR LETTERS EXPECTED");
    if (!own)
      for (std::size_t i = 0; i < 4; ++i)
        if (kTestCodeRows[i].find(t[i]) == std::string_view::npos)
          fail("test: LETTER " + std::to_string(i + 1) + " MUST BE ONE OF " +
               std::string(kTestCodeRows[i]));
    f.assign(t);
  }
  void modelCode(std::string_view k, FixedText<4>& f) {
    if (!at(k)) return;
    std::string m = unescape(value_, k);
    // The own format keeps the case of the stored code; folding it would change the bytes of a
    // data set saved again.
    if (!own) m = upper(m);
    if (m.size() > 4) fail("model: FOUR CHARACTERS EXPECTED");
    f.assign(m);
    // modelNumber takes the fixed-width field, so the code is assigned before it is tested and a
    // rejected one remains in the field.
    if (!own && modelNumber(f) == 0) fail("model: \"" + m + "\" IS NOT TH35, HT60, HT64 OR NU75");
  }
  void integer(std::string_view k, std::int16_t& f, int lo, int hi, const char* range) {
    if (!at(k)) return;
    const int x = ints(value_, 1, k)[0];
    if (x < lo || x > hi) fail(std::string(k) + ": " + range);
    f = static_cast<std::int16_t>(x);
  }
  void units(std::string_view k, DataSet&) {
    if (at(k)) setUnits(value_);
  }
  template <class... T>
  void numbers(std::string_view k, T&... f) {
    if (!at(k)) return;
    // Exactly as many numbers are required as there are fields. The fold below takes them from
    // left to right, and the overload of put chosen by the field's type decides whether a whole
    // number is demanded.
    const std::vector<float> r = reals(value_, sizeof...(T), sizeof...(T), k);
    std::size_t i = 0;
    (put(f, r[i++], k), ...);
  }
  template <std::size_t N>
  void list(std::string_view k, std::array<float, N>& a, int, std::size_t lo, std::size_t hi) {
    if (!at(k)) return;
    const std::vector<float> r = reals(value_, lo, hi, k);
    // A shorter list leaves the remaining elements as they were; hi must not exceed the array's
    // size.
    std::copy(r.begin(), r.end(), a.begin());
  }
  void fixed(std::string_view k, std::array<bool, kFixedFlags>& f) {
    if (!at(k)) return;
    for (const std::string& w : split(value_)) {
      int slot = 0;
      if (!parseInt(w, slot) || slot < 1 || slot > kFixedFlags)
        fail("fixed: \"" + w + "\" IS NOT A SLOT 1 TO 18");
      // Flags are only switched on here; a slot the line does not name keeps its value.
      f[static_cast<std::size_t>(slot - 1)] = true;
    }
  }
  // reset: the words left off are flags off (else they stay as they are).
  template <class... B>
  void words(std::string_view k, bool reset, FlagWord<B>... w) {
    if (!at(k)) return;
    if (reset) ((w.on = false), ...);
    for (const std::string& word : split(value_)) {
      const std::string u = upper(word);
      bool found = false;
      ((u == upper(w.word) ? (w.on = true, found = true) : false), ...);
      if (!found) fail(std::string(k) + ": UNKNOWN WORD \"" + word + "\"");
    }
  }
  void eqModels(std::string_view k, decltype(DataSet::eqModel)& eq, int) {
    if (!at(k)) return;
    // One number more than the parameters is allowed, because the model number comes first. "3 0.5
    // 2" puts 0.5 and 2 into the first two places of row 2 and leaves the others alone.
    const std::vector<float> r = reals(value_, 2, kMaxModelParams + 1, k);
    int m = 0;
    if (!wholeNumber(r[0], 1, 2 * kMaxModelParams, m))
      fail("eq-model: MODEL NUMBER 1 TO 8 EXPECTED FIRST");
    std::copy(r.begin() + 1, r.end(), eq[static_cast<std::size_t>(m - 1)].begin());
  }
  // A check of the values the line of key k has just set.
  template <class P>
  void require(std::string_view k, P&& holds, const char* what) {
    // This works only if the entry that sets the values comes before this one in the key table.
    // The key is compared first, so the condition is not evaluated on lines of other keys.
    if (k == key_ && !holds()) fail(std::string(k) + ": " + what);
  }
  void counts(std::string_view k, std::int16_t& active, std::int16_t& total, int max) {
    if (!at(k)) return;
    const std::vector<int> n = ints(value_, 2, k);
    // The chain also excludes a negative total, as it cannot be below an active count of at least
    // 0.
    if (n[0] < 0 || n[0] > n[1] || n[1] > max)
      fail(std::string(k) + ": 0 <= ACTIVE <= TOTAL <= " + std::to_string(max) + " EXPECTED");
    active = static_cast<std::int16_t>(n[0]);
    total = static_cast<std::int16_t>(n[1]);
  }
  // Each line is the next rate change.
  void schedule(std::string_view k, DataSet& ds) {
    if (!at(k)) return;
    const std::vector<float> r = reals(value_, 2, 2, k);
    // Tested before the entry is stored, so the last line accepted fills the last place of the
    // arrays.
    if (flowRows >= kMaxFlow) fail("schedule: MORE THAN 60 RATE CHANGES");
    auto i = static_cast<std::size_t>(flowRows++);
    ds.flowTime[i] = r[0];
    ds.flowRate[i] = r[1];
  }
  void spareFlows(std::string_view k, DataSet& ds) {
    if (!at(k)) return;
    const std::vector<float> r = reals(value_, 3, 3, k);
    // "5 0.3 12" puts 0.3 and 12 at index 4.
    const std::size_t s = spareIndex(r[0], k);
    ds.flowTime[s] = r[1];
    ds.flowRate[s] = r[2];
  }
  void sparePoints(std::string_view k, DataSet& ds) {
    if (!at(k)) return;
    const std::vector<float> r = reals(value_, 4, 4, k);
    const std::size_t s = spareIndex(r[0], k);
    ds.obsTime[s] = r[1];
    ds.obsDrawdown[s] = r[2];
    ds.calcDrawdown[s] = r[3];
  }

  // A row of the data: time, observation, model value (0 when left off).
  void row(std::string_view s) {
    std::vector<std::string> w = split(s);
    if (w.size() < 2 || w.size() > 3)
      fail("A DATA ROW HOLDS 2 OR 3 NUMBERS (TIME, DRAWDOWN, MODEL), " + std::to_string(w.size()) +
           " FOUND");
    // The third value stays 0 when the row has only two numbers.
    float v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < w.size(); ++i)
      if (!parseFloat(w[i], v[i])) fail("\"" + w[i] + "\" IS NOT A NUMBER");
    if (rows >= kMaxPoints) fail("MORE THAN 60 OBSERVATIONS");
    auto i = static_cast<std::size_t>(rows);
    // Rows fill the arrays from index 0, after the key lines. A spare point whose index falls
    // within the rows is therefore overwritten.
    ds_.obsTime[i] = v[0];
    ds_.obsDrawdown[i] = v[1];
    ds_.calcDrawdown[i] = v[2];
    ++rows;
  }

 private:
  // Whether f is a whole number from lo to hi, put into out. The range is checked before
  // the conversion: converting NaN, an infinity or a value beyond the integer's range is
  // undefined.
  static bool wholeNumber(float f, int lo, int hi, int& out) {
    if (!std::isfinite(f) || f < static_cast<float>(lo) || f > static_cast<float>(hi)) return false;
    out = static_cast<int>(f);
    // The conversion truncates, so comparing back finds fractions: 2.5 becomes 2, which is not
    // equal, and is refused.
    return static_cast<float>(out) == f;
  }
  std::int16_t toInt16(float f, std::string_view key) const {
    int n = 0;
    if (!wholeNumber(f, -32768, 32767, n)) fail(std::string(key) + ": AN INTEGER EXPECTED");
    return static_cast<std::int16_t>(n);
  }
  bool at(std::string_view k) {
    if (k != key_) return false;
    // Tells key() that the table has an entry for this line, even if reading its value then fails.
    matched_ = true;
    return true;
  }
  void put(float& f, float v, std::string_view) const { f = v; }
  void put(std::int16_t& f, float v, std::string_view k) const { f = toInt16(v, k); }
  void put(std::uint8_t& f, float v, std::string_view k) const {
    int byte = 0;
    if (!wholeNumber(v, 0, 255, byte)) fail(std::string(k) + ": THE BYTE MUST BE 0 TO 255");
    f = static_cast<std::uint8_t>(byte);
  }
  // The 0-based place of a spare value from its 1-based index written first.
  std::size_t spareIndex(float f, std::string_view k) const {
    int i = 0;
    if (!wholeNumber(f, 1, 60, i)) fail(std::string(k) + ": INDEX 1 TO 60 EXPECTED FIRST");
    return static_cast<std::size_t>(i - 1);
  }
  // These are views into the line passed to key() and are valid only during that call.
  std::string_view key_, value_;
  bool matched_ = false;
  // The transparent comparison lets saw() search by string_view without building a string.
  std::set<std::string, std::less<>> seen_;
  DataSet& ds_;
  RunFlags& flags_;
};

// A data set with every field zero or blank: the start of a file in the own format.
DataSet emptyDataSet() {
  DataSet ds;
  ds.dataSetName.assign("");
  ds.testCode.assign("");
  ds.model.modelCode.assign("");
  ds.model.nParams = 0;
  // Unit codes start at 1, so zero would name no unit here.
  ds.unitTime = ds.unitDrawdown = ds.unitFlowVolume = ds.unitFlowTime = ds.unitDistance =
      ds.unitRadius = ds.unitTransVolume = ds.unitTransLength = ds.unitTransTime = 1;
  ds.plate = PlotPlate{};
  ds.plate.plateLabel.assign("");
  ds.plate.borderLines = 0;
  ds.axes = AxisSettings{};
  return ds;
}

}  // namespace

struct TextHeader::Impl {
  // The reader's own flag starts false, so the stricter checks for plain tables apply unless a
  // format line is given. One reader serves successive apply calls, which is how scheduleRows and
  // given can report on the header as a whole.
  Impl(DataSet& ds, RunFlags& flags) : reader(ds, flags) {}
  Reader reader;
};

TextHeader::TextHeader(DataSet& ds, RunFlags& flags) : impl_(std::make_unique<Impl>(ds, flags)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
TextHeader::~TextHeader() = default;

bool TextHeader::knows(std::string_view key) {
  // The list is built once, on the first call, by walking the key table; the empty data set and
  // flags only satisfy the signatures. The search is exact, so the key has to be passed in lower
  // case.
  static const std::vector<std::string_view> keys = [] {
    KeyNames names;
    const DataSet ds;
    const RunFlags flags;
    textKeys(names, ds, flags);
    return names.keys;
  }();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// An empty result means the value was accepted. Otherwise the message comes without a line number,
// which the caller has to supply.
std::optional<std::string> TextHeader::apply(const std::string& key, std::string_view value) {
  try {
    impl_->reader.key(key, value);
  } catch (const Fail& f) {
    return f.what;
  }
  return std::nullopt;
}

int TextHeader::scheduleRows() const { return impl_->reader.flowRows; }

bool TextHeader::given(std::string_view key) const { return impl_->reader.saw(key); }

void writeDataSetText(const DataSet& ds, const RunFlags& flags, std::ostream& file) {
  // Lines are made here and written without trailing blanks (an empty value leaves none).
  std::ostringstream out;
  out << "# VELDO data set: the program's own text format (docs/data-files.md)\n";
  TextWriter keys(out);
  textKeys(keys, ds, flags);
  // The rows written must agree with the points line, because the reader rejects a file in which
  // the two differ.
  const int np = std::clamp<int>(ds.nPointsTotal, 0, kMaxPoints);
  out << "# time, observed drawdown (or flow rate), model value\n";
  out << "data:\n";
  for (int i = 0; i < np; ++i) {
    auto k = static_cast<std::size_t>(i);
    out << num(ds.obsTime[k]) << " " << num(ds.obsDrawdown[k]) << " " << num(ds.calcDrawdown[k])
        << "\n";
  }
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);) {
    while (!l.empty() && l.back() == ' ') l.pop_back();
    file << l << "\n";
  }
}

TextReadResult readDataSetText(std::istream& in, const DataSet& /*base*/, DataSet& out,
                               RunFlags& flagsOut) {
  TextReadResult result;
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    // getline removes only the line feed, so a file with CR LF endings would keep the carriage
    // return.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    // A spreadsheet's UTF-8 byte-order mark is no part of the first line.
    if (lines.empty() && l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
    lines.push_back(l);
    // Tested while reading, so an endless input stops one line past the limit and does not fill
    // memory.
    if (lines.size() > kMaxTextLines) {
      result.line = static_cast<int>(lines.size());
      result.error = "FILE TOO LONG FOR A DATA SET";
      return result;
    }
  }
  // The own format is marked by its format: line before the data.
  bool own = false;
  for (const std::string& l : lines) {
    std::string t = l;
    // For a blank line the search gives npos, and erase then clears the whole string.
    t.erase(0, t.find_first_not_of(" \t"));
    if (t.rfind("format:", 0) == 0) own = true;
    if (t.rfind("data:", 0) == 0) break;
  }
  if (!own) return readPlainTable(lines, out, flagsOut);
  DataSet ds = emptyDataSet();
  RunFlags flags = flagsOut;
  // The flags start as a copy of the caller's. Those cleared here are stored ones, so a file that
  // leaves them out gets them off and not the values of the previous data set.
  flags.modelComputed = flags.resolutionValid = flags.equivalenceValid = false;
  flags.submitted = flags.equivRequested = false;
  Reader r(ds, flags);
  r.own = true;
  try {
    bool inData = false;
    for (const std::string& raw : lines) {
      // Counted before blank and comment lines are skipped, so that messages give the line's place
      // in the file, from 1.
      ++r.line;
      std::string_view l = raw;
      while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.remove_suffix(1);
      std::size_t first = l.find_first_not_of(" \t");
      if (first == std::string_view::npos || l[first] == '#') continue;
      l.remove_prefix(first);
      // After "data:" there is no way back to keys; each further line that is not blank or a
      // comment must be a row.
      if (inData) {
        r.row(l);
        continue;
      }
      std::size_t colon = l.find(':');
      // Only letters and hyphens may stand before the colon, so "12:30 4" is not taken for a key
      // and ends at the error below.
      bool isKey = colon != std::string_view::npos && colon > 0 &&
                   std::all_of(l.begin(), l.begin() + static_cast<long>(colon), [](char c) {
                     return std::isalpha(static_cast<unsigned char>(c)) || c == '-';
                   });
      if (isKey) {
        std::string k(l.substr(0, colon));
        for (auto& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view v = l.substr(colon + 1);
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        if (k == "data") {
          if (!v.empty()) r.fail("NOTHING MAY FOLLOW \"data:\" ON ITS LINE");
          inData = true;
          continue;
        }
        r.key(k, v);
        continue;
      }
      r.fail("NEITHER \"key: value\" NOR A ROW OF NUMBERS");
    }
    // The remaining checks concern the file as a whole, so they are reported at its last line.
    r.line = static_cast<int>(lines.size());
    if (r.rows == 0) r.fail("NO OBSERVATIONS IN THE FILE");
    if (!r.saw("points")) r.fail("\"points:\" MISSING");
    // A count of 12 with 11 rows is refused, which catches a file that was cut short or edited
    // without adjusting the count.
    if (r.rows != ds.nPointsTotal)
      r.fail("\"points:\" SAYS " + std::to_string(ds.nPointsTotal) + " ROWS, " +
             std::to_string(r.rows) + " FOUND");
    if (r.saw("flow-points") && r.flowRows != ds.nFlowTotal)
      r.fail("\"flow-points:\" SAYS " + std::to_string(ds.nFlowTotal) + " SCHEDULE LINES, " +
             std::to_string(r.flowRows) + " FOUND");
  } catch (const Fail& f) {
    result.line = f.line;
    result.error = f.what;
    return result;
  }
  // Reached only when everything passed; until here out and flagsOut are untouched.
  out = ds;
  flagsOut = flags;
  result.ok = true;
  result.hasName = !ds.dataSetName.blank();
  return result;
}

}  // namespace veldo
