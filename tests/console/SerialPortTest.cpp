// The serial port names and the P1/P2 question to a plotter, with a pseudo-terminal
// standing in for the plotter.

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "console/SerialPort.h"

namespace veldo {
namespace {

TEST(SerialPort, PortNames) {
  FileSystem fs(FileSystem::mapEnvironment({{"VELDO_COM2", "/dev/ttyUSB0"}}));
  EXPECT_EQ(serialPortPath(fs, "COM1"), std::filesystem::path("/dev/ttyS0"));
  EXPECT_EQ(serialPortPath(fs, "com2:  "), std::filesystem::path("/dev/ttyUSB0"));
  EXPECT_FALSE(serialPortPath(fs, "COM5"));
  EXPECT_FALSE(serialPortPath(fs, "PLOT.DMP"));
}

// The plotter: reads the question, answers with a blank line and then its points.
std::string plotter(int master, const std::string& answer) {
  std::string asked;
  char c;
  while (asked.size() < 3) {
    struct pollfd p {
      master, POLLIN, 0
    };
    if (poll(&p, 1, 3000) <= 0 || read(master, &c, 1) != 1) break;
    asked.push_back(c);
  }
  const ssize_t n = write(master, answer.data(), answer.size());
  (void)n;
  return asked;
}

TEST(SerialPort, PlotterIsAskedForP1AndP2) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct termios t {};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);
  SerialPort port;
  port.adopt(slave);
  std::string asked;
  std::thread side([&] { asked = plotter(master, "  \r-10,-20,9000,7000\r"); });
  std::string reply;
  EXPECT_TRUE(plotterP1P2(port, reply, 80));
  side.join();
  EXPECT_EQ(asked, "OP;");
  EXPECT_EQ(reply, "-10,-20,9000,7000");
  close(master);
}

TEST(SerialPort, ASilentPlotterGivesNoReply) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  close(master);  // nobody there: reading fails at once
  SerialPort port;
  port.adopt(slave);
  std::string reply = "old";
  EXPECT_FALSE(plotterP1P2(port, reply, 80));
  EXPECT_EQ(reply, "");
}

}  // namespace
}  // namespace veldo
