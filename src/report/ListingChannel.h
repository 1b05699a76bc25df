#pragma once
// The paged output channel of every report.

#include <cstdint>

#include "console/FixedText.h"

namespace veldo {

struct ListingChannel {
  std::int16_t listUnit = 5;  // 5 = console screen, 4 = print output
  std::int16_t listLines = 0;
  std::int16_t listPageLength = 22;
  std::int16_t listPage = 1;
  FixedText<8> listHeading;
};

}  // namespace veldo
