#pragma once
// The defaults file: monitor type, screen adapter, plotter and their set-up values, one
// 25-byte record (little-endian 16-bit integers, then one byte for the colour flag).
//
// The PC searched drives C to G for "X:\QUENWOLD.DFL". Here there is one such place: the
// file QUENWOLD.DFL in the user's configuration directory (FileSystem::configDir), which
// stands for all five drives; defaultsDrive becomes 'C' when it is found there.

#include <array>
#include <cstdint>
#include <string>

#include "console/Console.h"

namespace veldo {

struct Defaults {
  std::int16_t screenType = 0, plotterType = 0;
  std::array<std::int16_t, 5> screenParams{}, rasterParams{};
  bool colorMonitor = false;
  bool defaultsLoaded = false;
  char defaultsDrive = ' ';
};

constexpr int kDefaultsRecordBytes = 25;
constexpr const char* kDefaultsFileName = "QUENWOLD.DFL";

// Full path of the defaults file (shown in the start-up notice).
std::string defaultsFilePath(Console& console);

enum class DefaultsIO { Read, Write };
// Read: loads the record when the file is there and whole (defaultsLoaded, defaultsDrive
// set); otherwise defaultsLoaded stays false. Write: writes the record (safely, replacing
// the file at once). Returns whether it succeeded.
bool GTIXDF(Console& console, Defaults& defaults, DefaultsIO io);

// The record as stored, and back (false when the bytes are not a whole record).
std::array<unsigned char, kDefaultsRecordBytes> encodeDefaults(const Defaults& d);
bool decodeDefaults(const unsigned char* bytes, std::size_t n, Defaults& d);

}  // namespace veldo
