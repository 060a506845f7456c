#pragma once
// A melody: pitch and duration pairs in playing order.
//   pitch 0 rest, 1..24 the chromatic steps c .. b' of two octaves;
//   duration in eighth notes: 1 eighth, 2 quarter, 4 half, 8 whole.
#include <cstdint>

namespace ratefix {

inline constexpr int MaxMelodyPairs = 100;

struct TMelodyPair {
  uint8_t pitch = 0;
  uint8_t duration = 0;
};

struct TMelody {
  TMelodyPair pairs[MaxMelodyPairs];
  int32_t count = 0;  // pairs in use

  // count held to 0..MaxMelodyPairs, for readers of a block someone else filled
  int usedPairs() const { return count < 0 ? 0 : count > MaxMelodyPairs ? MaxMelodyPairs : count; }
  // Appends a pair; false when the melody is full.
  bool append(uint8_t pitch, uint8_t duration) {
    if (count < 0) count = 0;
    if (count >= MaxMelodyPairs) return false;
    pairs[count++] = {pitch, duration};
    return true;
  }
};

// The program's current melody, written by the sheet conversion and played by the melody editor.
TMelody& CurrentMelody();

}  // namespace ratefix
