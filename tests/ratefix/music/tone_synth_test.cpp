#include "ratefix/music/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/audio/virtual_wave_out.h"
#include "platform/core/errors.h"

using namespace platform;
using namespace ratefix;

namespace {

class ToneSynthTest : public ::testing::Test {
 protected:
  std::shared_ptr<VirtualWaveOut> backend = std::make_shared<VirtualWaveOut>(1);
  ScopedWaveOutBackend scope{backend};

  void SetUp() override { EchoOff(); }
  void TearDown() override {
    DoneSound();
    SetQuestionMelodies(nullptr);
  }

  // The values written since the given write, as signed 16-bit numbers.
  std::vector<int16_t> values(size_t fromWrite = 0) {
    std::string bytes;
    auto written = backend->last()->written();
    for (size_t i = fromWrite; i < written.size(); ++i) bytes += written[i].bytes;
    std::vector<int16_t> v(bytes.size() / 2);
    std::memcpy(v.data(), bytes.data(), v.size() * 2);
    return v;
  }
  size_t writes() { return backend->last()->writeCount(); }
};

TEST_F(ToneSynthTest, FrequencyTable) {
  EXPECT_EQ(NoteFrequency(1), 264);
  EXPECT_EQ(NoteFrequency(10), 440);
  EXPECT_EQ(NoteFrequency(24), 992);
  for (int p = 1; p <= 12; ++p) EXPECT_EQ(NoteFrequency(p + 12), 2 * NoteFrequency(p)) << p;
  for (int p : {0, -1, 25, 255}) EXPECT_EQ(NoteFrequency(p), 0) << p;
}

TEST_F(ToneSynthTest, ToneLengthsBecomeBuffersWithTheirShares) {
  struct Case {
    int pitch, length;
    std::vector<uint32_t> lengths, shares;
  };
  InitSound();
  for (const Case& c : {Case{10, 1, {8192, 8192, 1254}, {46, 46, 7}},
                        Case{10, 20, {8192, 626}, {1858, 141}},
                        Case{1, 2, {8192, 8192, 8192, 8192, 2510}, {46, 46, 46, 46, 14}}}) {
    size_t before = writes();
    PlayTone(c.pitch, c.length);
    auto written = backend->last()->written();
    std::vector<uint32_t> lengths, shares;
    for (size_t i = before; i < written.size(); ++i) {
      lengths.push_back(written[i].length);
      shares.push_back(uint32_t(written[i].user & ~TAsyncPlayer::InUse));
    }
    EXPECT_EQ(lengths, c.lengths) << c.pitch << "/" << c.length;
    EXPECT_EQ(shares, c.shares) << c.pitch << "/" << c.length;
  }
}

// The tone as its formula gives it, one sin per value over the accumulated time.
std::vector<int16_t> referenceTone(int pitch, int length) {
  const int n = length == 20 ? 4409 : length * 8820 - 1;
  const double f = NoteFrequency(pitch);
  std::vector<int16_t> v;
  double t = 0;
  for (int i = 0; i < n; ++i) {  // the last value is computed but not written
    double a = 32256;
    if (double(i) / n <= 0.1) a = 10.0 * i / n * 32256;
    if (double(i) / n >= 0.9) a = (10 - 10.0 * i / n) * 32256;
    v.push_back(int16_t(std::nearbyint(std::sin(2 * std::numbers::pi * t * f) * a / 2)));
    t += 1.0 / 44100;
  }
  return v;
}

TEST_F(ToneSynthTest, ValuesAreTheSineWithAttackAndRelease) {
  InitSound();
  std::vector<std::pair<int, int>> tones = {{13, 8}};
  for (int p = 1; p <= 24; ++p) tones.insert(tones.end(), {{p, 1}, {p, 20}});
  for (auto [pitch, length] : tones) {
    size_t before = writes();
    PlayTone(pitch, length);
    auto v = values(before);
    ASSERT_EQ(v, referenceTone(pitch, length)) << pitch << "/" << length;
    EXPECT_EQ(v[0], 0);
    int peak = 0;
    for (int16_t x : v) peak = std::max(peak, std::abs(int(x)));
    EXPECT_GT(peak, 16000);
    EXPECT_LE(peak, 16128);
    EXPECT_LT(std::abs(v.back()), 40);  // released to almost nothing
    backend->last()->finishAll();
  }
}

// Every pitch (and two that are none) at every length, first without and then with the echo,
// whose ring carries over from tone to tone. The digest was taken from the synthesizer's output
// before its loop was rewritten for speed; any change of a single value changes it.
TEST_F(ToneSynthTest, AllTonesKeepTheirValuesToTheBit) {
  InitSound();
  uint64_t digest = 14695981039346656037ull;  // FNV-1a
  size_t count = 0;
  for (bool echo : {false, true}) {
    if (echo) EchoOn();
    for (int length : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20})
      for (int pitch = 0; pitch <= 26; ++pitch) {
        PlayTone(pitch == 26 ? 255 : pitch, length);
        for (const WrittenBuffer& b : backend->last()->takeWritten()) {
          for (char byte : b.bytes) digest = (digest ^ uint8_t(byte)) * 1099511628211ull;
          count += b.bytes.size() / 2;
        }
        backend->last()->finishAll();
      }
  }
  EXPECT_EQ(count, 2u * 27 * (55 * 8820 - 10 + 4409));
  EXPECT_EQ(digest, 17404701989880093351ull);
}

