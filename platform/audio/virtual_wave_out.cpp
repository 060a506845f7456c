/*
 * Simulates wave output devices, each with a thread that takes buffers from the WaveSource.
 * Opening attaches a device to the source and starts its thread; destroying the stream stops and
 * joins it, while the backend's list keeps the device and its logs readable. In manual mode finish
 * hands the thread a numbered request and waits for the answer; in real-time mode the thread pulls
 * as many bytes as the elapsed time calls for.
 */
#include "platform/audio/virtual_wave_out.h"

#include <chrono>
#include <cstring>
#include <utility>

namespace platform {

VirtualDevice::VirtualDevice(uint32_t deviceId, const WaveFormat& format, Mode mode, double speed,
                             bool keepData)
    : deviceId_(deviceId), format_(format), mode_(mode), speed_(speed), keepData_(keepData) {}

VirtualDevice::~VirtualDevice() { detach(); }

bool VirtualDevice::isOpen() const {
  std::lock_guard lock(mutex_);
  return source_ != nullptr;
}

void VirtualDevice::attach(WaveSource* source) {
  {
    std::lock_guard lock(mutex_);
    source_ = source;
    stopping_ = false;
  }
  thread_ = std::thread([this] { run(); });
}

// Runs when the stream is destroyed and again from the destructor, where no thread is left to
// join.
void VirtualDevice::detach() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The lock must be free here, since the thread needs it to leave its loop. Only after the join
  // is the source no longer called, so source_ is cleared below.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  source_ = nullptr;
  // Releases a finish whose request the thread never took: with requestId_ 3 and doneId_ 2 it
  // would otherwise wait forever.
  doneId_ = requestId_;
  finished_.notify_all();
}

size_t VirtualDevice::finish(size_t count) {
  std::unique_lock lock(mutex_);
  if (!source_ || stopping_) return 0;
  request_ = count;
  // The number keeps the wait from ending on the answer to an earlier request.
  uint64_t id = ++requestId_;
  wake_.notify_all();
  finished_.wait(lock, [&] { return doneId_ >= id; });
  return lastFinished_;
}

// The source calls this from its write with its own lock held, so the lock order is source, then
// device. That is why run must not call the source while holding mutex_: the opposite order could
// deadlock.
void VirtualDevice::recordWrite(const WaveHeader& h) {
  WrittenBuffer b;
  b.length = h.bufferLength;
  b.user = h.user;
  if (keepData_) b.bytes.assign(h.data, h.bufferLength);
  std::lock_guard lock(mutex_);
  written_.push_back(std::move(b));
}

std::vector<WrittenBuffer> VirtualDevice::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::vector<WrittenBuffer> VirtualDevice::takeWritten() {
  std::lock_guard lock(mutex_);
  return std::exchange(written_, {});
}

std::string VirtualDevice::writtenBytes() const {
  std::lock_guard lock(mutex_);
  std::string all;
  for (const WrittenBuffer& b : written_) all += b.bytes;
  return all;
}

std::string VirtualDevice::playedBytes() const {
  std::lock_guard lock(mutex_);
  return played_;
}

size_t VirtualDevice::writeCount() const {
  std::lock_guard lock(mutex_);
  return written_.size();
}

