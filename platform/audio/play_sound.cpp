#include "platform/audio/play_sound.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/wave_image.h"
#include "platform/audio/wave_out.h"

namespace platform {
namespace {

struct Sound {
  HWAVEOUT device = nullptr;
  WaveHeader header;
  std::string samples;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;

  void waitForEnd() {
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return done; });
  }
  bool hasEnded() {
    std::lock_guard lock(mutex);
    return done;
  }
};

void soundDone(HWAVEOUT, uint32_t message, uintptr_t instance, uintptr_t, uintptr_t) {
  if (message != WOM_DONE) return;
  auto* s = reinterpret_cast<Sound*>(instance);
  {
    std::lock_guard lock(s->mutex);
    s->done = true;
  }
  s->ended.notify_all();
}

class Player {
 public:
  // Made first, the wave output layer outlives a sound still open at exit.
  Player() { waveOutBackend(); }
  ~Player() { stop(); }

  // Stops the current sound, or only the given one if that is still current.
  void stop(const Sound* only = nullptr) {
    std::shared_ptr<Sound> s;
    {
      std::lock_guard lock(mutex_);
      if (only && current_.get() != only) return;
      s = std::move(current_);
    }
    if (!s) return;
    waveOutReset(s->device);
    waveOutUnprepareHeader(s->device, &s->header);
    waveOutClose(s->device);
  }

  bool play(std::string_view image, bool wait) {
    stop();
    auto parsed = parseWaveImage(image);
    if (!parsed) return false;
    auto s = std::make_shared<Sound>();
    s->samples.assign(parsed->samples);
    if (waveOutOpen(&s->device, WAVE_MAPPER, &parsed->format, &soundDone,
                    reinterpret_cast<uintptr_t>(s.get()), CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
      return false;
    s->header.data = s->samples.data();
    s->header.bufferLength = uint32_t(s->samples.size());
    if (waveOutPrepareHeader(s->device, &s->header) != MMSYSERR_NOERROR ||
        waveOutWrite(s->device, &s->header) != MMSYSERR_NOERROR) {
      waveOutUnprepareHeader(s->device, &s->header);
      waveOutClose(s->device);
      return false;
    }
    {
      std::lock_guard lock(mutex_);
      current_ = s;
    }
    if (wait) {
      s->waitForEnd();  // also ends when another thread stops the sound
      stop(s.get());
    }
    return true;
  }

  bool playing() {
    std::lock_guard lock(mutex_);
    return current_ && !current_->hasEnded();
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<Sound> current_;
};

Player& player() {
  static Player p;
  return p;
}

}  // namespace

bool playSound(std::string_view image, bool wait) {
  return player().play(image, wait);
}

void stopSound() { player().stop(); }

bool soundPlaying() { return player().playing(); }

}  // namespace platform
