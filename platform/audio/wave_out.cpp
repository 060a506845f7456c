/*
 * Implements a waveOut-style interface over an exchangeable backend. The functions check the
 * handle against a process-wide set of open devices and pass the work to the device, which queues
 * the caller's headers. The backend's stream pulls bytes from that queue on a thread of its own,
 * and used-up headers return to the caller through the callback as WOM_DONE. A header is prepared,
 * written, reported done and unprepared, in that order; closing needs an empty queue, which a
 * reset brings about. Failures are remembered per thread so that their text can carry the
 * backend's detail.
 */
#include "platform/audio/wave_out.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

#include "platform/audio/sdl_wave_out.h"

namespace platform {

// Keeps pointers to the caller's headers, not copies, so a header and its data must stay in place
// until reported done.
class WaveOutDevice final : public WaveSource {
 public:
  WaveOutDevice(WaveOutProc callback, uintptr_t instance) : callback_(callback), instance_(instance) {}

  void notify(uint32_t message, uintptr_t param1 = 0) {
    if (callback_) callback_(this, message, instance_, param1, 0);
  }

  std::unique_ptr<WaveStream>& stream() { return stream_; }

  MMRESULT write(WaveHeader* h) {
    std::lock_guard lock(mutex_);
    if (!(h->flags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (h->flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    if (stream_) stream_->written(*h);
    h->flags = (h->flags & ~WHDR_DONE) | WHDR_INQUEUE;
    queue_.push_back(h);
    return MMSYSERR_NOERROR;
  }

  void reset() {
    std::lock_guard lock(mutex_);
    // Used-up headers were written before those still queued, so reporting them first keeps the
    // order of writing.
    reportPlayed();
    while (!queue_.empty()) finishFront();
  }

  bool busy() {
    std::lock_guard lock(mutex_);
    // A used-up header that is not yet reported still counts, or closing would lose its WOM_DONE.
    return !queue_.empty() || !played_.empty();
  }

  MMRESULT prepare(WaveHeader* h) {
    std::lock_guard lock(mutex_);
    if (!h->data && h->bufferLength > 0) return MMSYSERR_INVALPARAM;
    h->flags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
  }

  MMRESULT unprepare(WaveHeader* h) {
    std::lock_guard lock(mutex_);
    if (h->flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    h->flags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
  }

  // Headers emptied here are reported only at the start of the next pull, which gives their last
  // bytes time to be played. With buffers of 600 and 700 bytes and a size of 1000, it copies 600
  // and 400 and leaves frontOffset_ at 400; the next call reports the first buffer and goes on
  // with the remaining 300.
  size_t pull(uint8_t* out, size_t size) override {
    std::lock_guard lock(mutex_);
    reportPlayed();
    size_t copied = 0;
    while (copied < size && !queue_.empty()) {
      WaveHeader* h = queue_.front();
      size_t n = std::min<size_t>(size - copied, h->bufferLength - frontOffset_);
      // An empty buffer may have a null data pointer; it skips the copy and is finished like the
      // others.
      if (n) std::memcpy(out + copied, h->data + frontOffset_, n);
      copied += n;
      frontOffset_ += n;
      if (frontOffset_ == h->bufferLength) {
        queue_.pop_front();
        frontOffset_ = 0;
        played_.push_back(h);
      }
    }
    return copied;
  }

  size_t finishBuffers(size_t count, std::string* played) override {
    std::lock_guard lock(mutex_);
    reportPlayed();
    size_t taken = 0;
    for (; taken < count && !queue_.empty(); ++taken) {
      WaveHeader* h = queue_.front();
      // Starts at frontOffset_ so that bytes already pulled are left out.
      if (played) played->append(h->data + frontOffset_, h->bufferLength - frontOffset_);
      finishFront();
    }
    return taken;
  }

 private:
  void done(WaveHeader* h) {
    // The flags change first, so the callback sees the header as done. mutex_ is held meanwhile,
    // so the callback must not write, reset, prepare or unprepare on the same device: one thread
    // cannot lock a std::mutex twice.
    h->flags = (h->flags & ~WHDR_INQUEUE) | WHDR_DONE;
    notify(WOM_DONE, reinterpret_cast<uintptr_t>(h));
  }
  void finishFront() {
    WaveHeader* h = queue_.front();
    queue_.pop_front();
    frontOffset_ = 0;
    done(h);
  }
  void reportPlayed() {
    for (WaveHeader* h : played_) done(h);
    played_.clear();
  }

  const WaveOutProc callback_;
  const uintptr_t instance_;
  std::unique_ptr<WaveStream> stream_;
  std::mutex mutex_;  // queue, header flags; held while callbacks run
  std::deque<WaveHeader*> queue_;
  std::vector<WaveHeader*> played_;  // used up, waiting to be reported done
  size_t frontOffset_ = 0;
};

namespace {

struct OpenDevices {
  std::mutex mutex;
  std::shared_ptr<WaveOutBackend> backend;
  std::set<WaveOutDevice*> open;
};

// Never destroyed: devices still open when the process ends are left to the system, and the
// backend is not shut down then (which may take seconds).
OpenDevices& openDevices() {
  static OpenDevices& r = *new OpenDevices;
  return r;
}

bool isOpen(HWAVEOUT d) {
  OpenDevices& r = openDevices();
  std::lock_guard lock(r.mutex);
  // Looks the pointer up without following it, so a closed handle is recognised even though its
  // device is deleted. The lock ends with this call: no other thread may close the device while a
  // function still uses it.
  return d && r.open.count(d);
}

struct LastFailure {
  MMRESULT code = MMSYSERR_NOERROR;
  std::string detail;
};
thread_local LastFailure lastFailure;

// Success does not clear the entry, which is why waveOutGetErrorText compares the code before
// adding the detail.
MMRESULT failed(MMRESULT code, std::string detail = {}) {
  lastFailure = {code, std::move(detail)};
  return code;
}

bool validFormat(const WaveFormat& f) {
  if (f.formatTag != WAVE_FORMAT_PCM) return false;
  if (f.channels < 1 || f.channels > 8) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.samplesPerSec < 1000 || f.samplesPerSec > 192000) return false;
  // The derived fields must agree with the rest: 44100 Hz, 2 channels and 16 bits need a
  // blockAlign of 4 and 176400 bytes per second.
  return f.blockAlign == f.channels * f.bitsPerSample / 8 &&
         f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

const char* standardText(MMRESULT error) {
  switch (error) {
    case MMSYSERR_NOERROR: return "Es ist kein Fehler aufgetreten.";
    case MMSYSERR_ERROR: return "Ein nicht n\xE4her bezeichneter Fehler ist aufgetreten.";
    // The literal is split because the e after \xDF would be read as another hex digit.
    case MMSYSERR_BADDEVICEID: return "Die Ger\xE4tekennung liegt au\xDF" "erhalb des g\xFCltigen Bereichs.";
    case MMSYSERR_ALLOCATED: return "Das Ger\xE4t wird bereits verwendet.";
    case MMSYSERR_INVALHANDLE: return "Das Ger\xE4tehandle ist ung\xFCltig.";
    case MMSYSERR_NODRIVER: return "Es ist kein Ger\xE4tetreiber vorhanden.";
    case MMSYSERR_NOMEM: return "Nicht gen\xFCgend Speicher verf\xFCgbar.";
    case MMSYSERR_INVALFLAG: return "Ung\xFCltiges Flag.";
    case MMSYSERR_INVALPARAM: return "Ung\xFCltiger Parameter.";
    case WAVERR_BADFORMAT: return "Das Format wird nicht unterst\xFCtzt.";
    case WAVERR_STILLPLAYING: return "Die Wiedergabe l\xE4uft noch.";
    case WAVERR_UNPREPARED: return "Der Puffer ist nicht vorbereitet.";
    default: return nullptr;
  }
}

}  // namespace

WaveFormat pcmFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, uint16_t channels) {
  WaveFormat f;
  f.channels = channels;
  f.samplesPerSec = samplesPerSec;
  f.bitsPerSample = bitsPerSample;
  f.blockAlign = uint16_t(bitsPerSample / 8 * channels);
  f.avgBytesPerSec = samplesPerSec * f.blockAlign;
  return f;
}

// Returns the backend installed before, or null if there was none. Installing null brings back the
// SDL backend at the next use.
std::shared_ptr<WaveOutBackend> setWaveOutBackend(std::shared_ptr<WaveOutBackend> backend) {
  OpenDevices& r = openDevices();
  std::lock_guard lock(r.mutex);
  std::swap(r.backend, backend);
  return backend;
}

std::shared_ptr<WaveOutBackend> waveOutBackend() {
  OpenDevices& r = openDevices();
  std::lock_guard lock(r.mutex);
  if (!r.backend) r.backend = sdlWaveOutBackend();
  return r.backend;
}

uint32_t waveOutGetNumDevs() { return waveOutBackend()->deviceCount(); }

MMRESULT waveOutGetDevCaps(uint32_t deviceId, WaveOutCaps* caps) {
  if (!caps) return failed(MMSYSERR_INVALPARAM);
  auto backend = waveOutBackend();
  if (deviceId != WAVE_MAPPER && deviceId >= backend->deviceCount())
    return failed(MMSYSERR_BADDEVICEID);
  std::string detail;
  MMRESULT r = backend->capabilities(deviceId, *caps, detail);
  return r ? failed(r, detail) : r;
}

MMRESULT waveOutOpen(HWAVEOUT* device, uint32_t deviceId, const WaveFormat* format,
                     WaveOutProc callback, uintptr_t instance, uint32_t flags) {
  if (!format) return failed(MMSYSERR_INVALPARAM);
  uint32_t callbackType = flags & CALLBACK_TYPEMASK;
  if (callbackType != CALLBACK_NULL && callbackType != CALLBACK_FUNCTION)
    return failed(MMSYSERR_INVALFLAG);
  if (!validFormat(*format)) return failed(WAVERR_BADFORMAT);
  auto backend = waveOutBackend();
  if (deviceId != WAVE_MAPPER && deviceId >= backend->deviceCount())
    return failed(MMSYSERR_BADDEVICEID);
  // A query ends before the device pointer is checked, so that pointer may be null.
  if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
  if (!device) return failed(MMSYSERR_INVALPARAM);

  auto d = std::make_unique<WaveOutDevice>(callbackType == CALLBACK_FUNCTION ? callback : nullptr, instance);
  std::string detail;
  // The backend may pull before this returns; the queue is still empty then, so it gets no bytes.
  MMRESULT r = backend->open(deviceId, *format, *d, d->stream(), detail);
  if (r) return failed(r, detail);
  {
    OpenDevices& reg = openDevices();
    std::lock_guard lock(reg.mutex);
    reg.open.insert(d.get());
  }
  *device = d.release();
  (*device)->notify(WOM_OPEN);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, WaveHeader* header) {
  if (!isOpen(device)) return failed(MMSYSERR_INVALHANDLE);
  if (!header) return failed(MMSYSERR_INVALPARAM);
  MMRESULT r = device->prepare(header);
  return r ? failed(r) : r;
}

MMRESULT waveOutWrite(HWAVEOUT device, WaveHeader* header) {
  if (!isOpen(device)) return failed(MMSYSERR_INVALHANDLE);
  if (!header) return failed(MMSYSERR_INVALPARAM);
  MMRESULT r = device->write(header);
  return r ? failed(r) : r;
}

MMRESULT waveOutReset(HWAVEOUT device) {
  if (!isOpen(device)) return failed(MMSYSERR_INVALHANDLE);
  device->reset();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WaveHeader* header) {
  if (!isOpen(device)) return failed(MMSYSERR_INVALHANDLE);
  if (!header) return failed(MMSYSERR_INVALPARAM);
  MMRESULT r = device->unprepare(header);
  return r ? failed(r) : r;
}

MMRESULT waveOutClose(HWAVEOUT device) {
  if (!isOpen(device)) return failed(MMSYSERR_INVALHANDLE);
  if (device->busy()) return failed(WAVERR_STILLPLAYING);
  {
    OpenDevices& r = openDevices();
    std::lock_guard lock(r.mutex);
    r.open.erase(device);
  }
  // Stops the backend while the queue and mutex still exist: members are destroyed in reverse
  // order, so the destructor would end stream_ after them. mutex_ must not be held here, since the
  // stream may wait for a running pull that needs it. It also means that no WOM_DONE follows
  // WOM_CLOSE.
  device->stream().reset();
  device->notify(WOM_CLOSE);
  delete device;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetErrorText(MMRESULT error, char* text, uint32_t size) {
  if (!text || size == 0) return MMSYSERR_INVALPARAM;
  const char* standard = standardText(error);
  std::string message = standard ? standard : "Unbekannter Fehler " + std::to_string(error) + ".";
  if (standard && error != MMSYSERR_NOERROR && lastFailure.code == error && !lastFailure.detail.empty())
    message += " (" + lastFailure.detail + ")";
  // One byte is kept for the terminator: a size of 5 yields at most 4 characters.
  size_t n = std::min<size_t>(message.size(), size - 1);
  std::memcpy(text, message.data(), n);
  text[n] = '\0';
  return standard ? MMSYSERR_NOERROR : MMSYSERR_BADERRNUM;
}

std::string waveOutErrorText(MMRESULT error) {
  char text[512];
  // The result can be ignored, as an unknown code fills the text too. Messages over 511 characters
  // are cut.
  waveOutGetErrorText(error, text, sizeof text);
  return text;
}

}  // namespace platform
