#pragma once
// Questions answered on the command line: yes or no, and a line of two integers.

#include <cstdint>
#include <string_view>

#include "console/Console.h"

namespace veldo {

// Yes/no decision on a 2-character answer; asks " ANSWER YES OR NO:" until it gets one.
bool LANSW(Console& console, std::string_view answer);

// Reads a line of up to two integers (10 columns each); each value read that is not 0
// replaces the argument. "INPUT ERROR -- TRY AGAIN." on a bad number.
void I2IN(Console& console, std::int16_t& i1, std::int16_t& i2);

}  // namespace veldo
