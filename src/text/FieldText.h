#pragma once
// The texts of the form fields without the forms: the compact number format in which
// values are written into fields and reports, the values that stand for "unknown", and
// trailing-character trimming.

#include <cstdint>
#include <span>
#include <string>

namespace veldo {

// Unknown values: the words NONE or UNKNOWN store these; values from the "shown" limit on
// are written as "NONE" and are exempt from range checks.
constexpr float kUnknownReal = 1.0e20f;
constexpr float kNoneShownReal = 1.0e10f;
constexpr std::int16_t kUnknownInt = 30000;
constexpr int kNoneShownInt = 10000;

enum class FieldAlign { Right, Centre };

// The compact number forms, exactly width characters (right-justified or centred).
std::string FPNTXT(float value, int width, FieldAlign align = FieldAlign::Right);
std::string INTTXT(int ivalue, int width);

// Blanks the trailing occurrences of ch in str; returns the length that remains.
int NTRAIL(std::span<char> str, char ch);

}  // namespace veldo
