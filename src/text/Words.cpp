/*
 * Matches typed words against abbreviation patterns, builds those patterns from a word table, and
 * searches, edits, splits and converts text fields. UNQ10 puts the letters a word can do without
 * in lower case, using IDNTCL to count shared beginnings; LCUQEQ then reads that case as required
 * or optional, so a table goes through UNQ10 before it serves as patterns. Nothing is kept between
 * calls: a caller walking along a line carries pos from one NXTWRD call to the next.
 */
#include "text/Words.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace veldo {

namespace {

char at(std::string_view s, int i) { return i < static_cast<int>(s.size()) ? s[i] : ' '; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
char toUpper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char toLower(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// The field with its blanks removed, as a number field that ignores blanks is read.
std::string withoutBlanks(std::string_view field) {
  std::string s;
  for (char c : field)
    if (c != ' ') s.push_back(c);
  return s;
}

}  // namespace

// The case of each pattern character picks the rule. With EXit and n = 4, typed EX meets a
// lower-case letter with a blank at i = 2 and matches at once; E fails at i = 1 and EXT at i = 2.
// Only the optional tail folds the typed letter, so the required part must arrive in upper case.
bool LCUQEQ(std::string_view typed, std::string_view pattern, int n) {
  for (int i = 0; i < n; ++i) {
    const char p = at(pattern, i);
    const char t = at(typed, i);
    if (!isLower(p)) {
      if (t != p) return false;
    } else {
      if (t == ' ') return true;
      if (toLower(t) != p) return false;
    }
  }
  return true;
}

int IDNTCL(std::string_view a, std::string_view b, int n) {
  int k = 0;
  while (k < n && at(a, k) == toUpper(at(b, k))) ++k;
  return k;
}

// Works in place. Word i is not yet lowered when its turn comes, and IDNTCL folds the other word,
// so words already lowered still compare equal. SHOW shares SH with SHELL, so k = 3 and it becomes
// SHOw. A duplicate shares all 10 characters, k is 11, and the word stays unchanged.
void UNQ10(std::span<FixedText<10>> words) {
  const int count = static_cast<int>(words.size());
  for (int i = 0; i < count; ++i) {
    int shared = 0;
    for (int j = 0; j < count; ++j)
      if (j != i) shared = std::max(shared, IDNTCL(words[i].view(), words[j].view(), 10));
    const int k = 1 + shared;
    if (k < 10)
      for (int p = k; p < 10; ++p) words[i][p] = toLower(words[i][p]);
  }
}

int IFNDPT(std::string_view str, std::string_view pat) {
  // find reports an empty pat at offset 0, which would come out as position 1.
  if (str.empty() || pat.empty()) return 0;
  const auto p = str.find(pat);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int IRPLPT(std::span<char> str, std::string_view pat, std::string_view rep) {
  const int n = static_cast<int>(str.size());
  const int lpat = static_cast<int>(pat.size());
  const int lrep = static_cast<int>(rep.size());
  if (lpat <= 0 || n <= 0) return 0;
  int count = 0;
  int from = 0;  // 0-based search start
  while (from < n) {
    const std::string_view rest(str.data() + from, n - from);
    const auto found = rest.find(pat);
    if (found == std::string_view::npos) break;
    const int p = from + static_cast<int>(found);
    const int shift = lrep - lpat;
    // Widening copies from the end backwards so that each character is read before it is
    // overwritten. In AXB followed by two blanks, with X replaced by YZ, B moves from index 2 to 3
    // and YZ then fills 1 and 2.
    if (shift > 0) {
      for (int k = n - 1; k >= p + shift; --k) str[k] = str[k - shift];
    } else if (shift < 0) {
      // Narrowing pulls the rest left, so here the copy must run forwards.
      for (int k = p; k < n + shift; ++k) str[k] = str[k - shift];
      for (int k = std::max(p, n + shift); k < n; ++k) str[k] = ' ';
    }
    for (int k = 0; k < lrep && p + k < n; ++k) str[p + k] = rep[k];
    ++count;
    // Resuming behind the inserted text keeps a rep that contains pat from being replaced again.
    from = p + lrep;
  }
  return count;
}

void NXTWRD(std::string_view line, int end, int& pos, std::span<char> word) {
  std::fill(word.begin(), word.end(), ' ');
  if (pos <= 0 || pos > end || end <= 0) return;
  const int last = std::min(end, static_cast<int>(line.size()));
  int s = pos;
  while (s <= last && line[s - 1] == ' ') ++s;
  // With nothing but blanks left, pos stays where it was.
  if (s > last) return;
  int e = s;
  while (e <= last && line[e - 1] != ' ') ++e;
  // The word is line(s..e-1); e is the blank after it, or one past the end.
  const int len = e - s;
  for (int k = 0; k < len && k < static_cast<int>(word.size()); ++k) word[k] = line[s - 1 + k];
  // Passes the whole word even if only part of it fitted. For GET XYZ with end 7, pos goes 1, 5,
  // 9, and 9 lies past end, so the next call gives a blank word.
  pos = e + 1;
}

// A real as a number field accepts it: an optional sign, digits with at most one point
// (at least one digit), and an optional exponent: E or D with an optional sign, or a sign
// alone, followed by digits.
bool readRealField(std::string_view field, float& value) {
  const std::string s = withoutBlanks(field);
  value = 0;
  if (s.empty()) return true;
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  int digits = 0;
  bool point = false;
  // Rebuilt in a form strtod understands, since it takes neither a D exponent nor a bare sign as
  // one: 1.5D3 becomes 1.5E+3 and 2-3 becomes 2E-3.
  std::string normal(s.substr(0, i));
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    normal.push_back(c);
  }
  if (digits == 0) return false;
  if (i < s.size()) {
    char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        c = s[i++];
      else
        c = '+';
    } else if (c == '+' || c == '-') {
      ++i;
    } else {
      return false;
    }
    std::string exponent;
    for (; i < s.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
      exponent.push_back(s[i]);
    }
    if (exponent.empty()) return false;
    normal += 'E';
    normal += c;
    normal += exponent;
  }
  errno = 0;
  const double d = std::strtod(normal.c_str(), nullptr);
  // Converting a double beyond the float range would be undefined, so such a number is refused
  // while value is still 0. An infinite result from strtod fails here too.
  if (!(d <= std::numeric_limits<float>::max() && d >= -std::numeric_limits<float>::max()))
    return false;
  value = static_cast<float>(d);
  return true;
}

bool readIntField(std::string_view field, std::int32_t& value) {
  const std::string s = withoutBlanks(field);
  value = 0;
  if (s.empty()) return true;
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
    // Testing after every digit keeps v small enough that the next v * 10 cannot overflow. The
    // limit applies before the sign, so the accepted range runs from -2147483647 to 2147483647.
    if (v > std::numeric_limits<std::int32_t>::max()) return false;
  }
  value = static_cast<std::int32_t>(negative ? -v : v);
  return true;
}

}  // namespace veldo
