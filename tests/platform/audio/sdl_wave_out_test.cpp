/*
 * Drives the SDL wave-out backend through the waveOut calls and playSound, with SDL_AUDIODRIVER
 * choosing how SDL behaves, so no sound hardware is needed. The tests cover the samples delivered,
 * the signal handlers left in place and the error when no driver opens. Each one sets the
 * environment before it installs the backend, and the scope objects are undone in reverse order,
 * so the backend goes while the variables still hold.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>

#include "platform/audio/play_sound.h"
#include "platform/audio/sdl_wave_out.h"
#include "platform/audio/virtual_wave_out.h"
#include "platform/audio/wave_image.h"
#include "platform/audio/wave_out.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

using namespace platform;
using testing_support::ScopedEnv;

namespace {

// Counts finished buffers. The device gets this object's address as its instance value, so it has
// to outlive the open device; the mutex lets the callback arrive on another thread.
struct Done {
  std::mutex mutex;
  std::condition_variable cv;
  int count = 0;
  static void callback(HWAVEOUT, uint32_t m, uintptr_t instance, uintptr_t, uintptr_t) {
    // Opening and closing a device also send messages here, which must not count as played
    // buffers.
    if (m != WOM_DONE) return;
    auto* d = reinterpret_cast<Done*>(instance);
    std::lock_guard lock(d->mutex);
    ++d->count;
    d->cv.notify_all();
  }
  bool waitFor(int n) {
    std::unique_lock lock(mutex);
    // The predicate also catches buffers finished before the wait began; the time limit turns a
    // stuck device into a failure, not a hang.
    return cv.wait_for(lock, std::chrono::seconds(20), [&] { return count >= n; });
  }
};

TEST(SdlWaveOut, DiskDriverRecordsTheSamplesWritten) {
  const testing_support::TempFolder folder;
  const auto file = folder.path() / "out.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv target("SDL_DISKAUDIOFILE", file.string());
  ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
  {
    ScopedWaveOutBackend scope(sdlWaveOutBackend());
    WaveFormat format = pcmFormat(44100, 16, 2);
    Done done;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, &Done::callback,
                          reinterpret_cast<uintptr_t>(&done), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR)
        << waveOutErrorText(MMSYSERR_ALLOCATED);
    // Two buffers of distinct, never silent values.
    std::string samples[2];
    for (int b = 0; b < 2; ++b)
      for (int i = 0; i < 6000; ++i) {
        // Values run from 1000 to 20999, so they fit int16_t; the buffers start at 1000 and 4001,
        // which tells them apart.
        int16_t v = int16_t(1000 + (i * 7 + b * 3001) % 20000);
        // Low byte first: 1000 is stored as E8 03, so even the very first byte is not zero and
        // marks where silence ends.
        samples[b] += char(v & 0xFF);
        samples[b] += char(v >> 8 & 0xFF);
      }
    WaveHeader headers[2];
    for (int b = 0; b < 2; ++b) {
      headers[b].data = samples[b].data();
      headers[b].bufferLength = uint32_t(samples[b].size());
      ASSERT_EQ(waveOutPrepareHeader(device, &headers[b]), MMSYSERR_NOERROR);
      ASSERT_EQ(waveOutWrite(device, &headers[b]), MMSYSERR_NOERROR);
    }
    // Has to come before the reset, which hands back pending buffers as done without playing them.
    EXPECT_TRUE(done.waitFor(2));
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    for (WaveHeader& h : headers) EXPECT_EQ(waveOutUnprepareHeader(device, &h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);

    std::string bytes = testing_support::fileBytes(file);
    // Searching for both buffers joined also proves their order and that no gap lies between them.
    size_t at = bytes.find(samples[0] + samples[1]);
    ASSERT_NE(at, std::string::npos) << "recorded " << bytes.size() << " bytes";
    // Before and after the buffers the device played silence.
    EXPECT_EQ(bytes.find_first_not_of('\0'), at);
  }
}

TEST(SdlWaveOut, LeavesTheTerminationSignalsToTheProgram) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  ScopedWaveOutBackend scope(sdlWaveOutBackend());
  ASSERT_TRUE(playSound(makeWaveImage(pcmFormat(22050, 8, 1), std::string(441, 'x')), true));
  for (int s : {SIGINT, SIGTERM}) {
    // A null new action only queries the handler, so the check changes nothing.
    struct sigaction action = {};
    sigaction(s, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << s;
  }
  stopSound();  // lets the backend go with the scope
}

TEST(SdlWaveOut, WithoutADriverOpenFailsWithSdlsErrorText) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  ScopedWaveOutBackend scope(sdlWaveOutBackend());
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  WaveFormat format = pcmFormat(44100, 16, 2);
  HWAVEOUT device = nullptr;
  MMRESULT r = waveOutOpen(&device, WAVE_MAPPER, &format, nullptr, 0, 0);
  ASSERT_EQ(r, MMSYSERR_NODRIVER);
  std::string text = waveOutErrorText(r);
  EXPECT_EQ(text.rfind("Es ist kein Ger\xE4tetreiber vorhanden. (SDL: ", 0), 0u) << text;
  // The prefix is 43 bytes long, so at least three more must follow it.
  EXPECT_GT(text.size(), 45u);
}

}  // namespace
