#pragma once
// Wave output with prepared buffers and a completion callback.
//
// A device plays the buffers written to it in order. When a buffer has been played the layer marks
// it done and calls the callback with WOM_DONE on the backend's audio thread. waveOutReset reports
// every queued buffer done at once, on the thread that calls it; once any call of this layer has
// returned, no callback for a buffer it took out of the queue is still running. Callbacks of one
// device never overlap. A callback must not call this layer.
//
// Backends: SDL's audio subsystem (the default) and a virtual device for tests
// (virtual_wave_out.h), chosen with setWaveOutBackend.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

using MMRESULT = uint32_t;
inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_NOMEM = 7;
inline constexpr MMRESULT MMSYSERR_BADERRNUM = 9;
inline constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT WAVERR_BADFORMAT = 32;
inline constexpr MMRESULT WAVERR_STILLPLAYING = 33;
inline constexpr MMRESULT WAVERR_UNPREPARED = 34;

inline constexpr uint32_t WAVE_MAPPER = 0xFFFFFFFFu;
inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

// waveOutOpen flags
inline constexpr uint32_t WAVE_FORMAT_QUERY = 0x0001;
inline constexpr uint32_t WAVE_MAPPED = 0x0004;
inline constexpr uint32_t CALLBACK_TYPEMASK = 0x00070000;
inline constexpr uint32_t CALLBACK_NULL = 0x00000000;
inline constexpr uint32_t CALLBACK_FUNCTION = 0x00030000;

// callback messages
inline constexpr uint32_t WOM_OPEN = 0x3BB;
inline constexpr uint32_t WOM_CLOSE = 0x3BC;
inline constexpr uint32_t WOM_DONE = 0x3BD;

// WaveHeader::flags
inline constexpr uint32_t WHDR_DONE = 0x01;
inline constexpr uint32_t WHDR_PREPARED = 0x02;
inline constexpr uint32_t WHDR_INQUEUE = 0x10;

// WaveOutCaps::formats: 1 << (rateGroup * 4 + stereo + sixteenBit * 2), rate groups 11025,
// 22050, 44100.
inline constexpr uint32_t WAVE_FORMAT_1M08 = 0x001;
inline constexpr uint32_t WAVE_FORMAT_1S08 = 0x002;
inline constexpr uint32_t WAVE_FORMAT_1M16 = 0x004;
inline constexpr uint32_t WAVE_FORMAT_1S16 = 0x008;
inline constexpr uint32_t WAVE_FORMAT_2M08 = 0x010;
inline constexpr uint32_t WAVE_FORMAT_2S08 = 0x020;
inline constexpr uint32_t WAVE_FORMAT_2M16 = 0x040;
inline constexpr uint32_t WAVE_FORMAT_2S16 = 0x080;
inline constexpr uint32_t WAVE_FORMAT_4M08 = 0x100;
inline constexpr uint32_t WAVE_FORMAT_4S08 = 0x200;
inline constexpr uint32_t WAVE_FORMAT_4M16 = 0x400;
inline constexpr uint32_t WAVE_FORMAT_4S16 = 0x800;
inline constexpr uint32_t WAVE_FORMAT_ALL = 0xFFF;

struct WaveFormat {
  uint16_t formatTag = WAVE_FORMAT_PCM;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t cbSize = 0;
};

// A PCM format with the derived fields filled in.
WaveFormat pcmFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, uint16_t channels);

struct WaveHeader {
  char* data = nullptr;
  uint32_t bufferLength = 0;
  uint32_t bytesRecorded = 0;
  uintptr_t user = 0;  // the caller's; the layer never touches it
  uint32_t flags = 0;  // the layer's; read it only while the header is not queued
  uint32_t loops = 0;
  WaveHeader* next = nullptr;
  uintptr_t reserved = 0;
};

struct WaveOutCaps {
  uint16_t manufacturerId = 0;
  uint16_t productId = 0;
  uint32_t driverVersion = 0;
  char name[32] = {};  // Windows-1252, zero-terminated
  uint32_t formats = 0;
  uint16_t channels = 0;
  uint16_t reserved = 0;
  uint32_t support = 0;
};

class WaveOutDevice;
using HWAVEOUT = WaveOutDevice*;
using WaveOutProc = void (*)(HWAVEOUT device, uint32_t message, uintptr_t instance, uintptr_t param1,
                             uintptr_t param2);

uint32_t waveOutGetNumDevs();
MMRESULT waveOutGetDevCaps(uint32_t deviceId, WaveOutCaps* caps);
MMRESULT waveOutOpen(HWAVEOUT* device, uint32_t deviceId, const WaveFormat* format,
                     WaveOutProc callback, uintptr_t instance, uint32_t flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, WaveHeader* header);
MMRESULT waveOutWrite(HWAVEOUT device, WaveHeader* header);
MMRESULT waveOutReset(HWAVEOUT device);
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WaveHeader* header);
MMRESULT waveOutClose(HWAVEOUT device);
// German text (Windows-1252) of an error code, cut to size - 1 characters. When the last failed
// call of this thread returned the same code with a backend detail (SDL's error text), the detail
// is part of the text.
MMRESULT waveOutGetErrorText(MMRESULT error, char* text, uint32_t size);
std::string waveOutErrorText(MMRESULT error);

// ---- backends ----

// The queue of one open device, as a backend sees it. Both calls run on the backend's audio
// thread; a backend calls them only between open and the destruction of its stream.
class WaveSource {
 public:
  // Copies up to size bytes of the queued buffers to out and returns how many it copied; the
  // backend plays silence for the rest. A buffer used up by one pull is reported done at the
  // start of the next one, when the backend has played it.
  virtual size_t pull(uint8_t* out, size_t size) = 0;
  // Takes up to count whole buffers from the queue, reporting each done at once. Their bytes are
  // appended to played when it is given. Returns how many it took.
  virtual size_t finishBuffers(size_t count, std::string* played) = 0;

 protected:
  ~WaveSource() = default;
};

// One open device of a backend.
class WaveStream {
 public:
  // Stops playing; when it returns, no pull or finishBuffers of this stream runs any more.
  virtual ~WaveStream() = default;
  // Called by waveOutWrite on the caller's thread, before the buffer joins the queue.
  virtual void written(const WaveHeader& header) {}
};

class WaveOutBackend {
 public:
  virtual ~WaveOutBackend() = default;
  virtual uint32_t deviceCount() = 0;
  // deviceId is below deviceCount() or WAVE_MAPPER. detail: the backend's own error text.
  virtual MMRESULT capabilities(uint32_t deviceId, WaveOutCaps& caps, std::string& detail) = 0;
  // The format is a valid PCM format. On success stream plays from source until destroyed.
  virtual MMRESULT open(uint32_t deviceId, const WaveFormat& format, WaveSource& source,
                        std::unique_ptr<WaveStream>& stream, std::string& detail) = 0;
};

// Installs a backend for every later waveOutOpen and returns the one it replaces; nullptr
// restores SDL. Devices already open keep their backend.
std::shared_ptr<WaveOutBackend> setWaveOutBackend(std::shared_ptr<WaveOutBackend> backend);
std::shared_ptr<WaveOutBackend> waveOutBackend();

}  // namespace platform
