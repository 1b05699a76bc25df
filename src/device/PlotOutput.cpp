/*
 * Turns a program file name into an open output, trying the null sink first, then a serial port,
 * then the printer or a disk file.
 */
#include "device/PlotOutput.h"

#include <cctype>

#include "console/FileService.h"

namespace veldo {

std::unique_ptr<PlotOutput> openPlotOutput(FileSystem& fs, std::string_view name, bool append) {
  std::string n(name);
  n.erase(n.find_last_not_of(' ') + 1);
  for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (n.empty()) return nullptr;
  if (n == "NUL" || n == "NUL:") return std::make_unique<NullPlotOutput>();
  if (auto device = serialPortPath(fs, n)) {
    auto out = std::make_unique<SerialPlotOutput>();
    if (!out->open(*device)) return nullptr;
    return out;
  }
  auto out = openPrintOutput(fs, n);  // the printer, or a file that can be written
  if (!out || !append) return out;
  // Appending means writing the old contents first, so later output lands behind them.
  const ResolvedPath resolved = fs.resolve(n);
  if (auto old = readFile(resolved.path); old && !old->empty() && !out->write(*old)) return nullptr;
  return out;
}

}  // namespace veldo
