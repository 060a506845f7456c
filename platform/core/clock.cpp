/*
 * Supplies a millisecond counter, a sleep, and a local time of day that an installed function can
 * replace; a mutex guards that function.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

std::mutex& sourceMutex() {
  static std::mutex m;
  return m;
}
std::function<uint32_t()>& timeOfDaySource() {
  static std::function<uint32_t()> source;
  return source;
}

// At 01:02:03.500 local time the result is 3723 * 1000 + 500 = 3723500.
uint32_t wallClockTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return uint32_t(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                  now.tv_nsec / 1000000);
}

}  // namespace

uint32_t tickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // Cutting to 32 bits wraps the count after about 49.7 days; unsigned subtraction still measures
  // shorter spans.
  return static_cast<uint32_t>(ms.count());
}

void sleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint32_t millisecondsSinceMidnight() {
  std::function<uint32_t()> source;
  {
    std::lock_guard lock(sourceMutex());
    // Copied under the lock but called after its release, so a source may install another one
    // without deadlock.
    source = timeOfDaySource();
  }
  return source ? source() : wallClockTimeOfDay();
}

void setTimeOfDaySource(std::function<uint32_t()> source) {
  std::lock_guard lock(sourceMutex());
  timeOfDaySource() = std::move(source);
}

}  // namespace platform
