#pragma once
// Fixed-length, blank-padded text fields without terminator: the form in which every
// name, label and line of the program is held and stored on disk.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace veldo {

template <std::size_t N>
struct FixedText {
  std::array<char, N> c{};

  constexpr FixedText() { c.fill(' '); }
  constexpr FixedText(std::string_view s) { assign(s); }  // NOLINT: texts convert freely

  constexpr FixedText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }

  static constexpr std::size_t size() { return N; }

  // Copies s, cut to N characters, and pads with blanks.
  constexpr void assign(std::string_view s) {
    c.fill(' ');
    std::copy_n(s.begin(), std::min(s.size(), N), c.begin());
  }
  constexpr void fill(char ch) { c.fill(ch); }

  constexpr char& operator[](std::size_t i) { return c[i]; }  // 0-based
  constexpr char operator[](std::size_t i) const { return c[i]; }
  char* data() { return c.data(); }
  const char* data() const { return c.data(); }

  std::string_view view() const { return {c.data(), N}; }
  std::string str() const { return std::string(c.data(), N); }
  // The text without trailing blanks.
  std::string trimmed() const {
    std::size_t n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return std::string(c.data(), n);
  }
  bool blank() const {
    return std::all_of(c.begin(), c.end(), [](char ch) { return ch == ' '; });
  }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.c == b.c; }
  friend bool operator==(const FixedText& a, std::string_view b) { return a == FixedText(b); }
};

}  // namespace veldo
