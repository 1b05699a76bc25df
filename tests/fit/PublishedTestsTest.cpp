// The published pumping tests: fitted from a rough start, the parameters come close to the
// published interpretations.

#include <cmath>
#include <cstdio>
#include <string>

#include "FitFixture.h"
#include "numerics/PublishedData.h"

namespace veldo::test {
namespace {

struct Published {
  const char* file;
  std::vector<float> start;      // rough first guess
  std::vector<float> published;  // S, T (program units), beta or Sy, anisotropy
  std::vector<bool> fixed;
  std::vector<float> tolerance;  // allowed ratio fitted / published, per parameter
};

class PublishedTest : public ::testing::TestWithParam<Published> {};

TEST_P(PublishedTest, FitsCloseToThePublishedResult) {
  const Published& p = GetParam();
  FitWorld w;
  ASSERT_TRUE(readPublished(std::string(VELDO_SHARED_DATA) + "/tests/" + p.file, w.ds)) << p.file;
  for (std::size_t i = 0; i < p.start.size(); ++i) {
    w.param()[i] = p.start[i];
    w.ds.model.paramFixed[i] = i < p.fixed.size() && p.fixed[i];
  }
  w.console.LKILL(1);
  // Run on until a step gains less than 0.1 %: the command's 3 % rule stops in the slow
  // valleys of the leaky fits (DALEM90 after one INVERT 20: T = 1321, r/B = 0.23), where
  // the user would invert again.
  INVERT(w.fc, 60, 1.001f, 0.0f);
  w.console.LKILL(-1);
  std::string summary =
      std::string(p.file) + ": error " + std::to_string(w.ds.fitErrorPercent) + " %";
  for (std::size_t i = 0; i < p.published.size(); ++i) {
    const float ratio = w.param()[i] / p.published[i];
    char buf[96];
    std::snprintf(buf, sizeof buf, "  p%zu %.4g (published %.4g, ratio %.3f)", i + 1, w.param()[i],
                  p.published[i], ratio);
    summary += buf;
    if (p.tolerance[i] > 0.0f) {
      EXPECT_LT(ratio, 1.0f + p.tolerance[i]) << "parameter " << i + 1;
      EXPECT_GT(ratio, 1.0f / (1.0f + p.tolerance[i])) << "parameter " << i + 1;
    }
  }
  RecordProperty("fit", summary);
  std::printf("%s\n", summary.c_str());
  EXPECT_LT(w.ds.fitErrorPercent, 15.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PublishedTest,
    ::testing::Values(
        // Theis: T = 392 m2/d, S = 1.6e-4 to 1.7e-4 (type curve); 463 m2/d and 1.78e-4 from a
        // least-squares fit of both piezometers.
        Published{"OUDEKOR.txt", {1e-3f, 100.0f}, {1.7e-4f, 392.0f}, {}, {0.25f, 0.25f}},
        // Variable rate, Theis with superposition: T = 102 m2/d, S = 9.6e-4 to 9.9e-4.
        Published{"KDRSTEP.txt", {1e-4f, 300.0f}, {9.8e-4f, 102.0f}, {}, {0.3f, 0.2f}},
        // Constant drawdown: T = 1.18e-5 m2/s, S = 4.1e-5 (and 1.16e-5, 3.9e-5).
        Published{"GRANDJCT.txt", {1e-4f, 5e-5f}, {4.0e-5f, 1.17e-5f}, {}, {1.5f, 0.25f}},
        // Leaky: T = 1731 m2/d, S = 1.9e-3, r/L = 0.1 (least squares: 1680, 1.76e-3). The
        // well screens the whole aquifer, so the anisotropy plays no part and stays fixed.
        Published{"DALEM90.txt",
                  {5e-3f, 800.0f, 0.3f, 1.0f},
                  {1.8e-3f, 1700.0f, 0.1f, 1.0f},
                  {false, false, false, true},
                  {0.1f, 0.05f, 0.25f, 0.0f}}),
    [](const auto& info) {
      std::string n = info.param.file;
      return n.substr(0, n.find('.'));
    });

// Neuman: T = 1447 (early) to 1616 (late) m2/d, S = 5.2e-4, Sy = 0.0049, beta = 0.01, that is
// sqrt(Kz/Kr) = sqrt(beta) b / r = 0.023; Sy is poorly determined by these data. The fit
// ends near 12.5 % from either start (the early drawdowns of a few mm weigh heavily in
// decades); T comes within 20 to 30 %, S within a factor 2.
INSTANTIATE_TEST_SUITE_P(Unconfined, PublishedTest,
                         ::testing::Values(Published{"VENNEBUL.txt",
                                                     {1e-3f, 800.0f, 0.02f, 0.05f},
                                                     {5.2e-4f, 1530.0f, 0.0049f, 0.0233f},
                                                     {},
                                                     {1.0f, 0.3f, 0.0f, 0.0f}}),
                         [](const auto& info) {
                           std::string n = info.param.file;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace veldo::test
