/*
 * Small edits and searches on character fields that have a length but no terminator, plus raw
 * memory copies. The field routines first pass their count through cut, so a negative count does
 * nothing and a large one stops at the field's end. The raw memory routines know no size, so there
 * the caller must supply areas that are large enough.
 */
#include "text/TextUtil.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace veldo {

namespace {
int cut(int n, std::size_t size) { return std::clamp(n, 0, static_cast<int>(size)); }
}  // namespace

void replaceChar(std::span<char> s, int n, char from, char to) {
  n = cut(n, s.size());
  for (int i = 0; i < n; ++i)
    if (s[i] == from) s[i] = to;
}

void toLower(std::span<char> s, int i, int j) {
  j = cut(j, s.size());
  // A start below 1 is raised to 1, and a start beyond j changes nothing.
  for (int p = std::max(i, 1); p <= j; ++p)
    if (s[p - 1] >= 'A' && s[p - 1] <= 'Z') s[p - 1] = static_cast<char>(s[p - 1] - 'A' + 'a');
}

void toUpper(std::span<char> s, int n) {
  n = cut(n, s.size());
  for (int i = 0; i < n; ++i)
    if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
}

int firstNonBlank(std::span<const char> s, int n) {
  n = cut(n, s.size());
  for (int i = 0; i < n; ++i)
    if (s[i] != ' ') return i + 1;
  return 0;
}

int lastNonBlank(std::span<const char> s, int n) {
  n = cut(n, s.size());
  for (int i = n; i >= 1; --i)
    if (s[i - 1] != ' ') return i;
  return 0;
}

void copyChars(std::span<char> d, std::span<const char> s, int n) {
  // The count is also limited by the source; the rest of d keeps its old characters.
  n = std::min(cut(n, d.size()), static_cast<int>(s.size()));
  if (n > 0) std::memmove(d.data(), s.data(), static_cast<std::size_t>(n));
}

void fillChars(std::span<char> d, int n, char c) {
  n = cut(n, d.size());
  std::fill_n(d.begin(), n, c);
}

void shiftChars(std::span<char> s, int n, int k) {
  n = cut(n, s.size());
  if (k == 0 || n == 0) return;
  const auto first = s.begin(), last = s.begin() + n;
  // Shifts of n or more are handled first, so the iterator arithmetic below stays inside the
  // field.
  if (k >= n || -k >= n) {
    std::fill(first, last, ' ');
  } else if (k > 0) {
    // Source and target overlap, so a right shift copies from the end: "ABCDE" shifted by 2
    // becomes "  ABC". The left shift below copies from the front for the same reason.
    std::copy_backward(first, last - k, last);
    std::fill(first, first + k, ' ');
  } else {
    std::copy(first - k, last, first);
    std::fill(last + k, last, ' ');
  }
}

int cleanText(std::span<char> s, int n) {
  n = cut(n, s.size());
  int replaced = 0;
  for (int i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 32 || c > 126) {
      s[i] = ' ';
      ++replaced;
    }
  }
  return replaced;
}

void copyWords(void* d, const void* s, int n) {
  if (n > 0) std::memmove(d, s, static_cast<std::size_t>(n) * 4);
}

void copyBytes(void* d, const void* s, int n) {
  if (n > 0) std::memmove(d, s, static_cast<std::size_t>(n));
}

void zeroWords(void* d, int n) {
  if (n > 0) std::memset(d, 0, static_cast<std::size_t>(n) * 4);
}

std::string_view trimField(std::string_view s) {
  // The cut at the zero byte comes first, so blanks in front of it are trimmed too. The result is
  // a view into s and lives only as long as that text.
  const auto z = s.find('\0');
  if (z != std::string_view::npos) s = s.substr(0, z);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return up(x) == up(y); });
}

bool isInfOrNan(float x) { return (std::bit_cast<std::uint32_t>(x) & 0x7F800000u) == 0x7F800000u; }

}  // namespace veldo
