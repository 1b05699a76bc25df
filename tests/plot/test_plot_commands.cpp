// VIEW, VIEW PLATE and ASSIGN AXES typed at the command line of a run over the in-memory
// console, and the pictures they leave: each finished screen plot goes to the headless
// frame writer, and the PNG frames of the built-in data set are compared with reviewed
// reference images in tests/plot/reference. A picture that differs is written next to the
// test binary (plot-<name>.png) for review; VELDO_UPDATE_REFERENCE=1 rewrites the
// references.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../command/CommandFixture.h"
#include "console/graphics/PngImage.h"
#include "console/graphics/Surface.h"
#include "data/DataSetOps.h"
#include "device/Pen.h"

namespace veldo {
namespace {

namespace fs = std::filesystem;

// A run over the in-memory console (the command tests' fixture) with the plot commands,
// the built-in data set and the headless frame writer.
class PlotCommandTest : public test::CommandTest {
 protected:
  PlotCommandTest() {
    rs->dataSet = makeDefaultDataSet();
    // The standard VGA screen, chosen before; the finished pictures are kept.
    rs->pen.chosenScreen = adapterTarget(8, '8');
    rs->pen.screenChosen = true;
    frameWriter = std::make_shared<PngFrameWriter>(configHome / "frames");
    rs->pen.frameSink = [this](const Surface& s) {
      (*frameWriter)(s);
      frames.push_back(s);
    };
    registerPlotCommands(registry);
  }

  // Types the keys and runs the command loop until they run out.
  void run(const std::string& keys) {
    mem->type(keys);
    const ProgramStop stop = runLoop();
    EXPECT_EQ(stop.status, 3) << stop.stopText;  // only the end of the keys stops it
  }
  // The loop is back at its prompt, on the text screen.
  void expectBackAtTheCommandLine() {
    EXPECT_FALSE(con->graphicsMode());
    EXPECT_EQ(rs->pen.screen.videoMode, 0);
    EXPECT_NE(mem->transcript.rfind("COMMAND?"), std::string::npos);
    EXPECT_EQ(mem->pendingKeys(), 0u);
  }

