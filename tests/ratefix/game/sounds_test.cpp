/*
 * Tests the built-in sounds in two layers: first the wave resources themselves, by name, length
 * and rough pitch, then PlaySoundResource against a virtual wave device. The device records what
 * was written and what was played, so a test can compare those bytes with the samples parsed from
 * the resource. The sound option and the waiter are settings that outlive a single test, so the
 * fixture puts them back after each one.
 */
#include "ratefix/game/sounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/play_sound.h"
#include "platform/audio/virtual_wave_out.h"
#include "platform/audio/wave_image.h"
#include "platform/core/message_recorder.h"

using namespace platform;
using namespace ratefix;

namespace {

// Gives empty text for an unknown name or an image that does not parse, so a comparison with real
// device data fails instead of crashing.
std::string samplesOf(const char* name) {
  const WaveResource* r = FindWaveResource(name);
  if (!r) return {};
  auto image = parseWaveImage(std::string_view(reinterpret_cast<const char*>(r->image), r->size));
  return image ? std::string(image->samples) : std::string();
}

// Zero crossings per second between two fractions of the sound: a rough pitch.
double crossingRate(const std::string& s, double from, double to) {
  size_t a = size_t(from * double(s.size())), b = size_t(to * double(s.size()));
  int crossings = 0;
  // Silence in unsigned 8-bit samples is 128, and a crossing is counted when neighbours lie on
  // different sides of it. Starting at a + 1 keeps s[i - 1] inside the range.
  for (size_t i = a + 1; i < b; ++i) crossings += (uint8_t(s[i - 1]) < 128) != (uint8_t(s[i]) < 128);
  // A full wave crosses twice, hence the halving. For example, 100 crossings in 2205 samples are
  // 50 waves in 0.1 s, so 500 per second. An empty sound gives 0/0, and the resulting NaN fails
  // the greater and less checks alike.
  return crossings / 2.0 / (double(b - a) / 22050);
}

TEST(SoundResources, FiveWavesOfTheirLengthsFoundWithoutRegardToCase) {
  struct Case {
    const char* lower;
    const char* upper;
    double seconds;
  };
  for (const Case& c : {Case{"xxba", "XXBA", 0.02}, Case{"xxbb", "XXBB", 1.03},
                        Case{"xxbc", "XXBC", 0.60}, Case{"xxbd", "XXBD", 0.93},
                        Case{"xxbe", "XXBE", 1.12}}) {
    const WaveResource* r = FindWaveResource(c.lower);
    ASSERT_NE(r, nullptr) << c.lower;
    // Comparing pointers shows that both spellings reach the same table entry, not two equal ones.
    EXPECT_EQ(FindWaveResource(c.upper), r);
    EXPECT_STREQ(r->name, c.upper);
    auto image = parseWaveImage(std::string_view(reinterpret_cast<const char*>(r->image), r->size));
    ASSERT_TRUE(image) << c.lower;
    EXPECT_EQ(image->format.samplesPerSec, 22050u);
    EXPECT_EQ(image->format.channels, 1);
    EXPECT_EQ(image->format.bitsPerSample, 8);
    // The tolerance is needed because a length need not be a whole number of samples: 1.03 s is
    // 22711.5 of them.
    EXPECT_NEAR(double(image->samples.size()), c.seconds * 22050, 1.0) << c.lower;
  }
  EXPECT_EQ(FindWaveResource("xxbf"), nullptr);
  EXPECT_EQ(FindWaveResource("xxb"), nullptr);
}

TEST(SoundResources, RightRisesHighAndWrongFallsLow) {
  std::string right = samplesOf("xxbc"), wrong = samplesOf("xxbd");
  EXPECT_GT(crossingRate(right, 0.4, 0.8), crossingRate(right, 0.0, 0.1));
  EXPECT_GT(crossingRate(right, 0.0, 1.0), 500);
  EXPECT_LT(crossingRate(wrong, 0.6, 0.9), crossingRate(wrong, 0.0, 0.3));
  EXPECT_LT(crossingRate(wrong, 0.0, 1.0), 300);
}

class PlaySoundResourceTest : public ::testing::Test {
 protected:
  // Must be declared before scope, which is initialised from it.
  std::shared_ptr<VirtualWaveOut> backend = std::make_shared<VirtualWaveOut>(1);
  ScopedWaveOutBackend scope{backend};
  MessageRecorder messages;
  void SetUp() override { SetSoundOption(true); }
  void TearDown() override {
    // TearDown runs before the members are destroyed, so the sound ends while the virtual backend
    // is still installed.
    stopSound();
    SetSoundOption(true);
    SetSoundWaiter(nullptr);
  }
};

TEST_F(PlaySoundResourceTest, WithTheOptionOffNothingPlaysAndNothingIsReported) {
  SetSoundOption(false);
  PlaySoundResource("xxbb", false);
  // Even an unknown name stays unreported, so the option has to be looked at before the lookup can
  // fail.
  PlaySoundResource("nosuch", true);
  EXPECT_EQ(backend->openCount(), 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlaySoundResourceTest, AMissingSoundIsReportedEachTimeAndNothingPlays) {
  // The first round does not wait and the second does; both must report.
  for (int i = 0; i < 2; ++i) PlaySoundResource("xxbz", i == 1);
  ASSERT_EQ(messages.shown.size(), 2u);
  for (const MessageBoxRequest& m : messages.shown) {
    EXPECT_EQ(m.text, "Fehler Nummer 1814");
    EXPECT_EQ(m.caption, "Fehler!");
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
  }
  EXPECT_EQ(backend->openCount(), 0);
}

TEST_F(PlaySoundResourceTest, AClickCutsOffTheQuestionSignal) {
  PlaySoundResource("xxbb", false);
  auto dev = backend->last();
  EXPECT_EQ(dev->writtenBytes(), samplesOf("xxbb"));
  PlaySoundResource("XXBA", false);
  // The virtual device finishes buffers only when told to, so the first signal is still pending
  // here. Starting the click must discard it, which is why only the click's samples count as
  // played, on the same open device.
  dev->finishAll();
  EXPECT_EQ(dev->playedBytes(), samplesOf("xxba"));
  EXPECT_EQ(backend->openCount(), 1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlaySoundResourceTest, WaitingReturnsAfterTheWholeSound) {
  backend->setMode(VirtualDevice::Mode::RealTime, 40.0);
  PlaySoundResource("xxbc", true);
  EXPECT_EQ(backend->last()->playedBytes(), samplesOf("xxbc"));
}

// No device opens: a waited sound takes as long as it would have played, with or without a
// waiter; one that is not waited for returns at once.
TEST_F(PlaySoundResourceTest, WithoutADeviceAWaitedSoundStillTakesItsLength) {
  stopSound();
  backend->device(WAVE_MAPPER).openResult = MMSYSERR_NODRIVER;
  using Clock = std::chrono::steady_clock;
  const auto took = [](const char* name, bool wait) {
    const auto start = Clock::now();
    PlaySoundResource(name, wait);
    return Clock::now() - start;
  };
  // 0.02 s are 441 samples, or 20 ms; one millisecond is left for rounding. The 599 below is the
  // same allowance on 600 ms.
  EXPECT_GE(took("xxba", true), std::chrono::milliseconds(19));
  int polls = 0;
  // A waiter is handed a test for the end and must not return before that holds. Counting the
  // rounds shows that the wait really went through it.
  SetSoundWaiter([&](const std::function<bool()>& ended) {
    while (!ended()) {
      ++polls;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_GE(took("xxbc", true), std::chrono::milliseconds(599));
  EXPECT_GT(polls, 0);
  polls = 0;
  PlaySoundResource("xxbe", false);
  EXPECT_EQ(polls, 0);
  EXPECT_EQ(backend->openCount(), 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlaySoundResourceTest, AnInstalledWaiterWaitsForTheEnd) {
  backend->setMode(VirtualDevice::Mode::RealTime, 40.0);
  int polls = 0;
  SetSoundWaiter([&](const std::function<bool()>& ended) {
    while (!ended()) {
      ++polls;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  PlaySoundResource("xxbe", true);
  EXPECT_GT(polls, 0);
  EXPECT_EQ(backend->last()->playedBytes(), samplesOf("xxbe"));
  int before = polls;
  PlaySoundResource("xxba", false);  // without waiting the waiter is not asked
  EXPECT_EQ(polls, before);
}

}  // namespace
