/*
 * Translates between characters, key names and key codes, which hold the scan code in the high
 * byte and the character code in the low byte. Characters go through a scan code table, while both
 * name functions share one list of named keys and work out Ctrl and Alt letters from the letter
 * itself. Nothing here keeps state between calls.
 */
#include "console/KeyNames.h"

#include <array>
#include <cctype>
#include <utility>

namespace veldo {

namespace {

// Scan codes of the printable characters 32..126 on the PC keyboard.
constexpr std::array<unsigned char, 95> kPrintableScan = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  //  !"#$%&'()*+,-./
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10,                          // 0-9
    39, 39, 51, 13, 52, 53, 3,                                       // :;<=>?@
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,              // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,              // N-Z
    26, 43, 27, 7,  12, 41,                                          // [\]^_`
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,              // a-m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,              // n-z
    26, 43, 27, 41};                                                 // {|}~

struct NamedKey {
  std::string_view name;
  key::Code code;
};
// Names are in capitals because keyByName compares them with an upper-cased name. The array size
// must equal the number of entries: a spare one would have an empty name and code 0, which an
// empty name would then match.
constexpr std::array<NamedKey, 25> kNamed = {{
    {"ESC", key::Esc},       {"ENTER", key::Enter},
    {"TAB", key::Tab},       {"BACKSPACE", key::Backspace},
    {"F1", key::F1},         {"F2", key::F2},
    {"F3", key::F3},         {"F4", key::F4},
    {"F5", key::F5},         {"F6", key::F6},
    {"F7", key::F7},         {"F8", key::F8},
    {"F9", key::F9},         {"F10", key::F10},
    {"UP", key::Up},         {"DOWN", key::Down},
    {"LEFT", key::Left},     {"RIGHT", key::Right},
    {"HOME", key::Home},     {"END", key::End},
    {"PGUP", key::PgUp},     {"PGDN", key::PgDn},
    {"INS", key::Ins},       {"DEL", key::Del},
    {"CENTRE", key::Centre},
}};

std::string upperCase(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

}  // namespace

key::Code keyForChar(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c == '\n' || c == '\r') return key::Enter;
  if (c == '\t') return key::Tab;
  if (c == 8 || c == 127) return key::Backspace;
  if (c == 27) return key::Esc;
  // The tests above have already taken 8, 9, 10 and 13, so these never come out as Ctrl-H, Ctrl-I,
  // Ctrl-J or Ctrl-M. 11 gives 'A' + 10, thus Ctrl-K.
  if (c >= 1 && c <= 26) return key::ctrl(static_cast<char>('A' + c - 1));
  // For 'a' (97) entry 65 holds scan code 30, so the code is 30 x 256 + 97 = 7777.
  if (c >= 32 && c <= 126) return key::make(kPrintableScan[c - 32], c);
  return key::make(0, c);
}

std::optional<key::Code> keyByName(std::string_view name) {
  const std::string u = upperCase(name);
  for (const auto& k : kNamed)
    if (u == k.name) return k.code;
  // Second spellings, accepted on input only: keyName takes its names from kNamed.
  if (u == "PAGEUP") return key::PgUp;
  if (u == "PAGEDOWN") return key::PgDn;
  if (u == "INSERT") return key::Ins;
  if (u == "DELETE") return key::Del;
  if (u == "RETURN") return key::Enter;
  if (u == "ESCAPE") return key::Esc;
  if (u.size() == 6 && u[4] == '-' && u[5] >= 'A' && u[5] <= 'Z') {
    if (u.compare(0, 4, "CTRL") == 0) return key::ctrl(u[5]);
  }
  if (u.size() == 5 && u[3] == '-' && u[4] >= 'A' && u[4] <= 'Z') {
    if (u.compare(0, 3, "ALT") == 0) return key::alt(u[4]);
  }
  return std::nullopt;
}

std::string keyName(key::Code k) {
  for (const auto& n : kNamed)
    if (n.code == k) {
      std::string s(n.name);
      for (std::size_t i = 1; i < s.size(); ++i)
        s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
      if (s == "Pgup") s = "PgUp";
      if (s == "Pgdn") s = "PgDn";
      return s;
    }
  const int ch = key::charOf(k), scan = key::scanOf(k);
  // The whole code is compared because the character alone is ambiguous: Enter and Ctrl-M both
  // carry 13 and differ in their scan codes.
  if (ch >= 1 && ch <= 26 && key::ctrl(static_cast<char>('A' + ch - 1)) == k)
    return std::string("Ctrl-") + static_cast<char>('A' + ch - 1);
  if (ch == 0)
    for (char c = 'A'; c <= 'Z'; ++c)
      if (key::letterScan(c) == scan) return std::string("Alt-") + c;
  if (ch >= 32 && ch <= 126) return std::string(1, static_cast<char>(ch));
  return "key " + std::to_string(k);
}

}  // namespace veldo
