#pragma once
// The game's random generator: 32-bit linear congruential, seed * 134775813 + 1. One instance
// serves the shuffle of the pool and the order of the answers.
#include <cstdint>
#include <functional>

namespace ratefix {

class GameRandom {
 public:
  uint32_t seed = 0;

  // 0 .. range-1: the upper 32 bits of the advanced seed times range.
  uint32_t Random(uint32_t range) {
    seed = seed * 134775813u + 1u;
    return uint32_t((uint64_t(seed) * range) >> 32);
  }
  // Seeds from the milliseconds since local midnight.
  void Randomize();
};

GameRandom& gameRandom();

// Tests pin the time of day that Randomize reads; an empty function restores the clock.
void setTimeOfDaySource(std::function<uint32_t()> source);

}  // namespace ratefix
