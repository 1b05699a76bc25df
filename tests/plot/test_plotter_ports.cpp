// Serial plotters on a port: a pseudo-terminal named by VELDO_COM1 stands in for the
// plotter, which answers (or does not answer) the question for its plotting area.

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "PlotterCommandFixture.h"
#include "device/Plotters.h"

namespace veldo {
namespace {

struct Pty {
  int master = -1, slave = -1;
  std::string slaveName;
  Pty() {
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) slaveName = name;
  }
  ~Pty() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
};

// The plotter: reads what it is sent until ESC ".Z" (the end of a plot) or the line
// closes; once "OP;" has come, answers with answer (when it is not empty).
std::string plotterSide(int master, const std::string& answer) {
  std::string got;
  bool answered = answer.empty();
  for (;;) {
    struct pollfd p {
      master, POLLIN, 0
    };
    if (poll(&p, 1, 8000) <= 0) break;
    char c;
    if (read(master, &c, 1) != 1) break;
    got.push_back(c);
    if (!answered && got.find("OP;") != std::string::npos) {
      const ssize_t n = write(master, answer.data(), answer.size());
      (void)n;
      answered = true;
    }
    if (got.size() >= 3 && got.compare(got.size() - 3, 3, "\x1b.Z") == 0) break;
  }
  return got;
}

class PlotterPortTest : public test::PlotterCommandTest {
 protected:
  PlotterPortTest() : PlotterCommandTest({{"VELDO_COM1", pty().slaveName}}) {}
  static Pty& pty() {
    static Pty p;
    return p;
  }
  // Chooses the plotter of menu key k with the port COM1.
  void choose(const std::string& k) {
    mem->type("PLOTTER IS\n" + k + " ");  // the menu, then the box about the port settings
    mem->type("COM1            \n");
  }
};

TEST_F(PlotterPortTest, DraftmasterIsAskedForItsAreaAndShiftsThePointsByP1) {
  ASSERT_FALSE(pty().slaveName.empty());
  std::string sent;
  std::thread plotter([&] { sent = plotterSide(pty().master, "-10,-20,10200,7637\r"); });
  choose("7");
  mem->type("PLOT\n ");  // the hold prompt after the plotting area
  run("");
  plotter.join();
  EXPECT_EQ(static_cast<Plotters&>(*rs->pen.plotter).plotterPort, 1);
  EXPECT_EQ(sent.rfind("\x1b.Y;SP1;", 0), 0u);
  EXPECT_NE(sent.find("OP;"), std::string::npos);
  // (10200 + 10) / 1021 = 10.000 and (7637 + 20) / 1021 = 7.4995 inches.
  EXPECT_TRUE(shown(" PLOTTING AREA (X,Y):    10.000     7.500"));
  EXPECT_TRUE(shown(" ORIGIN:     -10     -20"));
  EXPECT_NE(sent.find("PA,PU,"), std::string::npos);
  EXPECT_EQ(sent.compare(sent.size() - 7, 7, "SP0;\x1b.Z"), 0);
  EXPECT_FALSE(shown("ENTER NAME OF PLOT FILE"));  // no dump file
}

TEST_F(PlotterPortTest, APlotterThatDoesNotAnswerIsReportedAndThePlotGoesOn) {
  std::string sent;
  std::thread plotter([&] { sent = plotterSide(pty().master, ""); });
  choose("7");
  run("PLOT\n ");  // the key closes the message
  plotter.join();
  EXPECT_TRUE(shown("THE PLOTTER DOES NOT ANSWER"));
  EXPECT_EQ(sent.compare(sent.size() - 7, 7, "SP0;\x1b.Z"), 0);
}

TEST_F(PlotterPortTest, SmallHpPlotterOnThePort) {
  std::string sent;
  std::thread plotter([&] { sent = plotterSide(pty().master, ""); });
  choose("2");
  run("PLOT\n");
  plotter.join();
  EXPECT_EQ(sent.rfind("\x1b.YSP1;PA,PU,", 0), 0u);
  EXPECT_EQ(sent.find('\n'), std::string::npos);  // no line ends to a port
  EXPECT_EQ(sent.compare(sent.size() - 7, 7, "SP0;\x1b.Z"), 0);
}

TEST_F(PlotterPortTest, ComPortWithoutItsSettingIsADumpFile) {
  mem->type("PLOTTER IS\n1 ");
  run("COM2            \n");  // only COM1 has a device
  const auto& p = static_cast<Plotters&>(*rs->pen.plotter);
  EXPECT_EQ(p.plotterPort, 99);
  EXPECT_EQ(p.portName.trimmed(), "P:COM2.DMP");
}

}  // namespace
}  // namespace veldo
