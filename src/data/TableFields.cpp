/*
 * Turns a line of an exported table into fields and the fields into numbers or times.
 * detectSeparator picks the separator, and the same value must then go to splitFields and to
 * parseTableNumber, since it decides whether a comma can be a decimal sign. splitFields tries
 * parseDate and parseClock on neighbouring fields to keep a date and its time together, and
 * parseClockTime uses the same two to read the result. Nothing is kept between calls; bad input is
 * reported through the return value.
 */
#include "data/TableFields.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace veldo {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Demands exactly count digits, so signs and blanks are refused. value may hold a partial number
// after false.
bool digits(std::string_view s, std::size_t count, int& value) {
  if (s.size() != count || count == 0) return false;
  value = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian; H. Hinnant's algorithm).
long daysFromCivil(int y, int m, int d) {
  // The year is counted from March, which puts the leap day at its end; January and February
  // belong to the year before. 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe
  // 135080, and 584388 + 135080 - 719468 = 0.
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so a negative year is shifted first to round down; January of
  // year 0 arrives here as -1.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool parseDate(std::string_view s, long& days) {
  int y = 0, m = 0, d = 0;
  if (s.size() != 10) return false;
  // Both separators must be the same character: 2024-05/01 is refused.
  if ((s[4] == '-' || s[4] == '/') && s[7] == s[4]) {
    if (!digits(s.substr(0, 4), 4, y) || !digits(s.substr(5, 2), 2, m) ||
        !digits(s.substr(8, 2), 2, d))
      return false;
  } else if (s[2] == '.' && s[5] == '.') {
    if (!digits(s.substr(0, 2), 2, d) || !digits(s.substr(3, 2), 2, m) ||
        !digits(s.substr(6, 4), 4, y))
      return false;
  } else {
    return false;
  }
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested first because it indexes kDays. February passes with 29 here, and the next
  // line refuses that day outside leap years.
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  if (m == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return false;
  days = daysFromCivil(y, m, d);
  return true;
}

bool parseClock(std::string_view s, double& seconds) {
  // hh:mm, hh:mm:ss or hh:mm:ss.fff (hours 0..99, so that a long elapsed time also reads).
  const auto c1 = s.find(':');
  // The hour has one or two digits, while minutes and seconds need exactly two: 9:05 reads, 9:5
  // does not.
  if (c1 == std::string_view::npos || c1 == 0 || c1 > 2) return false;
  int h = 0, m = 0, sec = 0;
  if (!digits(s.substr(0, c1), c1, h)) return false;
  std::string_view rest = s.substr(c1 + 1);
  if (rest.size() < 2 || !digits(rest.substr(0, 2), 2, m) || m > 59) return false;
  rest.remove_prefix(2);
  double frac = 0;
  if (!rest.empty()) {
    if (rest[0] != ':' || rest.size() < 3 || !digits(rest.substr(1, 2), 2, sec) || sec > 59)
      return false;
    rest.remove_prefix(3);
    if (!rest.empty()) {
      // The sign must be followed by one to nine digits; with the sign, rest is 2 to 10 characters
      // long.
      if ((rest[0] != '.' && rest[0] != ',') || rest.size() < 2 || rest.size() > 10) return false;
      double scale = 0.1;
      for (char c : rest.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        frac += (c - '0') * scale;
        scale /= 10;
      }
    }
  }
  // 1:05:07.25 gives 3600 + 300 + 7 + 0.25 = 3907.25. seconds is written only on success.
  seconds = h * 3600.0 + m * 60.0 + sec + frac;
  return true;
}

}  // namespace

TableSeparator detectSeparator(std::string_view line) {
  bool quoted = false, comma = false, tab = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    // A semicolon settles it at once, and a tab outranks a comma, because the commas of such a
    // line may be decimal signs, as in 1,5;2,5.
    if (c == ';') return TableSeparator::Semicolon;
    if (c == '\t') tab = true;
    if (c == ',') comma = true;
  }
  if (tab) return TableSeparator::Tab;
  if (comma) return TableSeparator::Comma;
  return TableSeparator::Blanks;
}

std::string_view separatorName(TableSeparator sep) {
  switch (sep) {
    case TableSeparator::Comma:
      return "COMMA";
    case TableSeparator::Semicolon:
      return "SEMICOLON";
    case TableSeparator::Tab:
      return "TAB";
    case TableSeparator::Blanks:
      break;
  }
  return "BLANK";
}

