#pragma once
// The serial ports of the plotters. COM1 .. COM4 name the devices given by the settings
// VELDO_COM1 .. VELDO_COM4, else /dev/ttyS0 .. /dev/ttyS3.
//
//   auto path = serialPortPath(fs, "COM1");
//   SerialPort port;
//   if (path && port.open(*path)) { std::string reply; plotterP1P2(port, reply, 80); }

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/FileSystem.h"

namespace veldo {

// The device of a port name ("COM1", any case, a trailing ":" allowed); nothing for a name
// that is not a serial port.
std::optional<std::filesystem::path> serialPortPath(const FileSystem& fs, std::string_view name);

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device for reading and writing: raw, 9600 baud, 8 data bits, no parity, one
  // stop bit when it is a terminal line (a pseudo-terminal in tests keeps its speed).
  bool open(const std::filesystem::path& device);
  // Takes over an open descriptor (closed by the port).
  void adopt(int fd) {
    close();
    fd_ = fd;
  }
  void close();
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  bool write(std::string_view bytes);
  // One byte, or -1 on a line error or when none arrives within timeoutMs.
  int readByte(int timeoutMs);

 private:
  int fd_ = -1;
};

// Asks a plotter on the port for its P1 and P2 points: discards a waiting character,
// sends "O", "P" and ";" (pausing after the first two) and reads the reply into reply until
// a carriage return, a line error or n characters, skipping blank replies (at most 1000).
// Returns false when no reply came.
bool plotterP1P2(SerialPort& port, std::string& reply, int n);

}  // namespace veldo
