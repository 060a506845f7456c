/*
 * Feeds an SDL audio device from a WaveSource. Opening through the backend creates a stream whose
 * callback, run on SDL's audio thread, pulls bytes from the source and pads a shortfall with
 * silence. Destroying the stream closes the device, so the source must outlive it. If SDL's audio
 * subsystem does not start, the error text is kept, and the backend then reports no devices and
 * refuses to open any.
 */
#include "platform/audio/sdl_wave_out.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/core/text.h"

namespace platform {
namespace {

std::string sdlError() { return "SDL: " + utf8ToWin1252(SDL_GetError()); }

class SdlStream final : public WaveStream {
 public:
  SdlStream(WaveSource& source) : source_(source) {}
  ~SdlStream() override {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running fill
  }

  MMRESULT open(const char* name, const WaveFormat& f, std::string& detail) {
    SDL_AudioSpec want{}, have{};
    want.freq = int(f.samplesPerSec);
    want.format = f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = uint8_t(f.channels);
    // About 10 ms per fill: a finished buffer is reported that much after its last byte left.
    uint32_t frames = std::max<uint32_t>(256, f.samplesPerSec / 100);
    // Rounds up to a power of two between 256 and 8192: 44100 Hz asks for 441 frames and gets 512,
    // about 11.6 ms.
    uint16_t pow2 = 256;
    while (pow2 < frames && pow2 < 8192) pow2 = uint16_t(pow2 * 2);
    want.samples = pow2;
    want.callback = &SdlStream::fill;
    want.userdata = this;
    // No changes are allowed, so SDL converts where the hardware differs and fill delivers the
    // format asked for.
    device_ = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (!device_) {
      detail = sdlError();
      return MMSYSERR_ALLOCATED;
    }
    silence_ = have.silence;
    // An opened device starts paused, so no fill runs before silence_ is set.
    SDL_PauseAudioDevice(device_, 0);
    return MMSYSERR_NOERROR;
  }

 private:
  static void SDLCALL fill(void* self, Uint8* out, int len) {
    auto* s = static_cast<SdlStream*>(self);
    size_t n = s->source_.pull(out, size_t(len));
    // SDL expects the whole buffer to be written. Silence is 0x80 for unsigned 8-bit samples and 0
    // for 16-bit ones.
    if (n < size_t(len)) std::memset(out + n, s->silence_, size_t(len) - n);
  }

  WaveSource& source_;
  SDL_AudioDeviceID device_ = 0;
  uint8_t silence_ = 0;
};

class SdlWaveOut final : public WaveOutBackend {
 public:
  SdlWaveOut() {
    // SIGINT and SIGTERM stay the program's: SDL's handlers would turn them into events that
    // nobody reads, and the process could no longer be ended.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) initError_ = sdlError();
  }
  ~SdlWaveOut() override {
    if (initError_.empty()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  uint32_t deviceCount() override {
    if (!initError_.empty()) return 0;
    int n = SDL_GetNumAudioDevices(0);
    return n > 0 ? uint32_t(n) : 0;
  }

  MMRESULT capabilities(uint32_t id, WaveOutCaps& caps, std::string& detail) override {
    if (!initError_.empty()) {
      detail = initError_;
      return MMSYSERR_NODRIVER;
    }
    caps = WaveOutCaps{};
    std::string name = id == WAVE_MAPPER ? std::string("Standardger\xE4t") : deviceName(id);
    // The last byte stays zero from the reset above, so a cut name is still terminated.
    std::strncpy(caps.name, name.c_str(), sizeof caps.name - 1);
    caps.formats = WAVE_FORMAT_ALL;
    caps.channels = 2;
    return MMSYSERR_NOERROR;
  }

  MMRESULT open(uint32_t id, const WaveFormat& format, WaveSource& source,
                std::unique_ptr<WaveStream>& stream, std::string& detail) override {
    if (!initError_.empty()) {
      detail = initError_;
      return MMSYSERR_NODRIVER;
    }
    // A null name makes SDL choose its default device, which serves as WAVE_MAPPER.
    const char* name = nullptr;
    if (id != WAVE_MAPPER) {
      name = SDL_GetAudioDeviceName(int(id), 0);
      if (!name) {
        detail = sdlError();
        return MMSYSERR_BADDEVICEID;
      }
    }
    auto s = std::make_unique<SdlStream>(source);
    MMRESULT r = s->open(name, format, detail);
    if (r == MMSYSERR_NOERROR) stream = std::move(s);
    return r;
  }

 private:
  std::string deviceName(uint32_t id) {
    const char* n = SDL_GetAudioDeviceName(int(id), 0);
    return n ? utf8ToWin1252(n) : std::string();
  }

  std::string initError_;
};

}  // namespace

// The weak pointer lets the backend go with its last user; a later call then makes a new one. The
// lock keeps two threads from each making their own.
std::shared_ptr<WaveOutBackend> sdlWaveOutBackend() {
  static std::mutex m;
  static std::weak_ptr<WaveOutBackend> made;
  std::lock_guard lock(m);
  auto b = made.lock();
  if (!b) {
    b = std::make_shared<SdlWaveOut>();
    made = b;
  }
  return b;
}

}  // namespace platform
