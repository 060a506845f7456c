/*
 * Holds the one melody that all callers read and write.
 */
#include "ratefix/music/melody.h"

namespace ratefix {

TMelody& CurrentMelody() {
  static TMelody melody;
  return melody;
}

}  // namespace ratefix
