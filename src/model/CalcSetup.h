#pragma once
// The parts of the forward calculation that come before the loop over the observations:
// the test letters, the scale factors in metres and seconds, the screen geometry, and the
// model function with or without its table.

#include <cstdint>

#include "data/DataSet.h"
#include "model/ForwardSettings.h"
#include "model/Hantush.h"
#include "model/ModelHooks.h"
#include "model/PenetrationGeometry.h"

namespace veldo {

enum class ModelKind { TH35, HT60, HT64, NU75, Other };  // Other is computed as TH35

ModelKind modelKind(const FixedText<4>& modelCode);

struct CalcSetup {
  ModelKind model = ModelKind::TH35;
  bool useTable = false;  // interpolate the model table instead of calling the function
  char testType = 'F';    // D, F, V or S
  char wellType = 'O';    // F (pumped well), O or P
  bool recovery = false;
  int nTotal = 0;   // observations computed (nPointsTotal within the arrays)
  int nActive = 0;  // of which the first ones enter the fitting error
  int nFlow = 0;    // active rate steps of a variable-rate test
  // Model argument at data time t: argFactor / t (NU75: ts = argFactor x t).
  float argFactor = 0.0f;
  // Drawdown (discharge for a D test) in data units per unit of the model function.
  float responseScale = 0.0f;
  PenetrationGeometry geo;
  HantushInputs hantush;
};

// Steps before the observations: reads the data set and writes back what the calculation
// settles there (a thickness of 200 for HT64 and NU75 when none is given; the observation
// screen of a pumped well or a piezometer).
CalcSetup prepareCalc(DataSet& ds, const ForwardSettings& settings);

// The model function F of the calculation: the function itself (direct) and, when the
// setup says so, the spline through the model table instead (operator()). The functions
// compute in double precision; their value is kept in single precision, as every caller of
// a model function keeps it, and the calculation goes on in single precision.
class ModelEvaluator {
 public:
  ModelEvaluator(const CalcSetup& setup, const ForwardSettings& settings, ModelTable& table,
                 const AbortPoll& aborted, const MessageSink& print)
      : s_(setup), seriesTol_(settings.seriesTol), table_(table), hooks_{aborted, print} {}

  // The model function at argument x (u, or ts for NU75). An argument that is not positive
  // (or not a number) has no drawdown: the result is then NaN, which the caller replaces.
  float direct(float x) const;
  // What the calculation uses at an observation: the table or the function.
  float operator()(float x) const;

 private:
  const CalcSetup& s_;
  float seriesTol_;
  ModelTable& table_;
  ModelHooks hooks_;  // abort polls and the lines of the model functions
};

}  // namespace veldo
