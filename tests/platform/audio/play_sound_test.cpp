#include "platform/audio/play_sound.h"

#include <gtest/gtest.h>

#include "platform/audio/virtual_wave_out.h"
#include "platform/audio/wave_image.h"

using namespace platform;

namespace {

class PlaySoundTest : public ::testing::Test {
 protected:
  std::shared_ptr<VirtualWaveOut> backend = std::make_shared<VirtualWaveOut>(1);
  ScopedWaveOutBackend scope{backend};
  void TearDown() override { stopSound(); }

  static std::string image(char fill, size_t samples) {
    return makeWaveImage(pcmFormat(22050, 8, 1), std::string(samples, fill));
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

TEST_F(PlaySoundTest, ANewSoundStopsTheOneThatPlays) {
  ASSERT_TRUE(playSound(image('b', 22712), false));
  auto first = backend->last();
  ASSERT_TRUE(playSound(image('a', 441), false));
  EXPECT_FALSE(first->isOpen());
  EXPECT_EQ(first->playedBytes(), "");
  EXPECT_EQ(backend->openCount(), 2);
  EXPECT_TRUE(backend->last()->isOpen());
}

TEST_F(PlaySoundTest, WaitingReturnsWhenTheSoundHasEnded) {
  backend->setMode(VirtualDevice::Mode::RealTime, 20.0);
  ASSERT_TRUE(playSound(image('c', 2205), true));
  auto dev = backend->last();
  EXPECT_EQ(dev->playedBytes(), std::string(2205, 'c'));
  EXPECT_FALSE(dev->isOpen());
  EXPECT_FALSE(soundPlaying());
}

TEST_F(PlaySoundTest, FailsWithNothingPlayingForABadImageOrNoDevice) {
  ASSERT_TRUE(playSound(image('a', 10), false));
  auto first = backend->last();
  EXPECT_FALSE(playSound("RIFF....WAVEjunk", false));
  EXPECT_FALSE(first->isOpen());
  backend->device(WAVE_MAPPER).openResult = MMSYSERR_NODRIVER;
  EXPECT_FALSE(playSound(image('a', 10), true));
  EXPECT_FALSE(soundPlaying());
  EXPECT_EQ(backend->openCount(), 1);
}

}  // namespace
