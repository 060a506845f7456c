#include "ratefix/music/tone_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

namespace ratefix {
namespace {

// The sine is taken exactly (one sin and cos) at the first value of every block of 16; in
// between, the phase is turned on by the angle of the steps taken since.
constexpr int Block = 16;
constexpr int Blocks = (MaxToneValues + Block - 1) / Block;
constexpr double Peak = 32256;

// The time of every block's first value, summed value by value (t += 1/44100) as the tones have
// always been timed; the same for every tone, so summed once.
const double* BlockStarts() {
  static const std::vector<double> starts = [] {
    std::vector<double> s(Blocks);
    double t = 0;
    for (int i = 0; i < Blocks * Block; ++i) {
      if (i % Block == 0) s[size_t(i / Block)] = t;
      t += 1.0 / 44100;
    }
    return s;
  }();
  return starts.data();
}

// Values below attackEnd are the attack (i / n <= 0.1), those from releaseBegin on the release
// (i / n >= 0.9): found once per tone with the very comparisons each value used to make.
struct Envelope {
  int n, attackEnd, releaseBegin;

  explicit Envelope(int n)
      : n(n),
        attackEnd(First(n / 10, [n](int i) { return double(i) / n > 0.1; })),
        releaseBegin(First(n - n / 10, [n](int i) { return double(i) / n >= 0.9; })) {}

  double Attack(int i) const { return (10.0 * i / n) * Peak; }
  double Release(int i) const { return (10.0 - 10.0 * i / n) * Peak; }
  double At(int i) const { return i < attackEnd ? Attack(i) : i >= releaseBegin ? Release(i) : Peak; }

  // Scales the sine values of i0 .. i0 + len - 1 by the amplitude and halves them.
  template <class Length>
  void Apply(int i0, Length len, double* v) const {
    const int i1 = i0 + len;
    if (i0 >= attackEnd && i1 <= releaseBegin) {
      for (int k = 0; k < len; ++k) v[k] = v[k] * Peak / 2;
    } else if (i1 <= attackEnd) {
      for (int k = 0; k < len; ++k) v[k] = v[k] * Attack(i0 + k) / 2;
    } else if (i0 >= releaseBegin) {
      for (int k = 0; k < len; ++k) v[k] = v[k] * Release(i0 + k) / 2;
    } else {
      for (int k = 0; k < len; ++k) v[k] = v[k] * At(i0 + k) / 2;
    }
  }

 private:
  // The first i in 0..n + 1 for which reached(i) holds; reached grows monotonically with i.
  template <class Reached>
  int First(int guess, Reached reached) const {
    int i = std::clamp(guess, 0, n + 1);
    while (i > 0 && reached(i - 1)) --i;
    while (i <= n && !reached(i)) ++i;
    return i;
  }
};

// Adds the ring's values from index next on and leaves 0.3 of each sum there; returns the index
// after the last one used.
template <class Length>
int AddEcho(TEchoRing& ring, int next, double* v, Length len) {
  float* r = ring.values.data();
  if (next + len <= EchoValues) {
    for (int k = 0; k < len; ++k) {
      const double x = v[k] + r[next + k];
      r[next + k] = float(0.3 * x);
      v[k] = x;
    }
    return next + len == EchoValues ? 0 : next + len;
  }
  for (int k = 0; k < len; ++k) {
    const double x = v[k] + r[next];
    r[next] = float(0.3 * x);
    v[k] = x;
    if (++next == EchoValues) next = 0;
  }
  return next;
}

// To the nearest integer, halves to even: in the default rounding mode, adding 1.5 * 2^52 leaves
// no bits for a fraction. No value needs holding to 16 bits: the tone's peak is 16128 and the
// echo, fed back at 0.3, adds at most 0.3 / 0.7 of that.
template <class Length>
void Round16(const double* v, Length len, int16_t* out) {
  constexpr double Shift = 6755399441055744.0;
  for (int k = 0; k < len; ++k) out[k] = int16_t(int((v[k] + Shift) - Shift));
}

struct Tone {
  double f;
  bool echo;
  Envelope envelope;
  double cosStep[Block], sinStep[Block];

  Tone(int frequency, int n, bool echo) : f(frequency), echo(echo), envelope(n) {
    for (int k = 0; k < Block; ++k) {
      const double angle = 2 * std::numbers::pi * f * k / 44100;
      cosStep[k] = std::cos(angle);
      sinStep[k] = std::sin(angle);
    }
  }

  // The values i0 .. i0 + len - 1 of one block; len is a constant for the full blocks, so their
  // loops have a fixed length.
  template <class Length>
  int Compute(int i0, Length len, int next, TEchoRing& ring, int16_t* out) const {
    double v[Block];
    if (f != 0) {
      const double arg = 2 * std::numbers::pi * BlockStarts()[i0 / Block] * f;
      const double s0 = std::sin(arg), c0 = std::cos(arg);
      for (int k = 0; k < len; ++k) v[k] = s0 * cosStep[k] + c0 * sinStep[k];
      envelope.Apply(i0, len, v);
    } else {
      std::fill(v, v + len, 0.0);
    }
    if (echo) next = AddEcho(ring, next, v, len);
    Round16(v, len, out + i0);
    return next;
  }
};

}  // namespace

void ComputeTone(int frequency, int n, bool echo, TEchoRing& ring, int16_t* out) {
  const Tone tone(frequency, n, echo);
  const int count = n + 1;
  const int full = count - count % Block;
  int next = ring.position % EchoValues;  // the index after the position last used
  for (int i0 = 0; i0 < full; i0 += Block) next = tone.Compute(i0, std::integral_constant<int, Block>(), next, ring, out);
  if (full < count) tone.Compute(full, count - full, next, ring, out);
  ring.position = (ring.position - 1 + count) % EchoValues + 1;
}

}  // namespace ratefix
