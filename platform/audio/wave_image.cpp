/*
 * Reads and writes RIFF/WAVE images in memory, putting numbers together byte by byte as
 * little-endian whatever the machine's own order. Parsing walks the chunks after the 12-byte
 * header, needs the format chunk before the data chunk and returns a view of the first data chunk.
 * Writing produces a 44-byte header followed by the samples.
 */
#include "platform/audio/wave_image.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

uint32_t le32(std::string_view s, size_t at) {
  // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher
  // ones.
  auto b = [&](size_t i) { return uint32_t(uint8_t(s[at + i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}
uint16_t le16(std::string_view s, size_t at) {
  return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char(v >> (8 * i) & 0xFF);
}
void put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}

}  // namespace

std::optional<WaveImage> parseWaveImage(std::string_view image) {
  if (image.size() < 12 || image.substr(0, 4) != "RIFF" || image.substr(8, 4) != "WAVE")
    return std::nullopt;
  std::optional<WaveFormat> format;
  size_t at = 12;
  // at never passes the end of the image, so the subtraction cannot wrap.
  while (image.size() - at >= 8) {
    std::string_view id = image.substr(at, 4);
    // Held in 64 bits so that a size near 0xFFFFFFFF cannot wrap next back to an earlier position.
    uint64_t size = le32(image, at + 4);
    size_t body = at + 8;
    size_t available = image.size() - body;
    if (id == "fmt ") {
      if (size < 16 || available < 16) return std::nullopt;
      WaveFormat f;
      f.formatTag = le16(image, body);
      f.channels = le16(image, body + 2);
      f.samplesPerSec = le32(image, body + 4);
      f.avgBytesPerSec = le32(image, body + 8);
      f.blockAlign = le16(image, body + 12);
      f.bitsPerSample = le16(image, body + 14);
      // More channels than the layer plays could also wrap the block size to 0.
      if (f.formatTag != WAVE_FORMAT_PCM || f.channels == 0 || f.channels > 8 ||
          (f.bitsPerSample != 8 && f.bitsPerSample != 16))
        return std::nullopt;
      // Derived fields are recomputed: a wrong header value must not mislead the device.
      format = pcmFormat(f.samplesPerSec, f.bitsPerSample, f.channels);
    } else if (id == "data") {
      if (!format) return std::nullopt;
      size_t n = size_t(std::min<uint64_t>(size, available));
      // blockAlign is at least 1 after the checks on the format chunk. With 4-byte frames, 10
      // bytes become 8.
      n -= n % format->blockAlign;
      return WaveImage{*format, image.substr(body, n)};
    }
    uint64_t next = body + size + (size & 1);  // chunks are padded to even length
    if (next >= image.size()) break;
    at = size_t(next);
  }
  return std::nullopt;
}

std::string makeWaveImage(const WaveFormat& f, std::string_view samples) {
  std::string s = "RIFF";
  // 36 is the WAVE tag (4), the format chunk (8 + 16) and the data chunk's header (8). The pad
  // byte counts here but not in the data size: three sample bytes give 40 here and 3 there.
  put32(s, uint32_t(36 + samples.size() + (samples.size() & 1)));
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, f.formatTag);
  put16(s, f.channels);
  put32(s, f.samplesPerSec);
  put32(s, f.avgBytesPerSec);
  put16(s, f.blockAlign);
  put16(s, f.bitsPerSample);
  s += "data";
  put32(s, uint32_t(samples.size()));
  s += samples;
  if (samples.size() & 1) s += '\0';
  return s;
}

}  // namespace platform
