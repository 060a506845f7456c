#pragma once
// The tone loop as it stood before the synthesizer worked in blocks: per value it divided for
// the envelope, tested for a block start and rounded through libm. The benchmark's peer.
#include <cstdint>

#include "ratefix/music/tone_values.h"

void PerValueTone(int frequency, int n, bool echo, ratefix::TEchoRing& ring, int16_t* out);