TEST_F(ToneSynthTest, WithTheEchoOffARestIsSilent) {
  InitSound();
  PlayTone(10, 1);
  size_t before = writes();
  PlayTone(0, 3);
  for (int16_t x : values(before)) ASSERT_EQ(x, 0);
}

TEST_F(ToneSynthTest, WithTheEchoOnARestRepeatsTheTone02sLaterAtAThird) {
  InitSound();
  EchoOn();
  PlayTone(10, 1);
  auto tone = values();
  size_t before = writes();
  PlayTone(0, 2);
  auto rest = values(before);
  ASSERT_EQ(rest.size(), 17639u);
  // The ring holds 17640 values (0.2 s): the rest hears the tone 17640 values after it began,
  // 8820 of which were the tone itself (its last, unwritten value included).
  for (int k = 0; k < 8820; ++k) ASSERT_EQ(rest[k], 0) << k;
  int loud = 0;
  for (int k = 8820; k < 17639; ++k) {
    ASSERT_NEAR(rest[k], 0.3 * tone[k - 8820], 1.0) << k;
    loud = std::max(loud, std::abs(int(rest[k])));
  }
  EXPECT_GT(loud, 4800);
  EXPECT_EQ(tone[0], 0);
}

TEST_F(ToneSynthTest, NothingPlaysWithoutTheSoundState) {
  PlayTone(10, 1);
  EXPECT_EQ(backend->openCount(), 0);
  InitSound();
  EXPECT_TRUE(SoundReady());
  auto dev = backend->last();
  InitSound();  // already ready: the same player
  EXPECT_EQ(backend->openCount(), 1);
  DoneSound();
  EXPECT_FALSE(dev->isOpen());
  EXPECT_EQ(SoundPlayer(), nullptr);
  PlayTone(10, 1);
  EXPECT_EQ(dev->writeCount(), 0u);
}

TEST_F(ToneSynthTest, LengthsOutsideTheValueBufferPlayNothing) {
  InitSound();
  for (int length : {0, -1, 11, 19, 21, 255}) {
    PlayTone(10, length);
    EXPECT_EQ(writes(), 0u) << length;
  }
  PlayTone(10, 10);
  EXPECT_EQ(values().size(), 88199u);
}

TEST_F(ToneSynthTest, FailingInitLeavesTheStateNotReady) {
  backend->device(WAVE_MAPPER).openResult = MMSYSERR_ALLOCATED;
  EXPECT_THROW(InitSound(), AppError);
  EXPECT_FALSE(SoundReady());
  PlayTone(10, 1);
  backend->device(WAVE_MAPPER).openResult = MMSYSERR_NOERROR;
  InitSound();
  EXPECT_TRUE(SoundReady());
}

TEST_F(ToneSynthTest, PendingTimeGoesBackToZeroWhenTheDeviceHasPlayedEverything) {
  InitSound();
  TMelody melody;
  melody.append(10, 2);
  melody.append(0, 1);
  melody.append(22, 4);
  PlayMelody(melody);
  // lead-in, three pairs with their gaps, tail: 100 + 200+100 + 100+100 + 400+100 + 500 ms, less
  // the milliseconds the shares round away
  TAsyncPlayer* player = SoundPlayer();
  EXPECT_GT(player->PendingMilliseconds(), 1500);
  EXPECT_LE(player->PendingMilliseconds(), 1600);
  int headers = player->HeaderCount();
  backend->last()->finishAll();
  EXPECT_EQ(player->PendingMilliseconds(), 0);
  EXPECT_EQ(player->QueuedCount(), 0);
  PlayMelody(melody);
  EXPECT_EQ(player->HeaderCount(), headers);  // reused, none made
}

const char* const TooLong = "Die Melodie ist zu lang zum Anh\xF6ren.\rBitte k\xFCrzen Sie sie.";

