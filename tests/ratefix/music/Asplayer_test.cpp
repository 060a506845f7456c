/*
 * Drives the asynchronous wave player against a virtual sound backend, so that a test decides when
 * buffers finish and can read back what reached the device. Most tests open a player, write from
 * one shared sample block and compare the player's counters with the device's own record. A player
 * opens paused and holds its buffers until Start. The last two tests put the device in real-time
 * mode, so the counters change while the main thread is still writing or resetting.
 */
#include "ratefix/music/Asplayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/virtual_wave_out.h"
#include "platform/core/errors.h"

using namespace platform;
using ratefix::TAsyncPlayer;

namespace {

// The literal is split after \xF6 because a hex escape swallows every hex digit that follows, and
// the f of "ffnet" is one.
const char* const NoDevice = "TASyncPlayer: kein Ausgabeger\xE4t ge\xF6" "ffnet";

class AsyncPlayerTest : public ::testing::Test {
 protected:
  // Declared before scope, since members are initialised in declaration order and scope is built
  // from this pointer.
  std::shared_ptr<VirtualWaveOut> backend = std::make_shared<VirtualWaveOut>(3);
  ScopedWaveOutBackend scope{backend};
  std::vector<char> data = std::vector<char>(100000, 7);

  // The user field of a written buffer holds the InUse flag together with the buffer's share of
  // the playing time. Clearing the flag leaves the milliseconds, in the order the buffers were
  // written.
  static std::vector<uint32_t> shares(const std::vector<WrittenBuffer>& written) {
    std::vector<uint32_t> s;
    for (const WrittenBuffer& b : written) {
      EXPECT_TRUE(b.user & TAsyncPlayer::InUse);
      s.push_back(uint32_t(b.user & ~TAsyncPlayer::InUse));
    }
    return s;
  }
};

TEST_F(AsyncPlayerTest, OpenTakesTheFirstDeviceAnnouncingTheFormat) {
  struct Case {
    uint32_t formats[4];  // mapper, 0, 1, 2
    uint32_t rate;
    uint16_t bits, channels;
    uint32_t expected;
  };
  // In the first case devices 1 and 2 both fit and the lower number wins. In the second the mapper
  // announces the format itself and goes before device 1. Where nobody announces it, the mapper is
  // the fallback. In the fifth, device 0 offers only the mono variant, so the stereo request goes
  // on to device 1.
  for (const Case& c : {
           Case{{0, WAVE_FORMAT_1M08, WAVE_FORMAT_4S16, WAVE_FORMAT_4S16}, 44100, 16, 2, 1},
           Case{{WAVE_FORMAT_4S16, 0, WAVE_FORMAT_4S16, 0}, 44100, 16, 2, WAVE_MAPPER},
           Case{{0, 0, 0, 0}, 44100, 16, 2, WAVE_MAPPER},
           Case{{0, WAVE_FORMAT_2M08, 0, 0}, 22050, 8, 1, 0},
           Case{{0, WAVE_FORMAT_1M16, WAVE_FORMAT_1S16, 0}, 11025, 16, 2, 1},
           Case{{0, WAVE_FORMAT_ALL, 0, 0}, 48000, 16, 2, WAVE_MAPPER},  // no capability bit
       }) {
    backend->device(WAVE_MAPPER).formats = c.formats[0];
    for (uint32_t i = 0; i < 3; ++i) backend->device(i).formats = c.formats[i + 1];
    TAsyncPlayer player;
    player.Open(c.rate, c.bits, c.channels);
    EXPECT_EQ(backend->last()->deviceId(), c.expected) << c.rate << " " << c.bits << " " << c.channels;
    EXPECT_EQ(backend->last()->format().avgBytesPerSec, c.rate * c.channels * c.bits / 8);
    EXPECT_EQ(player.BufferSize(), c.channels == 1 ? 4096 : 8192);
    EXPECT_TRUE(player.Paused());
  }
}

TEST_F(AsyncPlayerTest, OpenFailsWithThePlatformsErrorText) {
  backend->device(WAVE_MAPPER).formats = 0;
  // With no numbered devices, the mapper is the only one left to try, and it is set to refuse.
  backend->setDeviceCount(0);
  backend->device(WAVE_MAPPER).openResult = MMSYSERR_NODRIVER;
  backend->device(WAVE_MAPPER).openDetail = "SDL: no audio";
  TAsyncPlayer player;
  try {
    player.Open(44100, 16, 2);
    FAIL() << "no error";
  } catch (const AppError& e) {
    // The text for the result code comes first, and the backend's own detail follows in brackets.
    EXPECT_STREQ(e.what(), "Es ist kein Ger\xE4tetreiber vorhanden. (SDL: no audio)");
  }
  EXPECT_EQ(player.LastResult(), MMSYSERR_NODRIVER);
  EXPECT_EQ(player.Device(), nullptr);
  try {
    player.Write(data.data(), 10, 1);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), NoDevice);
  }
}

