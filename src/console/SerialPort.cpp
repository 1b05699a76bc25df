/*
 * Finds the device behind a serial port name, owns its descriptor and runs the plotter query over
 * it. plotterP1P2 needs a port already opened or adopted; it writes the command and then gathers
 * the reply through readByte, whose -1 stands for silence, end of file and errors alike.
 */
#include "console/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <thread>

namespace veldo {

namespace {
// How long the plotter may take for one character of its reply.
constexpr int kReplyTimeoutMs = 2000;
}  // namespace

std::optional<std::filesystem::path> serialPortPath(const FileSystem& fs, std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  if (name.size() != 4 || std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
      std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
      std::toupper(static_cast<unsigned char>(name[2])) != 'M' || name[3] < '1' || name[3] > '4')
    return std::nullopt;
  if (auto dev = fs.environment()(std::string("VELDO_COM") + name[3]); dev && !dev->empty())
    return std::filesystem::path(*dev);
  // Names count from 1 and devices from 0: "com2: " loses its space and colon and, with no setting
  // or an empty one, gives /dev/ttyS1.
  return std::filesystem::path(std::string("/dev/ttyS") + static_cast<char>(name[3] - 1));
}

SerialPort::~SerialPort() { close(); }

bool SerialPort::open(const std::filesystem::path& device) {
  close();
  fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct termios t {};
  // A device that is not a terminal fails here and is used as it is, without line settings.
  if (tcgetattr(fd_, &t) == 0) {
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(fd_, TCSANOW, &t);
  }
  return true;
}

void SerialPort::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SerialPort::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int SerialPort::readByte(int timeoutMs) {
  if (fd_ < 0) return -1;
  struct pollfd p {
    fd_, POLLIN, 0
  };
  int r;
  while ((r = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  if (r <= 0 || !(p.revents & POLLIN)) return -1;
  unsigned char c = 0;
  const ssize_t n = ::read(fd_, &c, 1);
  // The unsigned char keeps a byte of 0xFF at 255, apart from -1.
  return n == 1 ? c : -1;
}

bool plotterP1P2(SerialPort& port, std::string& reply, int n) {
  reply.clear();
  if (!port.isOpen() || n <= 0) return false;
  port.readByte(0);  // a character left over from before
  for (const char* part : {"O", "P"}) {
    if (!port.write(part)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!port.write(";")) return false;
  for (int blanks = 0; blanks < 1000; ++blanks) {
    std::string line;
    bool ended = false;
    while (static_cast<int>(line.size()) < n) {
      const int c = port.readByte(kReplyTimeoutMs);
      if (c < 0) {
        ended = true;  // line error or silence
        break;
      }
      if (c == '\r') break;
      line.push_back(static_cast<char>(c));
    }
    // A line feed after a carriage return is left for the next line, so alone it counts as blank
    // here. From CR LF "12" CR the first line is empty and the second is returned as LF "12",
    // untrimmed. Characters read before a timeout still make a reply, so this test comes before
    // the one for ended.
    if (line.find_first_not_of(" \n") != std::string::npos) {
      reply = line;
      return true;
    }
    if (ended) return false;
  }
  return false;
}

}  // namespace veldo
