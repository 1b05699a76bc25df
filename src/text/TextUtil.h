#pragma once
// Helpers on fixed-length character fields. Positions count from 1 as the callers count
// them; n (or j) is cut to the size of the field, so a call never reaches past it.

#include <span>
#include <string_view>

namespace veldo {

// Every `from` in s(1..n) becomes `to`.
void replaceChar(std::span<char> s, int n, char from, char to);
// Letters A..Z in s(i..j) become lower case.
void toLower(std::span<char> s, int i, int j);
// Letters a..z in s(1..n) become upper case.
void toUpper(std::span<char> s, int n);
// Position of the first / last non-blank character of s(1..n), 0 if none.
int firstNonBlank(std::span<const char> s, int n);
int lastNonBlank(std::span<const char> s, int n);
// Copies n characters; fills n characters with c.
void copyChars(std::span<char> d, std::span<const char> s, int n);
void fillChars(std::span<char> d, int n, char c);
// Shifts s(1..n) by k places: right for positive k (the last k are lost, the first k become
// blanks), left for negative k; all blanks when |k| >= n.
void shiftChars(std::span<char> s, int n, int k);
// Every character outside 32..126 in s(1..n) becomes a blank; returns how many.
int cleanText(std::span<char> s, int n);
// Copies n 4-byte values, copies n bytes, clears n 4-byte values (the areas may overlap).
void copyWords(void* d, const void* s, int n);
void copyBytes(void* d, const void* s, int n);
void zeroWords(void* d, int n);
// A name as a field holds it: up to its first zero byte, without surrounding blanks.
std::string_view trimField(std::string_view s);
// Whether two texts are equal when letters are compared in upper case.
bool equalIgnoringCase(std::string_view a, std::string_view b);
// True when all exponent bits of the single-precision x are set (an infinity or a NaN).
bool isInfOrNan(float x);

}  // namespace veldo
