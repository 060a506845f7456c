#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping like the system tick counter.
uint32_t tickCount();
void sleepMs(uint32_t ms);

}  // namespace platform
