/*
 * Translates the four-letter test code to table indices and back, looks model codes up in a fixed
 * table, reports screen depths that contradict the aquifer thickness and builds the start-up data
 * set. modelNumber is the shared lookup: TIPEIO calls it for the description, and the text reader
 * calls it to validate a model line. No state is kept between calls beyond the constant tables.
 * Their order defines the numbers callers see, so reordering an entry changes the meaning of
 * existing indices.
 */
#include "data/DataSetOps.h"

#include <string>

#include "console/Console.h"
#include "data/DefaultObservations.h"

namespace veldo {

const std::array<std::array<std::string_view, 4>, 4> kTestCodeLabels{{
    {"Const. Drawdown ", "Const. Flow Rate", "Variable Flow   ", "Slug Test       "},
    {"Confined        ", "Unconfined      ", "                ", "                "},
    {"Flowing (Pumped)", "Observation Well", "Piezometer Well ", "                "},
    {"Normal Test     ", "Recovery Test   ", "Normal Test     ", "Recovery Test   "},
}};

const std::array<ModelInfo, kModelCount> kModels{{
    {"TH35", 2, "Theis, 1935: Confined Aquifer"},
    {"HT60", 3, "Hantush, 1960: Confined Leaky Aquifer"},
    {"HT64", 4, "Hantush, 1964: Par. Pen. Confined Leaky Aquifer"},
    {"NU75", 4, "Neuman, 1975: Par. Pen. Unconfined Aquifer"},
}};

int modelNumber(const FixedText<4>& code) {
  // The comparison is exact and case-sensitive: "HT60" gives 2, "ht60" gives 0. Callers that
  // accept lower case convert it first.
  for (int k = 0; k < kModelCount; ++k)
    if (code.view() == kModels[static_cast<std::size_t>(k)].code) return k + 1;
  return 0;
}

void TYPE2I(FixedText<4>& code, std::array<std::int16_t, 4>& index, bool toCode) {
  for (std::size_t p = 0; p < 4; ++p) {
    std::string_view row = kTestCodeRows[p];
    if (toCode) {
      int i = index[p];
      // Index 1 stands in for anything outside the row and keeps i - 1 within it; index 0 at the
      // first position gives 'D'.
      if (i < 1 || i > 4) i = 1;
      code[p] = row[static_cast<std::size_t>(i - 1)];
    } else {
      // "FCON" gives 2, 1, 2, 1. Rows with repeated letters do not round-trip: index 4 at the
      // second position writes 'U', which reads back as 2.
      std::size_t at = row.find(code[p]);  // first match wins
      index[p] = static_cast<std::int16_t>(at == std::string_view::npos ? 1 : at + 1);
    }
  }
}

void TIPEIO(FixedText<80>& text, const FixedText<4>& modelCode, RunFlags& flags) {
  flags.modelValid = false;
  text.assign("INVALID MODEL TYPE");
  int k = modelNumber(modelCode);
  if (k > 0) {
    text.assign("               " +
                std::string(kModels[static_cast<std::size_t>(k - 1)].description));
    flags.modelValid = true;
  }
}

void CHEKPAR(Console& console, const DataSet& ds) {
  const float h = ds.aquiferThickness;
  // A top must lie strictly above the aquifer's base, while a bottom may equal h. An inverted pair
  // fails both tests and so yields two messages; with h = 0 no top can pass.
  auto topOk = [h](float top, float bottom) { return top <= bottom && top < h && top >= 0; };
  auto bottomOk = [h](float bottom, float top) {
    return bottom >= top && bottom <= h && bottom >= 0;
  };
  const char* tail = ";INCONSISTENT W/ AQUIF. THICKNESS;;PLEASE EDIT DATA PARAMETERS AND CORRECT.";
  if (!topOk(ds.pumpScreenTop, ds.pumpScreenBottom))
    console.message(std::string("TOP OF PUMPING WELL SCREEN") + tail);
  if (!bottomOk(ds.pumpScreenBottom, ds.pumpScreenTop))
    console.message(std::string("BOTTOM OF PUMPING WELL SCREEN") + tail);
  if (!topOk(ds.obsScreenTop, ds.obsScreenBottom))
    console.message(std::string("TOP OF OBSERV. WELL SCREEN") + tail);
  if (!bottomOk(ds.obsScreenBottom, ds.obsScreenTop))
    console.message(std::string("BOTTOM OF OBSERV. WELL SCREEN") + tail);
}

DataSet makeDefaultDataSet() {
  DataSet ds;
  ds.dataSetName.assign("DEFAULT");
  ds.testCode.assign("FCON");
  ds.nPoints = ds.nPointsTotal = kDefaultPoints;
  for (int i = 0; i < kDefaultPoints; ++i) {
    ds.obsTime[static_cast<std::size_t>(i)] =
        kDefaultObservations[static_cast<std::size_t>(i)].time;
    ds.obsDrawdown[static_cast<std::size_t>(i)] =
        kDefaultObservations[static_cast<std::size_t>(i)].drawdown;
  }
  ds.obsRadius = 1400;
  ds.testRate = 750;
  ds.wellDepth = 600;
  ds.aquiferThickness = 1300;
  ds.casingRadius = 6;
  ds.waterTable = 10;
  ds.pumpDuration = 1440;
  ds.pumpScreenTop = 43;
  ds.pumpScreenBottom = 183;
  ds.obsScreenTop = 115;
  ds.obsScreenBottom = 214;
  ds.screenSpare = {342390.0f, 4658230.0f};
  ds.client.assign("Pixley, California");
  ds.location.assign("23S/25E-17Q2");
  ds.county.assign("Tulare-Wasco Area");
  ds.obsWellNo.assign("00001");
  ds.project.assign("Well Pumping Test Data");
  ds.testDate.assign("13-MAR-63");
  ds.aquiferName.assign("Tulare Formation");
  ds.pumpWellNo.assign("");
  ds.unitTime = 2;
  ds.unitDrawdown = 3;
  ds.unitFlowVolume = 4;
  ds.unitFlowTime = 2;
  ds.unitDistance = 3;
  ds.unitRadius = 4;
  ds.unitTransVolume = 3;
  ds.unitTransLength = 3;
  ds.unitTransTime = 4;
  ds.model.modelCode.assign("HT60");
  ds.model.nParams = 3;
  // Part 2 of the stored record writes the parameter slots regardless of nParams, so the unused
  // ones need a defined value.
  ds.model.param.fill(0);
  ds.model.param[0] = 3.9e-5f;
  ds.model.param[1] = 2170;
  ds.model.param[2] = 2.5f;
  ds.model.param[3] = 0.7f;
  ds.model.param[4] = 10000;
  return ds;
}

}  // namespace veldo
