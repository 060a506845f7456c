/*
 * Computes one tone value by value: a sine under a linear fade in and out, plus an optional echo,
 * rounded and clamped to 16 bits. The loop includes n, so out must hold n + 1 values.
 */
#include "per_value_tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace ratefix;

namespace {

class SineSteps {
 public:
  static constexpr int Block = 16;
  explicit SineSteps(double f) : f_(f) {
    for (int k = 0; k < Block; ++k) {
      const double angle = 2 * std::numbers::pi * f * k / 44100;
      cos_[k] = std::cos(angle);
      sin_[k] = std::sin(angle);
    }
  }
  // Must be called with i ascending from a multiple of Block: only there are sine and cosine
  // computed afresh, and the values between come from them by the angle addition formula.
  double at(int i, double t) {
    const int k = i % Block;
    if (k == 0) {
      const double arg = 2 * std::numbers::pi * t * f_;
      s0_ = std::sin(arg);
      c0_ = std::cos(arg);
      return s0_;
    }
    return s0_ * cos_[k] + c0_ * sin_[k];
  }

 private:
  double f_;
  double cos_[Block], sin_[Block];
  double s0_ = 0, c0_ = 1;
};

}  // namespace

void PerValueTone(int frequency, int n, bool echo, TEchoRing& ring, int16_t* out) {
  const double f = frequency;
  SineSteps sine(f);
  double t = 0;
  for (int i = 0; i <= n; ++i) {
    if (++ring.position > EchoValues) ring.position = 1;
    double v = 0;
    if (f != 0) {
      double amplitude = 32256;
      const double x = double(i) / n;
      if (x <= 0.1) amplitude = (10.0 * i / n) * 32256;
      if (x >= 0.9) amplitude = (10.0 - 10.0 * i / n) * 32256;
      v = sine.at(i, t) * amplitude / 2;
    }
    if (echo) {
      // position counts from 1. The stored value includes the old echo, so repeats fade by 0.3
      // each time.
      float& e = ring.values[size_t(ring.position - 1)];
      v += e;
      e = float(0.3 * v);
    }
    out[i] = int16_t(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
    t += 1.0 / 44100;
  }
}
