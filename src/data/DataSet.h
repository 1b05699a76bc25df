#pragma once
// The current test: one data set with its description, observations, units, model and
// results. Reals are single precision and integers 16-bit, as they are stored on disk.

#include <array>
#include <cstdint>

#include "data/PlotSettings.h"
#include "text/FixedText.h"

namespace veldo {

constexpr int kMaxPoints = 60;
constexpr int kMaxFlow = 60;
constexpr int kParamSlots = 20;
constexpr int kFixedFlags = 18;
constexpr int kMaxModelParams = 4;
constexpr float kNone = 1.0e20f;  // a real entered as NONE or UNKNOWN
constexpr std::int16_t kNoneInt = 30000;

struct ModelParameters {
  // Slots (0-based here): 0 S, 1 T, 2 beta or Sy, 3 sqrt(Kz/Kr), 4 second value of slot 2.
  // Slot 19 holds the four bytes of modelCode on disk; in memory the code is kept apart.
  std::array<float, kParamSlots> param{};
  FixedText<4> modelCode{"TH35"};
  std::int16_t nParams = 2;
  std::array<bool, kFixedFlags> paramFixed{};
};

struct DataSet {
  FixedText<8> dataSetName{"DEFAULT"};
  FixedText<4> testCode{"FCON"};

  std::array<float, kMaxPoints> obsTime{};      // time units
  std::array<float, kMaxPoints> obsDrawdown{};  // drawdown units (flow for D tests)
  std::array<float, kMaxPoints> calcDrawdown{};
  std::int16_t nPoints = 0;       // active points, first
  std::int16_t nPointsTotal = 0;  // including masked points behind them
  float obsRadius = 0;            // radius units

  std::array<float, kMaxFlow> flowTime{};
  std::array<float, kMaxFlow> flowRate{};
  std::int16_t nFlow = 0;
  std::int16_t nFlowTotal = 0;

  FixedText<30> client, location, county;
  FixedText<5> obsWellNo;
  FixedText<30> project;
  FixedText<10> testDate;
  FixedText<30> aquiferName;
  FixedText<5> pumpWellNo;

  float testRate = 0;  // flow (F, V), drawdown (D), slug head (S)
  float wellDepth = 0, aquiferThickness = 0, casingRadius = 0, waterTable = 0;
  float pumpDuration = 0;  // time units
  float pumpScreenTop = 0, pumpScreenBottom = 0, obsScreenTop = 0, obsScreenBottom = 0;
  std::array<float, 2> screenSpare{};

  // Unit codes 1..4 (see the unit tables).
  std::int16_t unitTime = 1, unitDrawdown = 1, unitFlowVolume = 1, unitFlowTime = 1,
               unitDistance = 1, unitRadius = 1, unitTransVolume = 1, unitTransLength = 1,
               unitTransTime = 1;

  ModelParameters model;

  // Results.
  float fitError = 0;                  // RMS of log10(calc/obs) over the active points, decades
  float fitErrorPercent = 0;           // 100 x (10^fitError - 1)
  std::array<float, 10> resolution{};  // packed lower triangle, rows: R11 R21 R22 R31 ...
  std::array<std::array<float, kMaxModelParams>, 2 * kMaxModelParams> eqModel{};
  std::array<float, kMaxModelParams> paramLow{}, paramHigh{};
  std::array<float, 2 * kMaxModelParams> eqModelError{};

  PlotPlate plate;
  AxisSettings axes;

  // Bytes carried through the file unread (see the data set file layout).
  float reservedReal = 0;
  std::uint8_t reservedByte = 0;
};

}  // namespace veldo
