#pragma once
// The program's wave resources, generated at build time by tools/sounds.
#include <cstddef>

namespace ratefix {

struct WaveResource {
  const char* name;  // in capitals
  const unsigned char* image;  // RIFF/WAVE
  size_t size;
};

extern const WaveResource WaveResources[];
extern const size_t WaveResourceCount;

}  // namespace ratefix
