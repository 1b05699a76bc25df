// A logger's table read as READ reads it, fitted from the starting values the reader
// derived from it: the fit reaches the values the table was made from.

#include <fstream>
#include <sstream>

#include "FitFixture.h"
#include "data/DataSetOps.h"
#include "data/DataSetText.h"

namespace veldo::test {
namespace {

TEST(TableStartFit, TheisLoggerFileFitsBackToItsAquifer) {
  // Made with the Theis solution: T 500 m2/d, S 2e-4, 2 % noise (see the file's header).
  std::ifstream in(std::string(VELDO_SOURCE_DIR) + "/tests/data/csv/theis-logger.csv",
                   std::ios::binary);
  FitWorld w;
  DataSet feetAndGallons = makeDefaultDataSet();
  TextReadResult r = readDataSetText(in, feetAndGallons, w.ds, w.flags);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(w.ds.nPoints, 60);
  w.calc();
  w.console.LKILL(1);
  INVERT(w.fc, 20, 1.0001f, 0.03f);
  w.console.LKILL(-1);
  EXPECT_NEAR(w.param()[1] / 500.0f, 1.0f, 0.02f);  // m2/d
  EXPECT_NEAR(w.param()[0] / 2.0e-4f, 1.0f, 0.02f);
  EXPECT_LT(w.ds.fitErrorPercent, 5.0f);
}

}  // namespace
}  // namespace veldo::test
