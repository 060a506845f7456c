#pragma once
// The values of one synthesized tone: a sine with a linear attack over the first tenth and a
// linear release over the last tenth, at peak 16128, as signed 16-bit values at 88200 values per
// second, optionally fed through a 0.2 s echo ring.
#include <array>
#include <cstdint>

namespace ratefix {

inline constexpr int EchoValues = 17640;        // 0.2 s
inline constexpr int MaxToneValues = 88200;     // the longest tone: 10 units of 100 ms

// The echo's memory; it lives on from tone to tone.
struct TEchoRing {
  std::array<float, EchoValues> values{};  // positions 1..EchoValues at index position - 1
  int position = 1;                        // the position last used
};

// Values 0 to n (n + 1 of them, n below MaxToneValues) of a tone of the frequency (0: silence)
// into out. Every value advances the ring position; with echo, each value adds what the ring
// holds there and leaves 0.3 of the sum in its place.
void ComputeTone(int frequency, int n, bool echo, TEchoRing& ring, int16_t* out);

}  // namespace ratefix
