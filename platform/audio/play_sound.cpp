#include "platform/audio/play_sound.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/audio/wave_image.h"
#include "platform/audio/wave_out.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long the device stays open after a sound: the sounds of a turn follow each other without
// waiting for the device to open or to close, and an idle game holds no device.
constexpr std::chrono::milliseconds DefaultIdleTime{10000};

struct Sound {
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

// On the audio thread, or on the thread that resets the device; takes no lock but the sound's.
void soundDone(HWAVEOUT, uint32_t message, uintptr_t, uintptr_t param1, uintptr_t) {
  if (message != WOM_DONE) return;
  auto* s = reinterpret_cast<Sound*>(reinterpret_cast<WaveHeader*>(param1)->user);
  {
    std::lock_guard lock(s->mutex);
    s->done = true;
  }
  s->ended.notify_all();
}

bool sameFormat(const WaveFormat& a, const WaveFormat& b) {
  return a.formatTag == b.formatTag && a.channels == b.channels && a.samplesPerSec == b.samplesPerSec &&
         a.bitsPerSample == b.bitsPerSample;
}

// An open device and the last sound written to it.
struct Output {
  HWAVEOUT device = nullptr;
  WaveFormat format;
  std::shared_ptr<WaveOutBackend> backend;
  std::shared_ptr<Sound> sound;

  void silence() {
    if (!sound) return;
    waveOutReset(device);  // reports the sound done: a waiter wakes
    waveOutUnprepareHeader(device, &sound->header);
    sound.reset();
  }
  void close() {
    if (!device) return;
    silence();
    waveOutClose(device);
    device = nullptr;
  }
};

// Lock order: the player's mutex, then the device's (inside the layer), then a sound's.
class Player {
 public:
  bool play(std::string_view image, bool wait) {
    std::shared_ptr<Sound> s;
    {
      std::lock_guard lock(mutex_);
      out_.silence();
      auto parsed = parseWaveImage(image);
      if (!parsed || !openFor(parsed->format)) return false;
      s = std::make_shared<Sound>();
      s->samples.assign(parsed->samples);
      s->header.data = s->samples.data();
      s->header.bufferLength = uint32_t(s->samples.size());
      s->header.user = reinterpret_cast<uintptr_t>(s.get());
      if (waveOutPrepareHeader(out_.device, &s->header) != MMSYSERR_NOERROR ||
          waveOutWrite(out_.device, &s->header) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(out_.device, &s->header);
        out_.close();
        return false;
      }
      out_.sound = s;
      idleAt_ = Clock::now() + std::chrono::milliseconds(parsed->milliseconds()) + idleTime_;
      if (!closer_.joinable()) closer_ = std::thread([this] { closeWhenIdle(); });
    }
    wake_.notify_all();
    if (wait) s->waitForEnd();  // also ends when another thread stops the sound
    return true;
  }

  void stop() {
    Output out;
    {
      std::lock_guard lock(mutex_);
      out = std::exchange(out_, {});
    }
    out.close();
  }

  bool playing() {
    std::lock_guard lock(mutex_);
    return out_.sound && !out_.sound->hasEnded();
  }

  std::chrono::milliseconds setIdleTime(std::chrono::milliseconds idle) {
    std::lock_guard lock(mutex_);
    return std::exchange(idleTime_, idle);
  }

 private:
  // The open device if it takes the format and belongs to the backend now installed; another
  // one otherwise.
  bool openFor(const WaveFormat& format) {
    auto backend = waveOutBackend();
    if (out_.device && (out_.backend != backend || !sameFormat(out_.format, format))) out_.close();
    if (out_.device) return true;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, &soundDone, 0, CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
      return false;
    out_ = Output{device, format, std::move(backend), nullptr};
    return true;
  }

  // The closer's thread: closes the device once it has been idle for the idle time. Closing waits
  // for the backend, so it happens outside the lock and a new sound opens a device of its own.
  void closeWhenIdle() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!out_.device) {
        wake_.wait(lock);
        continue;
      }
      if (wake_.wait_until(lock, idleAt_) != std::cv_status::timeout || !out_.device) continue;
      if (Clock::now() < idleAt_) continue;
      if (out_.sound && !out_.sound->hasEnded()) {
        idleAt_ = Clock::now() + idleTime_;
        continue;
      }
      Output idle = std::exchange(out_, {});
      lock.unlock();
      idle.close();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  Output out_;
  std::chrono::milliseconds idleTime_ = DefaultIdleTime;
  Clock::time_point idleAt_;
  std::thread closer_;
};

// Never destroyed, and the wave output layer neither: ending the process does not wait for the
// audio system to shut down; the system releases the device.
Player& player() {
  static Player& p = *new Player;
  return p;
}

}  // namespace

bool playSound(std::string_view image, bool wait) {
  return player().play(image, wait);
}

void stopSound() { player().stop(); }

bool soundPlaying() { return player().playing(); }

std::chrono::milliseconds setSoundDeviceIdleTime(std::chrono::milliseconds idle) {
  return player().setIdleTime(idle);
}

}  // namespace platform
