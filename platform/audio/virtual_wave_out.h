#pragma once
// A wave output backend for tests: devices that play nothing, record what was written to them and
// finish buffers on their own thread, either when the test says so or in simulated real time.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/wave_out.h"

namespace platform {

struct WrittenBuffer {
  uint32_t length = 0;
  uintptr_t user = 0;  // the header's user word when it was written
  std::string bytes;   // empty unless the device keeps data
};

// One opened device. The test may keep it after the device has been closed.
class VirtualDevice {
 public:
  enum class Mode { Manual, RealTime };
  VirtualDevice(uint32_t deviceId, const WaveFormat& format, Mode mode, double speed, bool keepData);
  ~VirtualDevice();
  VirtualDevice(const VirtualDevice&) = delete;
  VirtualDevice& operator=(const VirtualDevice&) = delete;

  uint32_t deviceId() const { return deviceId_; }
  const WaveFormat& format() const { return format_; }
  bool isOpen() const;

  // Manual mode: the device's thread finishes the next count buffers (all of them for
  // SIZE_MAX); returns how many it finished once the callbacks have run.
  size_t finish(size_t count);
  size_t finishAll() { return finish(SIZE_MAX); }

  std::vector<WrittenBuffer> written() const;
  // The buffers written since the last call, leaving them out of the log (for long runs).
  std::vector<WrittenBuffer> takeWritten();
  std::string writtenBytes() const;  // all written data in order
  std::string playedBytes() const;   // what was played, silence left out
  size_t writeCount() const;

 private:
  friend class VirtualWaveOut;
  friend class VirtualStream;
  void attach(WaveSource* source);
  void detach();
  void recordWrite(const WaveHeader& h);
  void run();

  const uint32_t deviceId_;
  const WaveFormat format_;
  const Mode mode_;
  const double speed_;
  const bool keepData_;

  mutable std::mutex mutex_;
  std::condition_variable wake_, finished_;
  WaveSource* source_ = nullptr;
  bool stopping_ = false;
  size_t request_ = 0;  // buffers still to finish
  uint64_t requestId_ = 0, doneId_ = 0;
  size_t lastFinished_ = 0;
  std::vector<WrittenBuffer> written_;
  std::string played_;
  std::thread thread_;
};

class VirtualWaveOut final : public WaveOutBackend {
 public:
  struct Device {
    std::string name = "Virtuelles Ger\xE4t";
    uint32_t formats = WAVE_FORMAT_ALL;
    MMRESULT openResult = MMSYSERR_NOERROR;  // a failing open, with its detail
    std::string openDetail;
  };

  explicit VirtualWaveOut(int deviceCount = 1);

  // Applies to devices opened later.
  void setMode(VirtualDevice::Mode mode, double speed = 1.0);
  void setKeepData(bool keep);
  Device& device(uint32_t id);  // WAVE_MAPPER included
  void setDeviceCount(int count);

  // Every device opened so far, oldest first.
  std::vector<std::shared_ptr<VirtualDevice>> opened() const;
  std::shared_ptr<VirtualDevice> last() const;
  int openCount() const;

  uint32_t deviceCount() override;
  MMRESULT capabilities(uint32_t deviceId, WaveOutCaps& caps, std::string& detail) override;
  MMRESULT open(uint32_t deviceId, const WaveFormat& format, WaveSource& source,
                std::unique_ptr<WaveStream>& stream, std::string& detail) override;

 private:
  mutable std::mutex mutex_;
  int deviceCount_;
  std::map<uint32_t, Device> devices_;
  VirtualDevice::Mode mode_ = VirtualDevice::Mode::Manual;
  double speed_ = 1.0;
  bool keepData_ = true;
  std::vector<std::shared_ptr<VirtualDevice>> opened_;
};

// Installs a backend for the lifetime of a test and restores the one before.
class ScopedWaveOutBackend {
 public:
  explicit ScopedWaveOutBackend(std::shared_ptr<WaveOutBackend> backend)
      : previous_(setWaveOutBackend(std::move(backend))) {}
  ~ScopedWaveOutBackend() { setWaveOutBackend(previous_); }
  ScopedWaveOutBackend(const ScopedWaveOutBackend&) = delete;
  ScopedWaveOutBackend& operator=(const ScopedWaveOutBackend&) = delete;

 private:
  std::shared_ptr<WaveOutBackend> previous_;
};

}  // namespace platform
