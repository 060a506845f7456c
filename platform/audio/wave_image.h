#pragma once
// Reading a RIFF/WAVE image held in memory.
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/wave_out.h"

namespace platform {

struct WaveImage {
  WaveFormat format;
  std::string_view samples;  // points into the image
};

// The PCM format and sample data of an image; none when it is no PCM wave this layer can play.
// A data chunk longer than the image is cut to what is there; a partial last frame is dropped.
std::optional<WaveImage> parseWaveImage(std::string_view image);

// A PCM wave image of the samples (used by the sound generator and tests).
std::string makeWaveImage(const WaveFormat& format, std::string_view samples);

}  // namespace platform
