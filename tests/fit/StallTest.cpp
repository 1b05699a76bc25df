// A fit that the gain rule ends far from the data is reported as stalled, not as converged;
// INVERT of a test whose model is undefined does not run.

#include <cmath>
#include <cstdio>

#include "FitFixture.h"

namespace veldo::test {
namespace {

std::string screenText(const FitWorld& w) {
  std::string s;
  for (int r = 0; r < kRows; ++r) s += w.row(r) + "\n";
  return s;
}

// Drawdowns that fall with time: no Theis curve comes near them, and the steps soon gain
// less than 3 % with the error still far above 100 %.
TEST(Stall, TheGainRuleFarFromTheDataIsReportedAsStalled) {
  FitWorld w;
  makeSynthetic(w, SynthCase{"TH35", "FCON", {1e-4f, 1e-2f}});
  for (int i = 0; i < w.ds.nPoints; ++i)
    w.ds.obsDrawdown[i] = 10.0f / (1.0f + static_cast<float>(i * i));
  w.calc();
  w.console.LKILL(1);
  const int k = INVERT(w.fc, 30, 1.03f, 1.0f);
  w.console.LKILL(-1);
  ASSERT_LT(k, 30);
  ASSERT_GT(w.ds.fitErrorPercent, 100.0f);
  const std::string s = screenText(w);
  char line[80];
  std::snprintf(line, sizeof line, " STALLED AFTER %3d ITERATIONS AT AN ERROR OF %.1f %%", k,
                static_cast<double>(w.ds.fitErrorPercent));
  EXPECT_NE(s.find(line), std::string::npos) << s;
  EXPECT_NE(s.find(" NOT CONVERGED: TRY OTHER STARTING VALUES (EDIT MODEL)"), std::string::npos);
  EXPECT_EQ(s.find("CONVERGENCE IN"), std::string::npos);
  // The results are kept as any fit's.
  EXPECT_TRUE(w.flags.modelComputed);
}

// Below 100 % the same rule is convergence, in the words it always had.
TEST(Stall, AFitThatStopsGainingNearTheDataConverges) {
  FitWorld w;
  makeSynthetic(w, SynthCase{"TH35", "FCON", {1e-4f, 1e-2f}});
  for (int i = 0; i < w.ds.nPoints; ++i)
    w.ds.obsDrawdown[i] *= 1.0f + 0.3f * std::sin(2.7f * static_cast<float>(i));
  w.calc();
  w.console.LKILL(1);
  const int k = INVERT(w.fc, 30, 1.03f, 1.0f);
  w.console.LKILL(-1);
  ASSERT_GT(w.ds.fitErrorPercent, 1.0f);
  ASSERT_LT(w.ds.fitErrorPercent, 100.0f);
  char line[48];
  std::snprintf(line, sizeof line, " CONVERGENCE IN %3d ITERATIONS", k);
  EXPECT_NE(screenText(w).find(line), std::string::npos);
}

}  // namespace
}  // namespace veldo::test