// Buffers of 8192 bytes: lead-in 3 and tail 11; a whole note with its gap 18 + 3, a half note 9 + 3,
// an eighth 3 + 3. The player holds 998.
TMelody wholeNotes(int count, std::initializer_list<int> moreDurations = {}) {
  TMelody m;
  for (int i = 0; i < count; ++i) m.append(13, 8);
  for (int d : moreDurations) m.append(13, uint8_t(d));
  return m;
}

TEST_F(ToneSynthTest, AMelodyLongerThanThePlayerTakesIsRefusedBeforeAnythingIsQueued) {
  InitSound();
  const TMelody fits = wholeNotes(46, {4, 1});  // 998 buffers
  const TMelody tooLong = wholeNotes(46, {4, 1, 1});
  EXPECT_EQ(MelodyRefusal(fits), "");
  EXPECT_EQ(MelodyRefusal(tooLong), TooLong);
  EXPECT_EQ(MelodyRefusal(wholeNotes(48)), TooLong);
  try {
    PlayMelody(tooLong);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), TooLong);
  }
  EXPECT_EQ(writes(), 0u);
  PlayMelody(fits);
  EXPECT_EQ(writes(), 998u);
  EXPECT_TRUE(backend->last()->isOpen());
}

TEST_F(ToneSynthTest, AMelodyThatFitsOnlyOnceTheLastHasPlayedWaitsForIt) {
  InitSound();
  const TMelody half = wholeNotes(30);  // 644 buffers
  PlayMelody(half);
  EXPECT_EQ(MelodyRefusal(half),
            "Die Melodie passt nicht mehr in die Wiedergabe, solange die vorige noch spielt.\r"
            "Bitte warten Sie, bis sie zu Ende ist.");
  EXPECT_THROW(PlayMelody(half), AppError);
  backend->last()->finishAll();
  EXPECT_EQ(MelodyRefusal(half), "");
  PlayMelody(half);
}

TEST_F(ToneSynthTest, AfterThePlayerRanOutOfBuffersTheNextToneOpensItAgain) {
  InitSound();
  std::vector<char> data(8192);
  try {
    for (int i = 0; i < 999; ++i) SoundPlayer()->Write(data.data(), 8192, 46);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "TAsyncPlayer.Write: WaveOutMaxBuffers \xFC" "berschritten");
  }
  EXPECT_FALSE(backend->last()->isOpen());
  PlayTone(10, PreviewLength);
  ASSERT_EQ(backend->openCount(), 2);
  EXPECT_EQ(writes(), 2u);
  EXPECT_TRUE(SoundReady());

  // When it cannot open, the sound state ends and later tones do nothing.
  for (int i = 0; i < 999 && SoundPlayer()->Device(); ++i) {
    try {
      SoundPlayer()->Write(data.data(), 8192, 46);
    } catch (const AppError&) {
    }
  }
  backend->device(WAVE_MAPPER).openResult = MMSYSERR_ALLOCATED;
  EXPECT_THROW(PlayTone(10, 1), AppError);
  EXPECT_FALSE(SoundReady());
  PlayTone(10, 1);
  EXPECT_EQ(backend->openCount(), 2);
}

struct Questions : TQuestionMelodies {
  std::vector<const TMelody*> blocks;
  const TMelody* MelodyBlock(int q) const override {
    return q >= 0 && q < int(blocks.size()) ? blocks[q] : nullptr;
  }
};

TEST_F(ToneSynthTest, QuestionMelodiesPlayOnlyWhereThereIsABlock) {
  TMelody melody;
  melody.append(5, 1);
  Questions questions;
  questions.blocks = {nullptr, &melody};
  PlayQuestionMelody(1);  // no table yet
  SetQuestionMelodies(&questions);
  PlayQuestionMelody(0);
  PlayQuestionMelody(7);
  EXPECT_EQ(backend->openCount(), 0);
  PlayQuestionMelody(1);
  ASSERT_EQ(backend->openCount(), 1);
  EXPECT_TRUE(SoundReady());
  // lead-in 3, note 3, gap 3, tail 11 buffers
  EXPECT_EQ(writes(), 20u);
}

TEST_F(ToneSynthTest, ABlockWithABrokenCountPlaysAtMostItsPairs) {
  InitSound();
  TMelody melody;
  melody.count = 1000;
  PlayMelody(melody);  // 100 pairs of length 0 play nothing, their gaps do
  EXPECT_EQ(writes(), 3u + 100u * 3 + 11u);  // each gap is a rest of one unit
}

}  // namespace
