#pragma once
// Playing a wave image from memory, one sound at a time.
#include <chrono>
#include <string_view>

namespace platform {

// Plays a RIFF/WAVE image (PCM, 8 or 16 bits). A sound still playing stops first. With wait the
// call returns when the sound has ended, otherwise at once. False, with nothing playing, when the
// image is no playable wave or no device could be opened. The image is copied.
//
// The device stays open between sounds, so a sound starts at once and a waited one returns as
// soon as the device has played it; it is closed in the background after some seconds without
// sound, and left to the system when the process ends.
bool playSound(std::string_view image, bool wait);

// Stops the sound that is playing, if any, and closes the device.
void stopSound();

// True while a sound started without waiting has not yet ended.
bool soundPlaying();

// How long the device stays open after a sound (10 s); returns the time before. For tests.
std::chrono::milliseconds setSoundDeviceIdleTime(std::chrono::milliseconds idle);

}  // namespace platform
