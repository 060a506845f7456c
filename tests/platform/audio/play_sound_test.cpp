/*
 * These tests drive playSound, stopSound and soundPlaying against a virtual device, which records
 * the bytes written to it and the bytes it has played. Unless a test switches it to real time,
 * that device finishes a buffer only when the test calls finishAll, so a sound stays pending as
 * long as a test needs. The device is kept from one playSound call to the next, and openCount
 * shows whether a call used it again or opened a new one. The exit test runs in a child process
 * with a backend that reports its own destruction and that of its streams.
 */
#include "platform/audio/play_sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/audio/virtual_wave_out.h"
#include "platform/audio/wave_image.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

class PlaySoundTest : public ::testing::Test {
 protected:
  std::shared_ptr<VirtualWaveOut> backend = std::make_shared<VirtualWaveOut>(1);
  ScopedWaveOutBackend scope{backend};
  // Runs before scope and backend are destroyed, so the kept device is closed while its backend is
  // still installed.
  void TearDown() override { stopSound(); }

  // With 8-bit mono one sample is one byte, so at 22050 Hz 441 bytes last 20 ms and 2205 bytes 100
  // ms.
  static std::string image(char fill, size_t samples) {
    return makeWaveImage(pcmFormat(22050, 8, 1), std::string(samples, fill));
  }
  // Polls until the condition holds, for at most 10 s (the machine may be busy).
  template <class Condition>
  static bool eventually(Condition condition) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      if (condition()) return true;
      std::this_thread::sleep_for(2ms);
    }
    // A last check, for a condition that came true during the final sleep.
    return condition();
  }
};

TEST_F(PlaySoundTest, PlaysTheSamplesInTheImagesFormat) {
  ASSERT_TRUE(playSound(image('a', 100), false));
  auto dev = backend->last();
  EXPECT_EQ(dev->format().samplesPerSec, 22050u);
  EXPECT_EQ(dev->format().bitsPerSample, 8);
  EXPECT_EQ(dev->writtenBytes(), std::string(100, 'a'));
  EXPECT_TRUE(soundPlaying());
  dev->finishAll();
  EXPECT_FALSE(soundPlaying());
}

TEST_F(PlaySoundTest, ANewSoundCutsOffTheOneThatPlaysOnTheSameDevice) {
  ASSERT_TRUE(playSound(image('b', 22712), false));
  auto dev = backend->last();
  ASSERT_TRUE(playSound(image('a', 441), false));
  EXPECT_EQ(backend->openCount(), 1);
  EXPECT_TRUE(soundPlaying());
  dev->finishAll();
  EXPECT_EQ(dev->playedBytes(), std::string(441, 'a'));  // the first never played
  EXPECT_FALSE(soundPlaying());
}

TEST_F(PlaySoundTest, TheDeviceIsKeptWhileTheFormatAndTheBackendStayTheSame) {
  ASSERT_TRUE(playSound(image('a', 10), false));
  ASSERT_TRUE(playSound(image('b', 10), false));
  auto first = backend->last();
  EXPECT_EQ(backend->openCount(), 1);

  ASSERT_TRUE(playSound(makeWaveImage(pcmFormat(44100, 16, 2), "abcd"), false));
  EXPECT_EQ(backend->openCount(), 2);
  EXPECT_FALSE(first->isOpen());
  EXPECT_EQ(backend->last()->format().channels, 2);

  // The format stays that of the previous sound, so only the change of backend can account for the
  // new open.
  auto other = std::make_shared<VirtualWaveOut>(1);
  {
    ScopedWaveOutBackend otherScope(other);
    ASSERT_TRUE(playSound(makeWaveImage(pcmFormat(44100, 16, 2), "efgh"), false));
    EXPECT_EQ(other->openCount(), 1);
    EXPECT_FALSE(backend->last()->isOpen());
    // Closes the device opened from other before otherScope ends.
    stopSound();
  }
}

TEST_F(PlaySoundTest, WaitingReturnsWhenTheSoundHasEndedAndKeepsTheDevice) {
  // playSound blocks here and nobody can call finishAll, so the device must finish by itself: 100
  // ms of sound take 5 ms at speed 20.
  backend->setMode(VirtualDevice::Mode::RealTime, 20.0);
  ASSERT_TRUE(playSound(image('c', 2205), true));
  auto dev = backend->last();
  EXPECT_EQ(dev->playedBytes(), std::string(2205, 'c'));
  EXPECT_FALSE(soundPlaying());
  EXPECT_TRUE(dev->isOpen());
  ASSERT_TRUE(playSound(image('d', 2205), true));
  EXPECT_EQ(backend->openCount(), 1);
}

