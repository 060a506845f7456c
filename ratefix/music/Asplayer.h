#pragma once
// TAsyncPlayer: queues PCM data on a wave output device and returns at once.
//
// Write, Start, Reset, Close and the readers run on one thread (the main thread); the device's
// completion callback runs on the audio thread. They share the two counters, the headers' user
// words and the device handle, all accessed atomically; a header is reused only after the
// callback has cleared its user word.
#include <atomic>
#include <cstdint>

#include "platform/audio/wave_out.h"

namespace ratefix {

class TAsyncPlayer {
 public:
  static constexpr int MaxHeaders = 998;
  static constexpr int HeaderSlots = 1000;
  static constexpr uintptr_t InUse = uintptr_t(1) << 31;  // user word bit of a header in use

  TAsyncPlayer();
  ~TAsyncPlayer();
  TAsyncPlayer(const TAsyncPlayer&) = delete;
  TAsyncPlayer& operator=(const TAsyncPlayer&) = delete;

  // Opens a device for the format and leaves the player paused. Raises platform::AppError.
  void Open(uint32_t rate, uint16_t bits, uint16_t channels);
  // Ends the paused state and sends every kept buffer.
  void Start();
  // Queues length bytes that play for milliseconds.
  void Write(const void* data, uint32_t length, int32_t milliseconds);
  // Stops output and releases every buffer.
  void Reset();
  void Close();

  int32_t PendingMilliseconds() const { return pendingMs_.load(); }
  int32_t QueuedCount() const { return queued_.load(); }
  // Headers written and not yet finished (kept while paused or queued on the device).
  int BuffersInUse() const;
  platform::MMRESULT LastResult() const { return lastResult_; }
  uint16_t BufferSize() const { return bufferSize_; }
  platform::HWAVEOUT Device() const { return device_.load(); }
  int HeaderCount() const { return headerCount_; }
  bool Paused() const { return paused_; }
  // The header in slot i (0-based), nullptr for an empty slot.
  const platform::WaveHeader* Header(int i) const { return headers_[i]; }

 private:
  static void WaveOutCallback(platform::HWAVEOUT device, uint32_t message, uintptr_t instance,
                              uintptr_t param1, uintptr_t param2);
  void TestResult(platform::MMRESULT result);
  void Send(platform::WaveHeader* header);
  platform::WaveHeader* FreeHeader();

  platform::MMRESULT lastResult_ = platform::MMSYSERR_NOERROR;
  std::atomic<int32_t> pendingMs_{0};
  uint16_t bufferSize_ = 4096;
  std::atomic<platform::HWAVEOUT> device_{nullptr};
  int headerCount_ = 0;
  platform::WaveHeader** headers_;
  bool paused_ = false;
  std::atomic<int32_t> queued_{0};
};

}  // namespace ratefix
