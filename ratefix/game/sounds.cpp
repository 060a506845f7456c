/*
 * Looks a sound up by name among the built-in wave images and hands it to the platform player,
 * returning at once or holding the caller until the sound has ended. The option flag is tested
 * before the lookup, so with sound off even an unknown name passes without a message. A waiting
 * call goes through the installed waiter, or blocks when there is none.
 */
#include "ratefix/game/sounds.h"

#include <atomic>
#include <string>
#include <utility>

#include "platform/audio/play_sound.h"
#include "platform/audio/wave_image.h"
#include "platform/core/clock.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace ratefix {
namespace {

std::atomic<bool> soundOption{true};

SoundWaiter& waiter() {
  static SoundWaiter w;
  return w;
}

}  // namespace

void SetSoundOption(bool on) { soundOption = on; }
bool SoundOption() { return soundOption; }

const WaveResource* FindWaveResource(std::string_view name) {
  for (size_t i = 0; i < WaveResourceCount; ++i)
    if (platform::equalsIgnoreCase(WaveResources[i].name, name)) return &WaveResources[i];
  return nullptr;
}

void PlaySoundResource(const std::string& name, bool wait) {
  if (!soundOption) return;
  const WaveResource* r = FindWaveResource(name);
  if (!r) {
    platform::showMessage("Fehler Nummer " + std::to_string(ResourceNameNotFound), "Fehler!",
                          platform::MsgIcon::None, platform::MsgButtons::Ok);
    return;
  }
  std::string_view image(reinterpret_cast<const char*>(r->image), r->size);
  if (!wait) {
    platform::playSound(image, false);
    return;
  }
  // A sound that cannot play (no device, a broken driver) still takes its time, so that what
  // the game shows meanwhile stays as long as with sound.
  const uint32_t start = platform::tickCount();
  const auto parsed = platform::parseWaveImage(image);
  // An image that does not parse counts as length 0, so the timed wait ends at its first check.
  const uint32_t length = parsed ? parsed->milliseconds() : 0;
  const auto lengthPassed = [start, length] { return platform::tickCount() - start >= length; };
  if (!waiter()) {
    if (!platform::playSound(image, true))
      while (!lengthPassed()) platform::sleepMs(1);
    return;
  }
  // The waiter gets the end condition that fits: player idle, or length elapsed.
  if (platform::playSound(image, false))
    waiter()([] { return !platform::soundPlaying(); });
  else
    waiter()(lengthPassed);
}

// Handing back the former waiter lets the caller restore it later.
SoundWaiter SetSoundWaiter(SoundWaiter w) { return std::exchange(waiter(), std::move(w)); }

}  // namespace ratefix
