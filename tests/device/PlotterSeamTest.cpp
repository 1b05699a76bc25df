// How PLOTXY drives the plotter side: the selection, the port, the pen commands.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "device/Plotter.h"

namespace veldo {
namespace {

class FakePlotter : public PlotterSide {
 public:
  int type = 2;               // what the selection answers
  std::string port = "COM1";  // name returned for serial plotters
  int selections = 0, forgets = 0;
  std::vector<std::string> opened;
  struct Command {
    int type;
    float x, y;
    int pen;
  };
  std::vector<Command> commands;

  int IPLSET(DeviceContext&, bool, FixedText<16>& name) override {
    ++selections;
    name.assign(port);
    return type;
  }
  void forgetSelection(DeviceContext&) override { ++forgets; }
  void openPort(DeviceContext&, const FixedText<16>& name) override {
    opened.push_back(name.trimmed());
  }
  void penCommand(DeviceContext&, int t, float x, float y, int pen) override {
    commands.push_back({t, x, y, pen});
  }
  void text(DeviceContext&, int, float, float, float, std::string_view, float, int) override {}
  void strokeEntry(DeviceContext&, int, int, int) override {}
};

TEST(PlotterSeam, PlotterOnlyPlotGoesToTheDeviceRoutine) {
  test::DeviceBench b;
  auto plotter = std::make_shared<FakePlotter>();
  b.pen.plotter = plotter;
  PLOTXY(b.dc, 0, 1, pen::Begin);  // plotter only
  EXPECT_EQ(b.pen.outputMode, 1);
  EXPECT_EQ(b.console.surface(), nullptr);  // the screen takes no part
  PLOTXY(b.dc, 2.5f, 1.0f, -3);
  PLOTXY(b.dc, 1.0f, 0.0f, pen::Draw);
  PLOTXY(b.dc, 0, 0, pen::End);
  EXPECT_EQ(plotter->opened, (std::vector<std::string>{"COM1"}));
  ASSERT_EQ(plotter->commands.size(), 4u);
  EXPECT_EQ(plotter->commands[0].pen, pen::Begin);
  // The origin command reaches the device as a move to the new origin itself.
  EXPECT_EQ(plotter->commands[1].pen, pen::Move);
  EXPECT_FLOAT_EQ(plotter->commands[1].x, 0.0f);
  EXPECT_FLOAT_EQ(b.pen.originX, 2.5f);
  EXPECT_EQ(plotter->commands[2].pen, pen::Draw);
  EXPECT_FLOAT_EQ(plotter->commands[2].x, 1.0f);
  EXPECT_EQ(plotter->commands[3].pen, pen::End);
  EXPECT_EQ(plotter->commands[3].type, 2);
}

TEST(PlotterSeam, NullDeviceDrawsNothingAndIsForgottenAfterThePlot) {
  test::DeviceBench b;
  auto plotter = std::make_shared<FakePlotter>();
  plotter->type = 99;
  plotter->port = "";
  b.pen.plotter = plotter;
  PLOTXY(b.dc, 1, 1, pen::Begin);  // screen and plotter
  EXPECT_EQ(b.pen.outputMode, 0);
  EXPECT_NE(b.console.surface(), nullptr);
  PLOTXY(b.dc, 1, 1, pen::Draw);
  PLOTXY(b.dc, 0, 0, pen::End);
  EXPECT_TRUE(plotter->commands.empty());
  EXPECT_TRUE(plotter->opened.empty());  // a blank name opens nothing
  EXPECT_EQ(plotter->forgets, 1);
  EXPECT_EQ(b.pen.activePlotter, 0);
}

}  // namespace
}  // namespace veldo
