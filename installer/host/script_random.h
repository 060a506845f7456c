#pragma once
// The random generator of install scripts: seed := seed * 134775813 + 1, the result is the high
// half of seed * range. It starts at 0 in every run, so every run draws the same numbers.
#include <cstdint>

namespace installer {

class ScriptRandom {
 public:
  int32_t next(int32_t range) {
    seed_ = seed_ * 134775813u + 1u;
    return int32_t(uint32_t((uint64_t(seed_) * uint64_t(uint32_t(range))) >> 32));
  }

 private:
  uint32_t seed_ = 0;
};

}  // namespace installer