void VirtualDevice::run() {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  uint64_t bytesPlayed = 0;
  std::string chunk;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (mode_ == Mode::Manual) {
      wake_.wait(lock, [&] { return stopping_ || doneId_ < requestId_; });
      if (stopping_) break;
      uint64_t id = requestId_;
      size_t count = request_;
      WaveSource* source = source_;
      // The callbacks run without this lock, so a test may read the log from them.
      lock.unlock();
      std::string played;
      size_t n = source->finishBuffers(count, keepData_ ? &played : nullptr);
      lock.lock();
      played_ += played;
      lastFinished_ = n;
      doneId_ = id;
      finished_.notify_all();
    } else {
      wake_.wait_for(lock, std::chrono::milliseconds(2), [&] { return stopping_; });
      if (stopping_) break;
      // Measured from the start each time, not summed per wake-up, so late wake-ups and rounding
      // do not add up.
      double seconds = std::chrono::duration<double>(Clock::now() - start).count() * speed_;
      uint64_t due = uint64_t(seconds * format_.avgBytesPerSec);
      // Whole frames only: 5 ms at 88200 bytes per second gives 441 bytes, cut to 440 for 4-byte
      // frames.
      due -= due % format_.blockAlign;
      if (due <= bytesPlayed) continue;
      chunk.resize(size_t(due - bytesPlayed));
      WaveSource* source = source_;
      lock.unlock();
      size_t n = source->pull(reinterpret_cast<uint8_t*>(chunk.data()), chunk.size());
      lock.lock();
      if (keepData_) played_.append(chunk.data(), n);
      // Advances by due, not by n: time passes during silence too, so a buffer written later is
      // not rushed through to catch up.
      bytesPlayed = due;
    }
  }
}

class VirtualStream final : public WaveStream {
 public:
  explicit VirtualStream(std::shared_ptr<VirtualDevice> device) : device_(std::move(device)) {}
  ~VirtualStream() override { device_->detach(); }
  void written(const WaveHeader& header) override { device_->recordWrite(header); }

 private:
  std::shared_ptr<VirtualDevice> device_;
};

VirtualWaveOut::VirtualWaveOut(int deviceCount) : deviceCount_(deviceCount) {}

void VirtualWaveOut::setMode(VirtualDevice::Mode mode, double speed) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
  speed_ = speed;
}

void VirtualWaveOut::setKeepData(bool keep) {
  std::lock_guard lock(mutex_);
  keepData_ = keep;
}

VirtualWaveOut::Device& VirtualWaveOut::device(uint32_t id) {
  std::lock_guard lock(mutex_);
  // An id not used before gets an entry with default settings. A std::map does not move its
  // entries when others are added, so the reference stays valid.
  return devices_[id];
}

void VirtualWaveOut::setDeviceCount(int count) {
  std::lock_guard lock(mutex_);
  deviceCount_ = count;
}

std::vector<std::shared_ptr<VirtualDevice>> VirtualWaveOut::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

std::shared_ptr<VirtualDevice> VirtualWaveOut::last() const {
  std::lock_guard lock(mutex_);
  return opened_.empty() ? nullptr : opened_.back();
}

int VirtualWaveOut::openCount() const {
  std::lock_guard lock(mutex_);
  return int(opened_.size());
}

uint32_t VirtualWaveOut::deviceCount() {
  std::lock_guard lock(mutex_);
  return deviceCount_ > 0 ? uint32_t(deviceCount_) : 0;
}

MMRESULT VirtualWaveOut::capabilities(uint32_t id, WaveOutCaps& caps, std::string&) {
  std::lock_guard lock(mutex_);
  const Device& d = devices_[id];
  caps = WaveOutCaps{};
  std::strncpy(caps.name, d.name.c_str(), sizeof caps.name - 1);
  caps.formats = d.formats;
  caps.channels = 2;
  return MMSYSERR_NOERROR;
}

MMRESULT VirtualWaveOut::open(uint32_t id, const WaveFormat& format, WaveSource& source,
                              std::unique_ptr<WaveStream>& stream, std::string& detail) {
  std::shared_ptr<VirtualDevice> device;
  {
    std::lock_guard lock(mutex_);
    const Device& d = devices_[id];
    // A configured failure returns before a device is made, so opened_ and openCount leave it out.
    if (d.openResult != MMSYSERR_NOERROR) {
      detail = d.openDetail;
      return d.openResult;
    }
    device = std::make_shared<VirtualDevice>(id, format, mode_, speed_, keepData_);
    opened_.push_back(device);
  }
  // The thread may pull at once, even before open returns, so the source must be ready by now.
  device->attach(&source);
  stream = std::make_unique<VirtualStream>(device);
  return MMSYSERR_NOERROR;
}

}  // namespace platform
