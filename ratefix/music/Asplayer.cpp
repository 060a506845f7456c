#include "ratefix/music/Asplayer.h"

#include <algorithm>
#include <cstring>

#include "platform/core/errors.h"

using namespace platform;

namespace ratefix {
namespace {

const char* const NoDeviceText = "TASyncPlayer: kein Ausgabeger\xE4t ge\xF6" "ffnet";
const char* const TooManyBuffersText = "TAsyncPlayer.Write: WaveOutMaxBuffers \xFC" "berschritten";

// The user word is shared with the completion callback.
std::atomic_ref<uintptr_t> UserWord(WaveHeader* h) { return std::atomic_ref<uintptr_t>(h->user); }

// The capability bit of a format: 1 << (rate group * 4 + channels div 2 + (bits div 16) * 2) for
// the rate groups 11025, 22050 and 44100; no bit for any other format.
uint32_t FormatMask(uint32_t rate, uint16_t bits, uint16_t channels) {
  int group = rate == 11025 ? 0 : rate == 22050 ? 1 : rate == 44100 ? 2 : -1;
  int shift = group * 4 + channels / 2 + bits / 16 * 2;
  return group < 0 || shift >= 12 ? 0 : uint32_t(1) << shift;
}

}  // namespace

TAsyncPlayer::TAsyncPlayer() : headers_(new WaveHeader*[HeaderSlots]()) {}

TAsyncPlayer::~TAsyncPlayer() {
  Close();
  delete[] headers_;
}

void TAsyncPlayer::Open(uint32_t rate, uint16_t bits, uint16_t channels) {
  Close();
  const uint32_t mask = FormatMask(rate, bits, channels);
  uint32_t id = WAVE_MAPPER;
  const int64_t devices = waveOutGetNumDevs();
  for (int64_t i = -1; i < devices; ++i) {
    WaveOutCaps caps;
    if (waveOutGetDevCaps(uint32_t(i), &caps) == MMSYSERR_NOERROR && (caps.formats & mask)) {
      id = uint32_t(i);
      break;
    }
  }
  WaveFormat format = pcmFormat(rate, bits, channels);
  HWAVEOUT device = nullptr;
  lastResult_ = waveOutOpen(&device, id, &format, &WaveOutCallback, reinterpret_cast<uintptr_t>(this),
                            CALLBACK_FUNCTION | WAVE_MAPPED);
  TestResult(lastResult_);
  device_ = device;
  paused_ = true;
  queued_ = 0;
  bufferSize_ = channels == 1 ? 4096 : 8192;
}

void TAsyncPlayer::Start() {
  if (!paused_) return;
  if (!device_) throw AppError(NoDeviceText);
  paused_ = false;
  for (int i = 0; i < headerCount_; ++i)
    if (UserWord(headers_[i]).load(std::memory_order_acquire) != 0) Send(headers_[i]);
}

int TAsyncPlayer::BuffersInUse() const {
  int n = 0;
  for (int i = 0; i < headerCount_; ++i) n += UserWord(headers_[i]).load(std::memory_order_acquire) != 0;
  return n;
}

WaveHeader* TAsyncPlayer::FreeHeader() {
  for (int i = 0; i < headerCount_; ++i)
    if (UserWord(headers_[i]).load(std::memory_order_acquire) == 0) return headers_[i];
  return nullptr;
}

void TAsyncPlayer::Write(const void* data, uint32_t length, int32_t milliseconds) {
  if (!device_) throw AppError(NoDeviceText);
  const char* from = static_cast<const char*>(data);
  uint32_t remaining = length;
  while (remaining > 0) {
    WaveHeader* h = FreeHeader();
    if (!h) {
      if (headerCount_ >= MaxHeaders) {
        Close();
        throw AppError(TooManyBuffersText);
      }
      h = new WaveHeader{};
      h->bufferLength = bufferSize_;
      h->data = new char[bufferSize_]();
      waveOutPrepareHeader(device_, h);
      headers_[headerCount_++] = h;
    }
    const uint32_t chunk = std::min<uint32_t>(remaining, bufferSize_);
    // 64-bit, and held to the 31 bits of the user word, so no time can overflow it.
    const int64_t share = std::clamp<int64_t>(int64_t(milliseconds) * chunk / length, 0, InUse - 1);
    pendingMs_ += int32_t(share);
    h->bufferLength = chunk;
    std::memcpy(h->data, from, chunk);
    UserWord(h).store(uintptr_t(share) | InUse, std::memory_order_release);
    // Counted before it is sent, so the callback never sees the count below zero.
    ++queued_;
    if (!paused_) Send(h);
    from += chunk;
    remaining -= chunk;
  }
  if (paused_ && headerCount_ > 989) Start();
}

void TAsyncPlayer::Send(WaveHeader* h) {
  lastResult_ = waveOutWrite(device_, h);
  TestResult(lastResult_);
}

void TAsyncPlayer::Reset() {
  HWAVEOUT device = device_;
  if (!device) return;
  waveOutReset(device);  // reports every sent buffer done
  for (int i = 0; i < headerCount_; ++i) {
    WaveHeader* h = headers_[i];
    waveOutUnprepareHeader(device, h);
    delete[] h->data;
    delete h;
    headers_[i] = nullptr;
  }
  headerCount_ = 0;
  queued_ = 0;
  // Buffers kept while paused were never reported done; none of them is pending any more.
  pendingMs_ = 0;
}

void TAsyncPlayer::Close() {
  HWAVEOUT device = device_;
  if (!device) return;
  Reset();
  waveOutClose(device);
  device_ = nullptr;
}

void TAsyncPlayer::TestResult(MMRESULT result) {
  if (result == MMSYSERR_NOERROR) return;
  char text[256];
  waveOutGetErrorText(result, text, sizeof text);  // before Close, whose calls may fail too
  Close();
  throw AppError(text);
}

void TAsyncPlayer::WaveOutCallback(HWAVEOUT, uint32_t message, uintptr_t instance, uintptr_t param1,
                                   uintptr_t) {
  auto* self = reinterpret_cast<TAsyncPlayer*>(instance);
  if (message == WOM_DONE) {
    auto* h = reinterpret_cast<WaveHeader*>(param1);
    auto user = UserWord(h);
    self->pendingMs_ -= int32_t(user.load(std::memory_order_relaxed) & ~InUse);
    --self->queued_;
    user.store(0, std::memory_order_release);  // now the main thread may reuse it
  } else if (message == WOM_CLOSE) {
    self->device_ = nullptr;
  }
}

}  // namespace ratefix
