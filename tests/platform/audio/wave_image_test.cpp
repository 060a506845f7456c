/*
 * The tests build images with makeWaveImage, alter single bytes and check whether parseWaveImage
 * returns format and samples or nothing. The offsets rely on the layout makeWaveImage writes: the
 * format's fields start at 20, the data chunk's size is at 40 and the samples at 44.
 */
#include "platform/audio/wave_image.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Lowest byte first, as RIFF stores its numbers: 1000 gives E8 03 00 00.
std::string le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += char(v >> (8 * i) & 0xFF);
  return s;
}

TEST(WaveImage, RoundTripsFormatAndSamples) {
  WaveFormat f = pcmFormat(22050, 8, 1);
  std::string image = makeWaveImage(f, "\x80\x81\x82");
  auto parsed = parseWaveImage(image);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->format.samplesPerSec, 22050u);
  EXPECT_EQ(parsed->format.channels, 1);
  EXPECT_EQ(parsed->format.bitsPerSample, 8);
  EXPECT_EQ(parsed->format.avgBytesPerSec, 22050u);
  EXPECT_EQ(parsed->samples, "\x80\x81\x82");
}

TEST(WaveImage, SkipsOtherChunksWithTheirPadding) {
  std::string image = makeWaveImage(pcmFormat(44100, 16, 2), std::string(8, '\x01'));
  // An odd-sized chunk before "fmt " is padded to even length.
  image.insert(12, "LIST" + le32(3) + "abc" + '\0');
  // The RIFF size at offset 4 was not raised by the 12 inserted bytes; the parser has to accept
  // that.
  auto parsed = parseWaveImage(image);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->samples.size(), 8u);
}

TEST(WaveImage, CutsADataChunkLongerThanTheImageToWholeFrames) {
  std::string image = makeWaveImage(pcmFormat(44100, 16, 2), std::string(9, '\x01'));
  image.replace(40, 4, le32(1000));
  auto parsed = parseWaveImage(image);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->samples.size(), 8u);  // 9 bytes + pad byte, whole 4-byte frames
}

TEST(WaveImage, RefusesWhatItCannotPlay) {
  std::string good = makeWaveImage(pcmFormat(22050, 8, 1), "abc");
  std::string notPcm = good;
  // Low byte of the format tag, which is 1 for PCM.
  notPcm[20] = 3;
  std::string bits24 = good;
  bits24[34] = 24;
  std::string noFmt = "RIFF" + le32(12) + "WAVE" + "data" + le32(4) + "abcd";
  // 32768 channels of 16 bits: a block of 65536 bytes, which no 16-bit block size holds
  std::string wideBlock = makeWaveImage(pcmFormat(22050, 16, 1), "abcd");
  // Bytes 00 80 read as 0x8000. Cut to 16 bits, the block size of 65536 would become 0.
  wideBlock[22] = 0;
  wideBlock[23] = char(0x80);
  std::string nineChannels = good;
  nineChannels[22] = 9;
  // The cut at 30 bytes falls inside the format fields, which reach up to offset 35.
  for (const std::string& bad : {std::string(), std::string("RIFF"), good.substr(0, 30), notPcm,
                                 bits24, noFmt, std::string("RIFX") + good.substr(4), wideBlock,
                                 nineChannels})
    EXPECT_FALSE(parseWaveImage(bad)) << bad.size();
}

}  // namespace
