// Plates with values at the limits of single precision (the largest and smallest floats,
// infinities, NaN, NONE, negative zero, the accepted limits and just past them): drawing
// ends, and what GET or READ PLATE takes stays within the plate's limits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "../support/Deadline.h"
#include "PlotFixture.h"
#include "data/DataSetOps.h"
#include "data/PlateFile.h"
#include "data/PlateLimits.h"
#include "plot/DataPlot.h"
#include "plot/Plate.h"

namespace veldo {
namespace {

using Lim = std::numeric_limits<float>;

// Takes one draw from rng and returns the table entry at that draw modulo the table's length, so a
// new value can be added to the list without touching anything else.
float edgeValue(std::mt19937& rng) {
  static const float values[] = {Lim::max(),
                                 -Lim::max(),
                                 Lim::infinity(),
                                 -Lim::infinity(),
                                 Lim::quiet_NaN(),
                                 Lim::denorm_min(),
                                 Lim::min(),
                                 0.0f,
                                 -0.0f,
                                 1.0e20f,
                                 1.0e10f,
                                 60.0f,
                                 100.0f,
                                 100.0001f,
                                 0.5f,
                                 0.5001f,
                                 1.0f,
                                 1.0001f,
                                 -0.01f,
                                 14.9f,
                                 3.0e9f};
  return values[rng() % (sizeof values / sizeof values[0])];
}

// Makes one to four picks with replacement, so a field may be hit twice and the last value stays:
// three picks can leave only two fields changed.
void spoil(PlotPlate& p, std::mt19937& rng) {
  float* fields[] = {&p.borderLeft,  &p.borderRight, &p.borderBottom,   &p.borderTop,
                     &p.dataLeft,    &p.dataRight,   &p.flowBottom,     &p.flowTop,
                     &p.dataBottom,  &p.dataTop,     &p.modelLeft,      &p.modelRight,
                     &p.modelBottom, &p.modelTop,    &p.titleBlockSize, &p.borderSpacing,
                     &p.shrinkFactor};
  const int n = 1 + static_cast<int>(rng() % 4);
  // The 17 is the number of pointers in fields and must change with that list.
  for (int i = 0; i < n; ++i) *fields[rng() % 17] = edgeValue(rng);
  // In about a quarter of the calls the line count also goes to one end of the 16-bit range, half
  // of them negative.
  if (rng() % 4 == 0) p.borderLines = static_cast<std::int16_t>(rng() % 2 ? 32767 : -32768);
}

TEST(PlateFuzz, DrawingEndsWhateverThePlateHolds) {
  std::mt19937 rng(7101);
  for (int round = 0; round < 300; ++round) {
    // Each round takes just one draw from the outer generator and seeds its own with it, so a
    // round's plate doesn't depend on how many draws spoil made in earlier rounds.
    const unsigned seed = rng();
    const auto o = test::runWithin(2.0, [&] {
      std::mt19937 r(seed);
      test::PlotBench b;
      b.ds = makeDefaultDataSet();
      spoil(b.ds.plate, r);
      PLOTXY(b.dc, 1, 0, pen::Begin);
      // SHRINK comes first because BORDER reads the shrink factor to decide on the inch marks.
      SHRINK(b.pc);
      BORDER(b.pc);
      PLTMDL(b.pc, false);
      // No picture is checked here; the round passes by getting this far within the two seconds.
      return true;
    });
    ASSERT_EQ(o, test::Outcome::Passed) << "round " << round;
  }
}

TEST(PlateFuzz, APlateFileNeverGivesAValueBeyondTheLimits) {
  std::mt19937 rng(7102);
  for (int round = 0; round < 2000; ++round) {
    PlotPlate written;
    spoil(written, rng);
    // Set after spoil, so it replaces an extreme line count with 0 to 9.
    written.borderLines = static_cast<std::int16_t>(rng() % 10);
    // A fresh plate each round: a field the reader leaves alone keeps its default, and the checks
    // below apply to that too.
    PlotPlate read;
    PlateFileReserve reserve;
    const std::string text = plateFileText(written, reserve);
    const bool ok = readPlateFileText(text, read, reserve);
    // Whatever was taken, and a file read in full, is within the limits.
    for (const float* v : plateCoordinates(read))
      ASSERT_TRUE(withinLimit(*v, kMaxPlateInches)) << text;
    ASSERT_TRUE(withinLimit(read.titleBlockSize, kMaxTitleBlockSize)) << text;
    ASSERT_TRUE(withinLimit(read.borderSpacing, kMaxBorderSpacing)) << text;
    // A refused file is no failure; only one read in full must also pass the check of the whole
    // plate.
    if (ok) {
      ASSERT_TRUE(plateWithinLimits(read)) << text;
    }
  }
}

}  // namespace
}  // namespace veldo