TEST_F(AsyncPlayerTest, PausedBuffersAreKeptUntilStart) {
  TAsyncPlayer player;
  player.Open(22050, 8, 1);
  // Numbers the first byte of each 4096-byte buffer, so that the order can be checked once they
  // are sent.
  for (int i = 0; i < 3; ++i) data[i * 4096] = char(i + 1);
  player.Write(data.data(), 3 * 4096, 300);
  auto dev = backend->last();
  EXPECT_EQ(dev->writeCount(), 0u);
  EXPECT_EQ(player.QueuedCount(), 3);
  // The counters include buffers the device has not been given yet.
  EXPECT_EQ(player.PendingMilliseconds(), 300);
  player.Start();
  auto written = dev->written();
  ASSERT_EQ(written.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(written[i].bytes[0], char(i + 1));
  EXPECT_EQ(shares(written), (std::vector<uint32_t>{100, 100, 100}));
}

TEST_F(AsyncPlayerTest, APausedPlayerStartsItselfBeforeTheTableIsFull) {
  TAsyncPlayer player;
  player.Open(22050, 8, 1);
  // Each write fills exactly one buffer. After 989 the player is still paused; the 990th starts it
  // and sends all that were held, eight short of the 998 headers allowed.
  for (int i = 0; i < 989; ++i) player.Write(data.data(), 4096, 1);
  EXPECT_TRUE(player.Paused());
  player.Write(data.data(), 4096, 1);
  EXPECT_FALSE(player.Paused());
  EXPECT_EQ(backend->last()->writeCount(), 990u);
}

TEST_F(AsyncPlayerTest, SplitsWritesIntoBuffersWithTheirShareOfThePlayingTime) {
  TAsyncPlayer player;
  player.Open(44100, 16, 2);
  player.Start();
  player.Write(data.data(), 17638, 100);
  auto written = backend->last()->written();
  std::vector<uint32_t> lengths;
  for (const WrittenBuffer& b : written) lengths.push_back(b.length);
  EXPECT_EQ(lengths, (std::vector<uint32_t>{8192, 8192, 1254}));
  // Each share is rounded down: 100 * 8192 / 17638 is 46.4 and 100 * 1254 / 17638 is 7.1. The sum
  // is therefore 99, not the 100 passed in.
  EXPECT_EQ(shares(written), (std::vector<uint32_t>{46, 46, 7}));
  EXPECT_EQ(player.PendingMilliseconds(), 99);
  EXPECT_EQ(player.QueuedCount(), 3);
  // An empty write queues no buffer, even with a playing time given.
  player.Write(data.data(), 0, 100);
  EXPECT_EQ(player.QueuedCount(), 3);
}

TEST_F(AsyncPlayerTest, FinishedHeadersAreReusedAndCountersFallToZero) {
  TAsyncPlayer player;
  player.Open(44100, 16, 2);
  player.Start();
  player.Write(data.data(), 3 * 8192, 300);
  auto dev = backend->last();
  EXPECT_EQ(dev->finish(1), 1u);
  EXPECT_EQ(player.PendingMilliseconds(), 200);
  // A user field of zero marks the header as free for the next write.
  EXPECT_EQ(player.Header(0)->user, 0u);
  player.Write(data.data(), 8192, 50);
  // The write took the freed header 0 instead of adding a fourth.
  EXPECT_EQ(player.HeaderCount(), 3);
  EXPECT_NE(player.Header(0)->user, 0u);
  EXPECT_EQ(dev->finishAll(), 3u);
  EXPECT_EQ(player.PendingMilliseconds(), 0);
  EXPECT_EQ(player.QueuedCount(), 0);
  // Four buffers meet three free headers, so the table grows by just one.
  player.Write(data.data(), 4 * 8192, 1);
  EXPECT_EQ(player.HeaderCount(), 4);
}

TEST_F(AsyncPlayerTest, ResetFreesEveryHeader) {
  TAsyncPlayer player;
  player.Open(44100, 16, 2);
  player.Write(data.data(), 2 * 8192, 100);  // kept while paused
  player.Start();
  player.Write(data.data(), 5 * 8192, 100);
  ASSERT_EQ(player.HeaderCount(), 7);
  player.Reset();
  EXPECT_EQ(player.HeaderCount(), 0);
  // Looks at the whole table, not just the first HeaderCount entries, so that no stale pointer
  // stays behind.
  for (int i = 0; i < TAsyncPlayer::HeaderSlots; ++i) ASSERT_EQ(player.Header(i), nullptr) << i;
  EXPECT_EQ(player.QueuedCount(), 0);
  EXPECT_EQ(player.PendingMilliseconds(), 0);
  // Reset keeps the device open, so writing can go on without another Open.
  EXPECT_NE(player.Device(), nullptr);
  player.Write(data.data(), 8192, 10);
  EXPECT_EQ(player.HeaderCount(), 1);
  player.Close();
  EXPECT_EQ(player.Device(), nullptr);
  EXPECT_FALSE(backend->last()->isOpen());
}

TEST_F(AsyncPlayerTest, MoreThan998HeadersInUseClosesTheDevice) {
  TAsyncPlayer player;
  player.Open(44100, 16, 2);
  player.Start();
  // Nothing finishes in this test, so no header comes free and each write needs a new one.
  for (int i = 0; i < TAsyncPlayer::MaxHeaders; ++i) player.Write(data.data(), 8192, 46);
  try {
    player.Write(data.data(), 8192, 46);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "TAsyncPlayer.Write: WaveOutMaxBuffers \xFC" "berschritten");
  }
  EXPECT_EQ(player.Device(), nullptr);
  EXPECT_EQ(player.HeaderCount(), 0);
  // The refused buffer never reached the device: 998 were written, not 999.
  EXPECT_EQ(backend->last()->writeCount(), 998u);
  EXPECT_FALSE(backend->last()->isOpen());
  try {
    player.Write(data.data(), 8192, 46);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), NoDevice);
  }
}

