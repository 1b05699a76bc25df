// The choice of the screen adapter: the menu, the defaults file, the extended VGA modes and
// a mode typed by number.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DeviceTestSupport.h"
#include "console/KeyNames.h"

namespace veldo {
namespace {

// Checks how a screen adapter gets chosen and what the choice sets. Keys are queued on the bench,
// SCRSET or begin() makes the choice, and the tests then compare the pen's screen, the defaults
// and the surface. The fixture starts with no screen chosen and the veldo directory under
// configDir() removed, so settings left by an earlier run cannot answer the question. Keys and the
// onWait hook have to be in place before the call that asks. The adapter table is checked apart
// from this, by calling adapterTarget directly.
struct Unchosen : test::DeviceBench {
  Unchosen() {
    pen.screenChosen = false;
    std::filesystem::remove_all(configDir() / "veldo");
  }
  std::string screenText;  // the screen at the first wait for a key
  // Call this before the choice starts. Each row adds a newline, so after the first wait the text
  // is not empty even if the screen was blank, and later waits leave it alone. The hook keeps a
  // pointer to this object, so the bench must stay where it is while keys are read.
  void watch() {
    keys->onWait = [this](const TextGrid& g) {
      if (!screenText.empty()) return;
      for (const auto& row : g.cells) {
        for (const Cell& c : row) screenText += static_cast<char>(c.ch);
        screenText += '\n';
      }
    };
  }
};

TEST(Scrset, EnterTakesTheVgaScreen) {
  for (const char* keys : {"\n", "8\n"}) {  // in the adapter menu, or in the VGA menu after 8
    // A new bench for each key sequence, so the choice made in the first pass cannot answer for
    // the second.
    Unchosen b;
    b.keys->type(keys);
    SCRSET(b.dc);
    EXPECT_EQ(b.pen.screen.screenMaxX, 639) << keys;
    EXPECT_EQ(b.pen.screen.screenMaxY, 479) << keys;
    EXPECT_EQ(b.pen.screen.videoMode, 0x12) << keys;
    EXPECT_EQ(b.defaults.screenType, 8) << keys;
    // Only the low byte holds the mode letter; the mask keeps the rest of the value out of the
    // comparison.
    EXPECT_EQ(b.defaults.screenParams[0] & 0xFF, '8') << keys;
  }
}

TEST(Scrset, FirstPlotAsksAndRemembersTheAdapter) {
  Unchosen b;
  b.watch();
  b.keys->type("88");  // adapter 8, normal VGA
  SCRSET(b.dc);
  for (const char* line : {"1 - IBM Color Graphics Card (200 x 640)",
                           "2 - AT&T (Olivetti) Super Resolution Card (400 x 640)",
                           "3 - IBM Color Extended Graphics Adapter (350 x 640)",
                           "4 - IBM Mono Extended Graphics Adapter (350 x 640)",
                           "5 - Hercules Monochrome Graphics Card (348 x 720)",
                           "6 - Toshiba T-3100 Super Resolution Card (400 x 640)",
                           "7 - Tecmar Graphics Master Hi-Res Card (400 x 640)",
                           "8 - IBM Color VGA Hi-Res Analog Card (480 x 640)"})
    EXPECT_NE(b.screenText.find(line), std::string::npos) << line;
  // Looked for without a number in front, unlike the eight lines above, so its position in the
  // menu is not checked.
  EXPECT_NE(b.screenText.find("Compac Portable III Super Resolution Card (400 x 640)"),
            std::string::npos);
  EXPECT_NE(b.screenText.find("**** WARNING **** DAMAGE COULD RESULT FROM WRONG CHOICE!"),
            std::string::npos);
  EXPECT_EQ(b.pen.screen.screenMaxX, 639);
  EXPECT_EQ(b.pen.screen.screenMaxY, 479);
  EXPECT_FLOAT_EQ(b.pen.screen.pixelsPerInchY, 64.8f);
  EXPECT_EQ(b.defaults.screenType, 8);
  EXPECT_EQ(b.defaults.screenParams[0] & 0xFF, '8');
  EXPECT_TRUE(std::filesystem::exists(b.configDir() / "veldo" / "QUENWOLD.DFL"));
  // The next plot of the run asks nothing and draws on the same screen.
  const int keysBefore = b.keys->keysRead;
  b.begin();
  EXPECT_EQ(b.keys->keysRead, keysBefore);
  ASSERT_NE(b.console.surface(), nullptr);
  EXPECT_EQ(b.console.surface()->width(), 640);
  EXPECT_EQ(b.console.surface()->height(), 480);
}

TEST(Scrset, DefaultsFileAdapterIsTakenWithoutAsking) {
  struct Case {
    int type;
    char letter;
    int width, height;
  };
  // With adapter 8 the letter selects the grid: S gives 1024 x 768, while x gives the 640 x 480 of
  // normal VGA.
  for (const Case& c : {Case{8, 'S', 1024, 768}, Case{8, 'x', 640, 480}, Case{3, 0, 640, 350},
                        Case{5, 0, 720, 348}, Case{1, 0, 640, 200}}) {
    Unchosen b;
    b.defaults.defaultsLoaded = true;
    b.defaults.screenType = static_cast<std::int16_t>(c.type);
    b.defaults.screenParams[0] = c.letter;
    b.begin();  // no keys: a question would end the test
    ASSERT_NE(b.console.surface(), nullptr) << c.type;
    EXPECT_EQ(b.console.surface()->width(), c.width) << c.type;
    EXPECT_EQ(b.console.surface()->height(), c.height) << c.type;
  }
}

TEST(Scrset, EnhancedVgaAsksForItsModeOnce) {
  Unchosen b;
  std::string line;
  b.keys->onWait = [&](const TextGrid& g) {
    // Two keys read means that 8 and E are consumed and the third wait is the mode question. If
    // the menus took another number of keys, line would stay empty or hold another screen, and the
    // search at the end would fail.
    if (b.keys->keysRead == 2) {  // at the mode question
      for (const Cell& c : g.cells[12]) line += static_cast<char>(c.ch);
    }
  };
  b.keys->type("8E");
  b.keys->press(key::Enter);  // keep the suggested mode 5B
  SCRSET(b.dc);
  EXPECT_EQ(b.pen.screen.videoMode, 0x5B);
  EXPECT_EQ(b.pen.screen.screenMaxX, 799);
  // The mode is stored even though it was only confirmed with Enter, in the parameter after the
  // one with the letter.
  EXPECT_EQ(b.defaults.screenParams[1], 0x5B);
  EXPECT_EQ(b.defaults.screenParams[0] & 0xFF, 'E');
  // The field stands after the question, inside the frame.
  EXPECT_NE(line.find("Edit mode value (HEX) or just press <enter>: 5B"), std::string::npos)
      << line;
}

TEST(Scrset, CtrlTTakesAModeAndPixelGridByNumber) {
  Unchosen b;
  b.keys->press(key::ctrl('T'));
  b.keys->type("13, 320, 2 00\n");  // blanks are ignored
  SCRSET(b.dc);
  // The typed mode is decimal: 13 stays 13 and does not become 0x13, unlike the hexadecimal field
  // of the enhanced VGA question.
  EXPECT_EQ(b.pen.screen.videoMode, 13);
  EXPECT_EQ(b.pen.screen.screenMaxX, 319);
  EXPECT_EQ(b.pen.screen.screenMaxY, 199);
  // A typed grid is spread over 10.5 by 7.5 inches, here about 30.5 and 26.7 pixels per inch.
  EXPECT_FLOAT_EQ(b.pen.screen.pixelsPerInchX, 320 / 10.5f);
  EXPECT_FLOAT_EQ(b.pen.screen.pixelsPerInchY, 200 / 7.5f);
}

// Every adapter with its video mode, pixel grid, pixels per inch and colours.
TEST(AdapterTable, ModesGridsAndPixelsPerInch) {
  struct Row {
    int adapter;
    char letter;
    int mode, maxX, maxY;
    float ppiX, ppiY;
    bool colour;
  };
  const Row rows[] = {
      {1, '8', 6, 639, 199, 62.16f, 27.0f, false},
      {2, '8', 0x40, 639, 399, 62.16f, 54.0f, false},
      {3, '8', 0x10, 639, 349, 62.16f, 46.9f, true},
      {4, '8', 15, 639, 349, 62.16f, 46.9f, false},
      {5, '8', -6, 719, 347, 71.08f, 46.9f, false},
      {6, '8', 0x74, 639, 399, 62.16f, 54.0f, false},
      {7, '8', -1, 639, 399, 62.16f, 54.0f, true},
      {8, '8', 0x12, 639, 479, 62.16f, 64.8f, true},
      {8, 'E', 0x5B, 799, 599, 77.6f, 81.0f, true},
      {8, 'S', 0x5F, 1023, 767, 99.45f, 103.7f, true},
  };
  for (const Row& r : rows) {
    const ScreenTarget t = adapterTarget(r.adapter, r.letter);
    const std::string name = std::to_string(r.adapter) + r.letter;
    EXPECT_EQ(t.screenAdapter, r.adapter) << name;
    EXPECT_EQ(t.videoMode, r.mode) << name;
    EXPECT_EQ(t.screenMaxX, r.maxX) << name;
    EXPECT_EQ(t.screenMaxY, r.maxY) << name;
    // Compared exactly, without the tolerance of EXPECT_FLOAT_EQ, so adapterTarget has to return
    // the same float as the literal in the row.
    EXPECT_EQ(t.pixelsPerInchX, r.ppiX) << name;
    EXPECT_EQ(t.pixelsPerInchY, r.ppiY) << name;
    EXPECT_EQ(t.colourScreen, r.colour) << name;
  }
  // An edited mode replaces the mode of the enhanced and super screens only.
  EXPECT_EQ(adapterTarget(8, 'E', 0x6A).videoMode, 0x6A);
  EXPECT_EQ(adapterTarget(8, 'S', 0x6B).videoMode, 0x6B);
  EXPECT_EQ(adapterTarget(8, '8', 0x6A).videoMode, 0x12);
}

TEST(Scrset, TecmarShowsItsWarning) {
  Unchosen b;
  std::string seen;
  // Collects the grid at every wait, where watch() stops after the first, so the warning is found
  // whichever wait shows it.
  b.keys->onWait = [&](const TextGrid& g) {
    for (const auto& row : g.cells)
      for (const Cell& c : row) seen += static_cast<char>(c.ch);
  };
  b.keys->type("7x");
  SCRSET(b.dc);
  EXPECT_NE(seen.find("WARNING - This driver will work only"), std::string::npos);
  EXPECT_EQ(b.pen.screen.videoMode, -1);
  EXPECT_EQ(b.pen.screen.screenMaxY, 399);
}

}  // namespace
}  // namespace veldo
