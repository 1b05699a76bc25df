#pragma once
// The paged output channel of every report.

#include <cstdint>
#include <memory>

#include "report/PrintOutput.h"
#include "text/FixedText.h"

namespace veldo {

struct ListingChannel {
  std::int16_t listUnit = 5;  // 5 = console screen, 4 = print output
  std::int16_t listLines = 0;
  std::int16_t listPageLength = 22;
  std::int16_t listPage = 1;
  FixedText<8> listHeading;
  // The open print output (the printer unit), kept open from one PRINTER command to the
  // next; nullptr while none is open.
  std::unique_ptr<PrintOutput> printOutput;
};

constexpr std::int16_t kListScreen = 5;
constexpr std::int16_t kListPrint = 4;

}  // namespace veldo