  std::shared_ptr<PngFrameWriter> frameWriter;
  std::vector<Surface> frames;
};

// Compares the PNG frame written by the headless frame writer with the reference picture.
void expectMatchesReference(const fs::path& frame, const Surface& drawn, const std::string& name) {
  const fs::path reference = fs::path(VELDO_SOURCE_DIR) / "tests/plot/reference" / (name + ".png");
  std::string error;
  if (const char* u = std::getenv("VELDO_UPDATE_REFERENCE"); u && std::string(u) == "1") {
    ASSERT_TRUE(writeSurfacePng(drawn, reference, error)) << error;
    return;
  }
  const auto expected = readPng(reference, error);
  ASSERT_TRUE(expected) << error;
  const auto actual = readPng(frame, error);
  ASSERT_TRUE(actual) << error;
  EXPECT_TRUE(surfacePicture(drawn).pixels == actual->pixels)
      << "the frame file is the picture drawn";
  int differing = -1;
  if (expected->width == actual->width && expected->height == actual->height) {
    differing = 0;
    for (std::size_t i = 0; i < actual->pixels.size(); ++i)
      differing += !(actual->pixels[i] == expected->pixels[i]);
  }
  if (differing != 0) {
    const fs::path out = fs::path(VELDO_BINARY_DIR) / ("plot-" + name + ".png");
    writeSurfacePng(drawn, out, error);
    ADD_FAILURE() << name << ": " << differing << " pixels differ from " << reference
                  << "; the picture drawn is " << out;
  }
}

int pixelsOfColour(const Surface& s, int colour) {
  int n = 0;
  for (const auto p : s.pixels()) n += p == colour;
  return n;
}

TEST_F(PlotCommandTest, ViewDrawsTheDataPlotOfTheBuiltInDataSet) {
  run("VIEW\n ");  // the blank is the key that closes the finished plot
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_GT(pixelsOfColour(frames[0], colourMap(6)), 0);  // grid
  EXPECT_GT(pixelsOfColour(frames[0], colourMap(4)), 0);  // points
  EXPECT_EQ(frameWriter->framesWritten(), 1) << frameWriter->lastError();
  expectMatchesReference(frameWriter->framePath(1), frames[0], "view-default");
  expectBackAtTheCommandLine();
}

TEST_F(PlotCommandTest, ViewPlateDrawsTheWholePlate) {
  mem->type("VIEW PLATE\n\n");  // the plate form: inches kept, ...
  mem->press(key::End);         // ... and left at once
  run(" ");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_FALSE(rs->dataSet.plate.plateEdited);  // the plate is finished
  EXPECT_NEAR(rs->dataSet.plate.shrinkFactor, 0.664f, 0.0005f);
  EXPECT_EQ(frameWriter->framesWritten(), 1) << frameWriter->lastError();
  expectMatchesReference(frameWriter->framePath(1), frames[0], "view-plate-default");
  expectBackAtTheCommandLine();
}

TEST_F(PlotCommandTest, CtrlKStopsTheDrawingAndTheLoopGoesOn) {
  PenRecorder recorder;
  rs->pen.recorder = &recorder;
  mem->type("VIEW\n");
  mem->press(key::ctrl('K'));  // pressed while the plot is drawn
  run(" ");
  ASSERT_EQ(frames.size(), 1u);
  expectBackAtTheCommandLine();
  // The grid stopped after its first line: no axis numbers; the titles are still written
  // and each point plot stops after its first symbol; the plot is ended properly.
  auto hasText = [&](const std::string& t) {
    for (const auto& e : recorder.events)
      if (e.kind == PenEvent::Kind::Text && e.text == t) return true;
    return false;
  };
  EXPECT_FALSE(hasText("1000"));
  EXPECT_TRUE(hasText("Time (min)"));
  ASSERT_FALSE(recorder.events.empty());
  EXPECT_EQ(recorder.events.back().pen, pen::End);
  // The next plot is not stopped by the old request.
  recorder.clear();
  run("VIEW\n ");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(hasText("1000"));
  const int pointsStopped = pixelsOfColour(frames[0], colourMap(4));
  EXPECT_GT(pointsStopped, 0);
  EXPECT_LT(pointsStopped * 10, pixelsOfColour(frames[1], colourMap(4)));
  if (const char* u = std::getenv("VELDO_KEEP_PICTURES")) {
    std::string error;
    writeSurfacePng(frames[0], fs::path(u) / "plot-stopped.png", error);
  }
}

TEST_F(PlotCommandTest, InvalidOperandsAreReported) {
  for (const char* line : {"VIEW FRAME\n", "ASSIGN COLOURS\n"}) {
    SCOPED_TRACE(line);
    mem->transcript.clear();
    run(line);
    EXPECT_NE(mem->transcript.find("IS INVALID"), std::string::npos) << mem->transcript;
    EXPECT_TRUE(frames.empty());
    expectBackAtTheCommandLine();
  }
  EXPECT_NE(mem->transcript.find(" \"\aCOLOURS   \" IS INVALID"), std::string::npos);
}

TEST_F(PlotCommandTest, AssignAxesEditsTheAxisForm) {
  bool sawForm = false;
  mem->onWait = [&](const TextGrid&) {
    if (con->readText(8, 10, 18) == "AUTOMATIC SCALING:") sawForm = true;
  };
  run("ASSIGN AXES\n\nN\n\n\n");  // log x kept, linear y, upward, automatic
  mem->onWait = nullptr;
  EXPECT_TRUE(sawForm);
  EXPECT_TRUE(rs->dataSet.axes.xLog);
  EXPECT_FALSE(rs->dataSet.axes.yLog);
  EXPECT_FALSE(rs->dataSet.axes.manualScale);
  expectBackAtTheCommandLine();
  // The next VIEW scales a linear y axis: 0.00476 .. 3.17 ft gives 0 to 3.5 in steps of 0.5.
  run("VIEW\n ");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_FLOAT_EQ(rs->dataSet.axes.yStart, 0.0f);
  EXPECT_FLOAT_EQ(rs->dataSet.axes.yStep, 0.5f);
  EXPECT_EQ(rs->dataSet.axes.yDivCount, 7);
}

}  // namespace
}  // namespace veldo
