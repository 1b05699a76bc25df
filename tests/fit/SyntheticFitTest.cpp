// Data made by the forward model from known parameters are fitted back to them.

#include <algorithm>
#include <cmath>

#include "FitFixture.h"

namespace veldo::test {
namespace {

class SyntheticFit : public ::testing::TestWithParam<SynthCase> {};

TEST_P(SyntheticFit, RecoversKnownParameters) {
  const SynthCase& c = GetParam();
  FitWorld w;
  makeSynthetic(w, c);
  // Start a factor 2 to 5 away from the truth.
  for (std::size_t i = 0; i < c.truth.size(); ++i)
    if (static_cast<int>(i) != c.fixedSlot) w.param()[i] = c.truth[i] * c.away[i];
  if (c.fixedSlot >= 0) w.ds.model.paramFixed[c.fixedSlot] = true;
  w.calc();
  const float startPercent = w.ds.fitErrorPercent;
  ASSERT_GT(startPercent, 5.0f);

  w.console.LKILL(1);
  // Run on while any step gains; valleys of the leaky models take many small steps.
  INVERT(w.fc, 40, 1.0001f, 0.03f);
  w.console.LKILL(-1);

  EXPECT_LT(w.ds.fitErrorPercent, 0.05f);
  for (std::size_t i = 0; i < c.truth.size(); ++i)
    EXPECT_NEAR(w.param()[i] / c.truth[i], 1.0f, 0.03f) << "parameter " << i + 1;
  EXPECT_TRUE(w.flags.resolutionValid);
  EXPECT_TRUE(w.flags.modelComputed);
}

std::string caseName(const ::testing::TestParamInfo<SynthCase>& info) {
  return std::string(info.param.model) + "_" + info.param.testCode;
}

INSTANTIATE_TEST_SUITE_P(
    Confined, SyntheticFit,
    ::testing::Values(
        SynthCase{"TH35", "FCON", {1e-4f, 1e-2f}}, SynthCase{"TH35", "FCPN", {1e-4f, 1e-2f}},
        SynthCase{"TH35", "FCFN", {1e-4f, 1e-2f}}, SynthCase{"TH35", "VCON", {1e-4f, 1e-2f}},
        SynthCase{"TH35", "DCFN", {1e-4f, 1e-2f}}, SynthCase{"TH35", "FCOR", {1e-4f, 1e-2f}},
        SynthCase{"HT60", "FCON", {1e-4f, 1e-2f, 0.3f}},
        SynthCase{"HT60", "VCON", {1e-4f, 1e-2f, 0.3f}},
        SynthCase{"HT60", "DCFN", {1e-4f, 1e-2f, 0.3f}},
        SynthCase{"HT60", "FCOR", {1e-4f, 1e-2f, 0.3f}},
        SynthCase{"HT64", "FCON", {1e-4f, 1e-2f, 0.1f, 0.5f}},
        SynthCase{"HT64", "VCPN", {1e-4f, 1e-2f, 0.1f, 0.5f}},
        // In the pumped well r sqrt(Kz/Kr) / b is too small for the anisotropy to show.
        SynthCase{"HT64", "DCFN", {1e-4f, 1e-2f, 0.1f, 0.5f}, 20, 3},
        SynthCase{"HT64", "FCPR", {1e-4f, 1e-2f, 0.1f, 0.5f}}),
    caseName);

// The unconfined model is costly: few points, and a start on the side of the valley from
// which the fit descends quickly (from Sy too high and anisotropy too low it creeps along
// the valley for some 25 steps).
INSTANTIATE_TEST_SUITE_P(
    Unconfined, SyntheticFit,
    ::testing::Values(
        SynthCase{"NU75", "FUON", {1e-4f, 1e-2f, 0.1f, 0.5f}, 12, -1, {3, 0.4f, 0.5f, 2}},
        SynthCase{"NU75", "FUPR", {1e-4f, 1e-2f, 0.1f, 0.5f}, 12, -1, {3, 0.4f, 0.5f, 2}}),
    caseName);

}  // namespace
}  // namespace veldo::test
