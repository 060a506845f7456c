/*
 * Seeds the generator from the clock and holds the one shared instance.
 */
#include "ratefix/questions/game_random.h"

#include "platform/core/clock.h"

namespace ratefix {

void GameRandom::Randomize() { seed = platform::millisecondsSinceMidnight(); }

GameRandom& gameRandom() {
  static GameRandom instance;
  return instance;
}

}  // namespace ratefix
