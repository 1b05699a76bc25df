// Test code indices, the model-type check and menu, the well-screen check, and the
// built-in data set.

#include <gtest/gtest.h>

#include <cmath>

#include "console/MemoryBackend.h"
#include "data/DataSetOps.h"
#include "dialogs/ModelMenu.h"

namespace veldo {
namespace {

// With false, TYPE2I turns the four letters into 1-based indices, and with true it turns indices
// back into letters. A letter unknown at its position gives index 1, as XYZW shows. Going back,
// index 3 at the second and fourth positions gives C and N, the same letters as index 1.
TEST(Type2i, LettersAndIndices) {
  FixedText<4> code("XYZW");
  std::array<std::int16_t, 4> idx{};
  TYPE2I(code, idx, false);
  EXPECT_EQ(idx, (std::array<std::int16_t, 4>{1, 1, 1, 1}));
  TYPE2I(code, idx, true);
  EXPECT_EQ(code, "DCFN");
  idx = {4, 3, 4, 3};
  TYPE2I(code, idx, true);
  EXPECT_EQ(code, "SCPN");
  code.assign("VUOR");
  TYPE2I(code, idx, false);
  EXPECT_EQ(idx, (std::array<std::int16_t, 4>{3, 2, 2, 2}));
}

class WithConsole : public ::testing::Test {
 protected:
  WithConsole() {
    // The address is taken before the move, because afterwards the console owns the backend and
    // mem is empty. keys only observes it and is valid as long as console lives.
    auto mem = std::make_unique<MemoryBackend>();
    keys = mem.get();
    console = std::make_unique<Console>(std::move(mem));
  }
  // The messages shown, in order, as the first line of each window.
  std::vector<std::string> messages;
  // At each wait for a key the handler scans the whole grid, notes the messages it finds and
  // presses Enter so that the wait ends. A message still on screen at the next wait would be noted
  // twice and break the exact comparison of the lists.
  void collect() {
    keys->onWait = [this](const TextGrid& g) {
      for (int r = 0; r < kRows; ++r) {
        std::string row;
        for (auto& c : g.cells[r]) row += static_cast<char>(c.ch);
        for (const char* m :
             {"TOP OF PUMPING", "BOTTOM OF PUMPING", "TOP OF OBSERV.", "BOTTOM OF OBSERV."})
          if (row.find(m) != std::string::npos) messages.push_back(m);
      }
      keys->press(key::Enter);
    };
  }
  MemoryBackend* keys;
  std::unique_ptr<Console> console;
};

TEST_F(WithConsole, ModelTypeCheck) {
  FixedText<80> text;
  RunFlags flags;
  FixedText<4> code("HT64");
  TIPEIO(text, code, flags);
  EXPECT_TRUE(flags.modelValid);
  EXPECT_EQ(text.trimmed(), "               Hantush, 1964: Par. Pen. Confined Leaky Aquifer");
  code.assign("XX99");
  // flags and text still hold the result for HT64, so this call has to clear modelValid and
  // overwrite the whole longer description.
  TIPEIO(text, code, flags);
  EXPECT_FALSE(flags.modelValid);
  EXPECT_EQ(text.trimmed(), "INVALID MODEL TYPE");
}

TEST_F(WithConsole, ModelMenu) {
  // The keys are queued first, because TIPEIO returns only once the menu is left. From model 1,
  // Down moves to model 2 and Enter takes it, which gives HT60.
  FixedText<4> code("TH35");
  keys->press(key::Up);  // model 1: beep, nothing changes
  keys->type("5");       // beep
  keys->press(key::Down);
  keys->press(key::Enter);
  TIPEIO(*console, code);
  EXPECT_EQ(code, "HT60");
  EXPECT_EQ(keys->beeps(), 2);
  EXPECT_EQ(console->readText(4, 0, 52), "         2     Hantush, 1960: Confined Leaky Aquifer");
  EXPECT_EQ(console->readText(22, 20, 32), "Enter new Choice of Model Type: ");
  code.assign("NU75");
  keys->press(key::Down);  // model 4: beep
  // The digit alone takes model 3 and leaves the menu, since no Enter is queued behind it.
  keys->type("3");
  TIPEIO(*console, code);
  EXPECT_EQ(code, "HT64");
  EXPECT_EQ(keys->beeps(), 3);
}

struct ScreenCase {
  float h, pt, pb, ot, ob;
  std::vector<std::string> expected;
};

TEST_F(WithConsole, ChekparChecksInOrder) {
  // A top equal to the thickness fails while a bottom equal to it passes; 101 against 100 fails. A
  // top of 50 with a bottom of 40 reports both ends. With all values zero only the two tops are
  // reported.
  const std::vector<ScreenCase> cases{
      {100, 0, 100, 0, 100, {}},
      {100, 100, 100, 0, 100, {"TOP OF PUMPING"}},
      {100, 0, 101, 0, 100, {"BOTTOM OF PUMPING"}},
      {100, 50, 40, 0, 100, {"TOP OF PUMPING", "BOTTOM OF PUMPING"}},
      {0, 0, 0, 0, 0, {"TOP OF PUMPING", "TOP OF OBSERV."}},
      {100, 0, 10, 60, 50, {"TOP OF OBSERV.", "BOTTOM OF OBSERV."}},
  };
  collect();
  for (const ScreenCase& c : cases) {
    DataSet ds;
    ds.aquiferThickness = c.h;
    ds.pumpScreenTop = c.pt;
    ds.pumpScreenBottom = c.pb;
    ds.obsScreenTop = c.ot;
    ds.obsScreenBottom = c.ob;
    // The handler set by collect() appends to this list, so it must be emptied before each case.
    messages.clear();
    CHEKPAR(*console, ds);
    EXPECT_EQ(messages, c.expected) << c.h << " " << c.pt << " " << c.pb;
  }
}

TEST(DefaultDataSet, InitialContents) {
  DataSet ds = makeDefaultDataSet();
  EXPECT_EQ(ds.dataSetName, "DEFAULT");
  EXPECT_EQ(ds.model.modelCode, "HT60");
  EXPECT_EQ(ds.model.nParams, 3);
  EXPECT_EQ(ds.nPoints, 58);
  EXPECT_EQ(ds.nPointsTotal, 58);
  EXPECT_EQ(ds.client.trimmed(), "Pixley, California");
  EXPECT_EQ(ds.unitRadius, 4);
  EXPECT_EQ(ds.model.param[0], 3.9e-5f);
  EXPECT_EQ(ds.model.param[4], 10000.0f);
  EXPECT_EQ(ds.screenSpare[1], 4658230.0f);
  EXPECT_EQ(ds.obsTime[0], 6.37f);
  EXPECT_EQ(ds.obsTime[57], 1485.0f);
  // Evenly spaced in logarithm, drawdowns increasing, within the described range.
  const double step = std::log(1485.0 / 6.37) / 57;
  // 58 points have 57 gaps, so the step is ln(1485 / 6.37) / 57, about 0.0956, and each time is
  // roughly 1.10 times the one before. The tolerance allows about 0.1 percent in that ratio.
  for (int i = 1; i < 58; ++i) {
    EXPECT_NEAR(std::log(ds.obsTime[i] / ds.obsTime[i - 1]), step, 1e-3) << i;
    EXPECT_GT(ds.obsDrawdown[i], ds.obsDrawdown[i - 1]) << i;
  }
  EXPECT_GT(ds.obsDrawdown[0], 0.003f);
  EXPECT_LT(ds.obsDrawdown[57], 3.9f);
  EXPECT_EQ(ds.calcDrawdown[0], 0.0f);
  EXPECT_EQ(ds.nFlow, 0);
}

}  // namespace
}  // namespace veldo

