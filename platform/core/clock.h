#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start, wrapping like the system tick counter.
uint32_t tickCount();
void sleepMs(uint32_t ms);

// Milliseconds since local midnight (0 to 86,399,999), the time of day of the wall clock.
uint32_t millisecondsSinceMidnight();

// Tests pin the time of day; an empty function restores the wall clock.
void setTimeOfDaySource(std::function<uint32_t()> source);

}  // namespace platform
