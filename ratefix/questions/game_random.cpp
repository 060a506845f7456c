#include "ratefix/questions/game_random.h"

#include <sys/time.h>

#include <ctime>
#include <utility>

namespace ratefix {

namespace {

uint32_t millisecondsSinceMidnight() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  time_t secs = now.tv_sec;
  localtime_r(&secs, &local);
  return uint32_t(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                  now.tv_usec / 1000);
}

std::function<uint32_t()>& timeOfDaySource() {
  static std::function<uint32_t()> source;
  return source;
}

}  // namespace

void GameRandom::Randomize() {
  seed = timeOfDaySource() ? timeOfDaySource()() : millisecondsSinceMidnight();
}

GameRandom& gameRandom() {
  static GameRandom instance;
  return instance;
}

void setTimeOfDaySource(std::function<uint32_t()> source) { timeOfDaySource() = std::move(source); }

}  // namespace ratefix
