#pragma once
// Playing a wave image from memory, one sound at a time.
#include <string_view>

namespace platform {

// Plays a RIFF/WAVE image (PCM, 8 or 16 bits). A sound still playing stops first. With wait the
// call returns when the sound has ended, otherwise at once. False, with nothing playing, when the
// image is no playable wave or no device could be opened. The image is copied.
bool playSound(std::string_view image, bool wait);

// Stops the sound that is playing, if any.
void stopSound();

// True while a sound started without waiting has not yet ended.
bool soundPlaying();

}  // namespace platform