// The callback runs on the device's thread while the main thread writes and reads the counters.
TEST_F(AsyncPlayerTest, KeepsCountsWhileTheDevicePlaysAlong) {
  backend->setMode(VirtualDevice::Mode::RealTime, 400.0);
  backend->setKeepData(false);
  TAsyncPlayer player;
  player.Open(44100, 16, 2);
  player.Start();
  int32_t total = 0;
  for (int i = 0; i < 400; ++i) {
    // Lengths run through 8192, 9192 and 10192 bytes, so two writes in three are split over two
    // buffers. Rounding makes their shares 39 ms instead of 40, which is why the pending time is
    // only bounded by total.
    player.Write(data.data(), 8192 + i % 3 * 1000, 40);
    total += 40;
    EXPECT_LE(player.PendingMilliseconds(), total);
    EXPECT_LE(player.QueuedCount(), player.HeaderCount());
  }
  // The wait is bounded, so a counter that never falls to zero fails the test instead of hanging
  // it.
  for (int i = 0; i < 20000 && player.QueuedCount() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(player.QueuedCount(), 0);
  EXPECT_EQ(player.PendingMilliseconds(), 0);
}

// Reset frees the headers while the device thread is taking buffers: none may be reached after.
TEST_F(AsyncPlayerTest, ResetWhileTheDevicePlaysLeavesNothingBehind) {
  backend->setMode(VirtualDevice::Mode::RealTime, 200.0);
  backend->setKeepData(false);
  TAsyncPlayer player;
  player.Open(44100, 16, 2);
  player.Start();
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 20; ++i) player.Write(data.data(), 8192, 46);
    // Pauses of 0, 1 and 2 ms in turn let Reset meet the device at different stages of the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 3));
    player.Reset();
    ASSERT_EQ(player.HeaderCount(), 0);
    ASSERT_EQ(player.QueuedCount(), 0);
    ASSERT_EQ(player.PendingMilliseconds(), 0);
  }
  // There is no second Start: the player stays running through Reset, and these buffers must play
  // out.
  player.Write(data.data(), 3 * 8192, 138);
  for (int i = 0; i < 20000 && player.QueuedCount() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(player.QueuedCount(), 0);
  EXPECT_EQ(player.PendingMilliseconds(), 0);
  player.Close();
  EXPECT_EQ(player.Device(), nullptr);
}

}  // namespace