std::optional<std::vector<std::string>> splitFields(std::string_view line, TableSeparator sep) {
  std::vector<std::string> out;
  // The tab chosen for Blanks is not used, as that mode tests isBlank instead.
  const char delim = sep == TableSeparator::Comma       ? ','
                     : sep == TableSeparator::Semicolon ? ';'
                                                        : '\t';
  std::size_t i = 0;
  const std::size_t n = line.size();
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (true) {
    // A run of blanks counts as one separator, so this mode yields no field for an empty line or
    // for trailing blanks. With the other separators each one ends a field: 1;;2 has an empty
    // field in the middle, and an empty line gives one empty field.
    if (sep == TableSeparator::Blanks) {
      while (i < n && isBlank(line[i])) ++i;
      if (i >= n) break;
    } else {
      while (i < n && line[i] == ' ') ++i;
    }
    std::string field;
    // A quote opens a quoted field only as its first character; further on it is ordinary text.
    if (i < n && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field += line[i++];
      }
      if (!closed) return std::nullopt;
      // Blanks may follow the closing quote; anything else belongs to the field.
      while (i < n && line[i] == ' ') ++i;
      while (i < n && !(sep == TableSeparator::Blanks ? isBlank(line[i]) : line[i] == delim))
        field += line[i++];
    } else {
      const std::size_t start = i;
      while (i < n && !(sep == TableSeparator::Blanks ? isBlank(line[i]) : line[i] == delim)) ++i;
      field = std::string(trim(line.substr(start, i - start)));
    }
    out.push_back(field);
    if (sep == TableSeparator::Blanks) {
      if (i >= n) break;
    } else {
      if (i >= n) break;
      ++i;  // the separator
      if (i >= n) {
        out.emplace_back();  // a separator at the end leaves an empty last field
        break;
      }
    }
  }
  if (sep == TableSeparator::Blanks) {
    // A date and the clock time after it are one time of day.
    std::vector<std::string> joined;
    for (std::size_t k = 0; k < out.size(); ++k) {
      long days = 0;
      double secs = 0;
      // The parsed values are thrown away; only whether both texts are valid matters here. The
      // extra step of k skips the clock time already joined.
      if (k + 1 < out.size() && parseDate(out[k], days) && parseClock(out[k + 1], secs)) {
        joined.push_back(out[k] + " " + out[k + 1]);
        ++k;
      } else {
        joined.push_back(out[k]);
      }
    }
    out = std::move(joined);
  }
  return out;
}

NumberRead parseTableNumber(std::string_view field, TableSeparator sep, double& value) {
  std::string s(trim(field));
  if (s.empty()) return NumberRead::NotANumber;
  const auto comma = s.find(',');
  if (comma != std::string::npos) {
    // Such a field must have been quoted, or the comma would have split it. It gets its own result
    // so that the caller can tell it from plain text.
    if (sep == TableSeparator::Comma) return NumberRead::DecimalComma;
    if (s.find(',', comma + 1) != std::string::npos || s.find('.') != std::string::npos)
      return NumberRead::NotANumber;  // thousands separators are not guessed at
    s[comma] = '.';
  }
  std::string_view v = s;
  // std::from_chars does not accept a leading plus sign.
  if (v[0] == '+') v.remove_prefix(1);
  if (v.empty()) return NumberRead::NotANumber;
  auto r = std::from_chars(v.data(), v.data() + v.size(), value);
  // The number must fill the whole field: 12m is refused, as is 1e999, which is out of range.
  // value is meaningful only with Ok, since 12m has already set it to 12.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return NumberRead::NotANumber;
  return NumberRead::Ok;
}

bool parseClockTime(std::string_view field, double& seconds, bool& hasDate) {
  std::string_view s = trim(field);
  hasDate = false;
  // Ten characters of date, one separator and at least one of clock time. A date alone falls
  // through to parseClock, which refuses it for want of a colon.
  if (s.size() > 11 && (s[10] == ' ' || s[10] == 'T')) {
    long days = 0;
    double secs = 0;
    std::string_view clock = trim(s.substr(11));
    // The Z is dropped without any shift of the time. Other zone marks such as +02:00 make
    // parseClock fail.
    if (!clock.empty() && clock.back() == 'Z') clock.remove_suffix(1);
    if (!parseDate(s.substr(0, 10), days) || !parseClock(clock, secs)) return false;
    // 1970-01-02 00:01 gives 86400 + 60 = 86460.
    seconds = static_cast<double>(days) * 86400.0 + secs;
    hasDate = true;
    return true;
  }
  return parseClock(s, seconds);
}

}  // namespace veldo
