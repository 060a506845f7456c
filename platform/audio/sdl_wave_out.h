#pragma once
// Wave output through SDL's audio subsystem (only that subsystem is initialised). SDL converts
// any PCM format the layer accepts, so every device announces every format. SDL_AUDIODRIVER
// chooses the driver: "disk" records the output to SDL_DISKAUDIOFILE, "dummy" plays into nothing.
// SDL installs no signal handlers.
#include <memory>

#include "platform/audio/wave_out.h"

namespace platform {

// The process's SDL backend, made on first use (the driver is chosen then).
std::shared_ptr<WaveOutBackend> sdlWaveOutBackend();

}  // namespace platform