TEST_F(PlaySoundTest, StoppingFromAnotherThreadEndsTheWait) {
  bool played = false;
  std::thread waiter([&] { played = playSound(image('e', 22050), true); });
  // stopSound must not come before the sound has started: it would find nothing to stop, and the
  // wait would then have no end, as this device does not finish by itself.
  ASSERT_TRUE(eventually([] { return soundPlaying(); }));
  auto dev = backend->last();
  stopSound();
  waiter.join();
  // A sound that was cut off still counts as played. The plain bool can be read here because join
  // orders the two threads.
  EXPECT_TRUE(played);
  EXPECT_FALSE(dev->isOpen());
  EXPECT_EQ(dev->playedBytes(), "");
}

TEST_F(PlaySoundTest, FailsWithNothingPlayingForABadImageOrNoDevice) {
  ASSERT_TRUE(playSound(image('a', 10), false));
  auto first = backend->last();
  // A refused image still cuts off the sound before it, so the later finishAll has nothing to
  // play.
  EXPECT_FALSE(playSound("RIFF....WAVEjunk", false));
  EXPECT_FALSE(soundPlaying());
  first->finishAll();
  EXPECT_EQ(first->playedBytes(), "");
  stopSound();
  EXPECT_FALSE(first->isOpen());
  // The kept device is closed by now, so the next playSound has to open one and meets this error.
  // The failed open does not add to openCount.
  backend->device(WAVE_MAPPER).openResult = MMSYSERR_NODRIVER;
  EXPECT_FALSE(playSound(image('a', 10), true));
  EXPECT_FALSE(soundPlaying());
  EXPECT_EQ(backend->openCount(), 1);
}

TEST_F(PlaySoundTest, TheDeviceClosesWhenIdleButNotWhileASoundPlays) {
  // The idle time outlives the test, so the previous value is put back at the end.
  const auto before = setSoundDeviceIdleTime(20ms);
  ASSERT_TRUE(playSound(image('f', 441), false));  // 20 ms, but the device has not played it
  auto dev = backend->last();
  // Fifteen times the idle time: a close that ignored the pending sound would have happened by
  // now.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(dev->isOpen());
  dev->finishAll();
  EXPECT_TRUE(eventually([&] { return !dev->isOpen(); }));
  ASSERT_TRUE(playSound(image('g', 441), false));
  EXPECT_EQ(backend->openCount(), 2);
  setSoundDeviceIdleTime(before);
}

// Shows in the process's error output when a device is closed or the backend shut down.
class ReportingBackend final : public WaveOutBackend {
 public:
  ~ReportingBackend() override { std::fputs("backend shut down\n", stderr); }
  uint32_t deviceCount() override { return devices_.deviceCount(); }
  MMRESULT capabilities(uint32_t id, WaveOutCaps& caps, std::string& detail) override {
    return devices_.capabilities(id, caps, detail);
  }
  MMRESULT open(uint32_t id, const WaveFormat& format, WaveSource& source,
                std::unique_ptr<WaveStream>& stream, std::string& detail) override {
    std::unique_ptr<WaveStream> inner;
    MMRESULT r = devices_.open(id, format, source, inner, detail);
    // Wraps the stream only on success; after a failed open the caller's stream stays as it was.
    if (r == MMSYSERR_NOERROR) stream = std::make_unique<Stream>(std::move(inner));
    return r;
  }

 private:
  struct Stream final : WaveStream {
    explicit Stream(std::unique_ptr<WaveStream> inner) : inner(std::move(inner)) {}
    ~Stream() override { std::fputs("device closed\n", stderr); }
    void written(const WaveHeader& h) override { inner->written(h); }
    std::unique_ptr<WaveStream> inner;
  };
  VirtualWaveOut devices_;
};

TEST(PlaySoundAtExit, TheProcessEndsWithoutClosingTheDeviceOrShuttingDownTheBackend) {
  // The threadsafe style starts the test program anew for the child, which so does not inherit the
  // state of threads from earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  using ::testing::HasSubstr;
  using ::testing::Not;
  // The child exits with its sound still pending. A playSound that fails aborts instead, which the
  // expected exit code 0 rules out.
  EXPECT_EXIT(
      {
        setWaveOutBackend(std::make_shared<ReportingBackend>());
        if (!playSound(makeWaveImage(pcmFormat(22050, 8, 1), std::string(22050, 'x')), false)) std::abort();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::AllOf(Not(HasSubstr("closed")), Not(HasSubstr("shut down"))));
}

}  // namespace
