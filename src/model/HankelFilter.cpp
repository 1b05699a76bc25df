#include "model/HankelFilter.h"

#include <cmath>
#include <cstdio>

namespace veldo {

namespace {

constexpr float kLnOffset = 26.306681f;   // ln(lambda_k B) = 0.2 k - kLnOffset
constexpr float kStepUp = 1.2214028f;     // e^0.2
constexpr float kStepDown = 0.81873077f;  // e^-0.2

// Filter position nearest to lambda = g, or -1 when g lies so far off that it has none.
int startIndex(float g, float b) {
  const double pos = 5.0 * (std::log(g * b) + kLnOffset) + 0.5;
  if (!(std::fabs(pos) < 1.0e6)) return -1;
  return static_cast<int>(pos);  // integer part
}

// One tail of the filter sum, grown one term per pass.
struct Side {
  int index;
  float abscissa;
  double older = 1.0e30, newer = 1.0e30;  // |term| of the two previous tested terms
  bool done = false;
};

void noValuesMessage(const ModelHooks& hooks) {
  hooks.print(" NO NONZERO FUNCTION VALUES WITHINFILTER RANGE (HANKL)");
}

}  // namespace

float DHANKL(float& g, FunctionRef<double(float)> f, float b, float& tol, int order,
             const ModelHooks& hooks) {
  if (order != 0 && order != 1) {
    char line[80];
    std::snprintf(line, sizeof line, "%5d HANKEL TRANSFORM NOT AVAILABLE- USE 0 OR 1", order);
    hooks.print(line);
    return 0.0f;
  }
  bool firstAttempt = true;
  if (tol <= 1.0e-8f) tol = 1.0e-7f;
  const int offset = kHankelPoints * order;
  auto weight = [&](int pos) { return kHankelWeights[static_cast<std::size_t>(pos - 1 + offset)]; };

  for (;;) {
    int l = 141;
    if (g > 0.0f) l = startIndex(g, b);
    const float lambda0 = std::exp(0.2f * static_cast<float>(l) - kLnOffset) / b;
    if (l < 1 || l > kHankelPoints) {
      char line[80];
      std::snprintf(line, sizeof line, " STARTING VALUE G = %11.2E IS OFF FILTER EDGE",
                    static_cast<double>(g));
      hooks.print(line);
    } else {
      double term = f(lambda0) * weight(l);
      double sum = term;
      double m = std::fabs(term);
      Side up{l, lambda0}, down{l, lambda0};
      double q = 1.0e30;
      // Tests whether a tail is negligible; the trackers move on after every tested term.
      auto test = [&](Side& s, double t) {
        q = std::fabs(sum * tol);
        if (q > s.older && q > s.newer && q > std::fabs(t) && std::fabs(tol * m) > std::fabs(t))
          s.done = true;
        s.older = s.newer;
        s.newer = std::fabs(t);
      };
      for (;;) {
        if (!up.done) {
          if (hooks.aborted()) return 0.0f;
          if (++up.index > kHankelPoints) {
            up.done = true;
          } else {
            up.abscissa *= kStepUp;
            term = f(up.abscissa) * weight(up.index);
            sum += term;
            m = std::fmax(m, std::fabs(term));
            if (up.index > l + 5) test(up, term);
          }
        }
        if (!down.done) {
          if (hooks.aborted()) return 0.0f;
          if (--down.index < 1) {
            down.done = true;
          } else {
            down.abscissa *= kStepDown;
            term = f(down.abscissa) * weight(down.index);
            sum += term;
            m = std::fmax(m, std::fabs(term));
            if (down.index <= l - 5) test(down, term);
          }
        }
        if (up.done && down.done) return static_cast<float>(sum * 1.0e-20 / b);
        if (q == 0.0) break;  // only zero function values so far
      }
    }
    // Rescue: look for the function once more over the whole filter range.
    if (!firstAttempt) {
      noValuesMessage(hooks);
      return 0.0f;
    }
    firstAttempt = false;
    // Coarse scan for the part of the range where the function lives.
    double best = 0.0;
    float bestLambda = 0.0f;
    float lambda = 4.5921118e-12f / b;
    for (int j = 0; j < 10; ++j) {
      const double v = std::fabs(f(lambda) * kHankelWeights[static_cast<std::size_t>(28 * j)]);
      if (v > best) {
        best = v;
        bestLambda = lambda;
      }
      lambda *= 270.42642f;
    }
    if (best == 0.0) {
      noValuesMessage(hooks);
      return 0.0f;
    }
    g = bestLambda;
  }
}

}  // namespace veldo