namespace veldo {
namespace {

class OpsScreen : public ::testing::Test {
 protected:
  OpsScreen() {
    auto mem = std::make_unique<MemoryBackend>();
    keys = mem.get();
    console = std::make_unique<Console>(std::move(mem));
  }
  MemoryBackend* keys;
  std::unique_ptr<Console> console;
};

// Each failed check shows its whole message: two lines, an empty line, the request.
TEST_F(OpsScreen, ChekparMessageLines) {
  std::vector<std::vector<std::string>> windows;
  // Each wait stores one full screen, so the number of windows equals the number of messages that
  // had to be confirmed.
  keys->onWait = [&](const TextGrid&) {
    std::vector<std::string> rows;
    for (int r = 0; r < kRows; ++r) rows.push_back(console->readText(r, 0, kCols));
    windows.push_back(rows);
    keys->press(key::Enter);
  };
  DataSet ds;
  ds.aquiferThickness = 100;
  ds.pumpScreenTop = 0;
  ds.pumpScreenBottom = 100;
  ds.obsScreenTop = 10;
  ds.obsScreenBottom = 120;  // check 4 only
  CHEKPAR(*console, ds);
  ASSERT_EQ(windows.size(), 1u);
  const auto& rows = windows[0];
  int first = -1;
  for (int r = 0; r < kRows; ++r)
    if (rows[r].find("BOTTOM OF OBSERV. WELL SCREEN") != std::string::npos) first = r;
  ASSERT_GE(first, 0);
  ASSERT_LT(first + 3, kRows);
  EXPECT_NE(rows[first + 1].find("INCONSISTENT W/ AQUIF. THICKNESS"), std::string::npos);
  // Only capital letters are ruled out, so a window border on this row does not count as text.
  EXPECT_EQ(rows[first + 2].find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
  EXPECT_NE(rows[first + 3].find("PLEASE EDIT DATA PARAMETERS AND CORRECT."), std::string::npos);
}

// The menu: every model line at row 2k, the current one highlighted with the hint; Esc and
// End leave the code as it stands.
TEST_F(OpsScreen, ModelMenuScreenAndLeaving) {
  FixedText<4> code("HT64");
  std::vector<std::string> rows;
  bool lit = false;
  keys->onWait = [&](const TextGrid& g) {
    // Only the first wait is captured. The handler stays installed for the second menu call, where
    // rows is already filled and must not grow.
    if (!rows.empty()) return;
    for (int r = 0; r < kRows; ++r) rows.push_back(console->readText(r, 0, kCols));
    // Column 15 holds the first letter of each model name. HT64 is model 3 and so stands on row 6;
    // row 4, model 2, must not have the highlight color.
    lit = g.cells[6][15].attr == console->color(2) && g.cells[4][15].attr != console->color(2);
  };
  keys->press(key::Esc);
  TIPEIO(*console, code);
  EXPECT_EQ(code, "HT64");
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[2].substr(0, 44), "         1     Theis, 1935: Confined Aquifer");
  EXPECT_EQ(rows[4].substr(0, 52), "         2     Hantush, 1960: Confined Leaky Aquifer");
  EXPECT_EQ(rows[6].substr(0, 62),
            "         3     Hantush, 1964: Par. Pen. Confined Leaky Aquifer");
  EXPECT_EQ(rows[8].substr(0, 57), "         4     Neuman, 1975: Par. Pen. Unconfined Aquifer");
  EXPECT_EQ(rows[20].substr(17, 38), "Press <return> to keep present Type or");
  EXPECT_EQ(rows[22].substr(20, 32), "Enter new Choice of Model Type: ");
  EXPECT_TRUE(lit);
  keys->press(key::End);
  TIPEIO(*console, code);
  EXPECT_EQ(code, "HT64");
  EXPECT_EQ(keys->beeps(), 0);
}

}  // namespace
}  // namespace veldo
