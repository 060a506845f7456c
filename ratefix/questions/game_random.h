#pragma once
// The game's random generator: 32-bit linear congruential, seed * 134775813 + 1. One instance
// serves the shuffle of the pool and the order of the answers.
#include <cstdint>

namespace ratefix {

class GameRandom {
 public:
  uint32_t seed = 0;

  // 0 .. range-1: the upper 32 bits of the advanced seed times range.
  uint32_t Random(uint32_t range) {
    seed = seed * 134775813u + 1u;
    return uint32_t((uint64_t(seed) * range) >> 32);
  }
  // Seeds from the milliseconds since local midnight (platform::millisecondsSinceMidnight,
  // which tests pin with platform::setTimeOfDaySource).
  void Randomize();
};

GameRandom& gameRandom();

}  // namespace ratefix
