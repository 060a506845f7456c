#pragma once
// Reading a RIFF/WAVE image held in memory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/wave_out.h"

namespace platform {

struct WaveImage {
  WaveFormat format;
  std::string_view samples;  // points into the image

  // How long the samples play, rounded to whole milliseconds.
  uint32_t milliseconds() const {
    if (format.avgBytesPerSec == 0) return 0;
    return uint32_t((uint64_t(samples.size()) * 1000 + format.avgBytesPerSec / 2) / format.avgBytesPerSec);
  }
};

// The PCM format and sample data of an image; none when it is no PCM wave this layer can play.
// A data chunk longer than the image is cut to what is there; a partial last frame is dropped.
std::optional<WaveImage> parseWaveImage(std::string_view image);

// A PCM wave image of the samples (used by the sound generator and tests).
std::string makeWaveImage(const WaveFormat& format, std::string_view samples);

}  // namespace platform
