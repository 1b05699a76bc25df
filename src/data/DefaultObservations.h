#pragma once
// The observations of the built-in data set, kept as data.

#include <array>

namespace veldo {

constexpr int kDefaultPoints = 58;
struct DefaultObservation {
  float time;      // min
  float drawdown;  // feet
};
extern const std::array<DefaultObservation, kDefaultPoints> kDefaultObservations;

}  // namespace veldo
