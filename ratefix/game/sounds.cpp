#include "ratefix/game/sounds.h"

#include <atomic>
#include <string>
#include <utility>

#include "platform/audio/play_sound.h"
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
  // A sound that cannot play (no device) is left out silently; the game goes on without it.
  if (!wait || !waiter()) {
    platform::playSound(image, wait);
    return;
  }
  if (platform::playSound(image, false)) waiter()([] { return !platform::soundPlaying(); });
}

SoundWaiter SetSoundWaiter(SoundWaiter w) { return std::exchange(waiter(), std::move(w)); }

}  // namespace ratefix
