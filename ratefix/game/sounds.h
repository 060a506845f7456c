#pragma once
// The game's five built-in sounds: "xxba" click on an answer, "xxbb" a new question, "xxbc" right,
// "xxbd" wrong, "xxbe" a player has won. Window thread only.
#include <functional>
#include <string>
#include <string_view>

#include "ratefix/game/wave_resources.h"

namespace ratefix {

// The code shown for a sound that is not among the resources.
inline constexpr int ResourceNameNotFound = 1814;

// The sound option ("&Sounds abspielen"); on at start.
void SetSoundOption(bool on);
bool SoundOption();

// The resource of that name, compared without regard to case; nullptr when there is none.
const WaveResource* FindWaveResource(std::string_view name);

// With the sound option on, plays the named sound, at once or (wait) to its end; a sound still
// playing stops. A waited sound that cannot play (no device) takes its length all the same. A
// name without resource shows "Fehler Nummer 1814", caption "Fehler!".
void PlaySoundResource(const std::string& name, bool wait);

// How a waiting PlaySoundResource waits: the waiter polls ended() until it is true. A window
// installs one that keeps itself painted; without one the call blocks. Returns the waiter before.
using SoundWaiter = std::function<void(const std::function<bool()>& ended)>;
SoundWaiter SetSoundWaiter(SoundWaiter waiter);

}  // namespace ratefix
