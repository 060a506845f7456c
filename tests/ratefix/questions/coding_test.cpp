/*
 * Pins down the byte scrambling of question files and the tables behind it. The fixture builds the
 * global tables from kProgramKey before each of its tests, and EncodeText and DecodeText are then
 * checked against them. The CodingRanking tests need no fixture: they pass their own key,
 * multiplier and scale to BuildCodingTables and check the tables it returns.
 */
#include "ratefix/questions/coding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace ratefix {
namespace {

std::string allStorableBytes() {
  std::string s;
  for (int c = 32; c <= 255; ++c) s += char(c);
  return s;
}

class CodingTest : public ::testing::Test {
 protected:
  void SetUp() override { InitCoding(kProgramKey); }
};

// Every question file written so far depends on these bytes: a change of the key, the
// constants or the ranking shows here first.
TEST_F(CodingTest, AGoldenLineScrambledWithTheProgramKey) {
  // The literal is split after \xFC because a hex escape takes in all hex digits that follow, and
  // the b and e of "ber" are such digits.
  const std::string plain = "Ratefix 1.0: \xC4rger \xFC" "ber Fragen? ~ {1914}";
  const std::string scrambled =
      "\xC1\x4C\xF1\xC5\x4F\x8E\x82\xFC\x57\xF0\x8C\x6E\xFC\xD4\xA7\x72\xC5\xA7\xFC\xC7"
      "\xD9\xC5\xA7\xFC\xA9\xA7\x4C\x72\xC5\x2D\xB4\xFC\x8D\xFC\xA2\x57\x5B\x57\x37\xBF";
  EXPECT_EQ(EncodeText(plain), scrambled);
  EXPECT_EQ(DecodeText(scrambled), plain);
}

TEST_F(CodingTest, TablesArePermutationsAndInverse) {
  std::set<int> enc(EncodeTable.begin(), EncodeTable.end());
  std::set<int> dec(DecodeTable.begin(), DecodeTable.end());
  // 224 different values from 32 to 255 can only be each code once, since 255 - 32 + 1 = 224.
  ASSERT_EQ(enc.size(), 224u);
  ASSERT_EQ(dec.size(), 224u);
  EXPECT_EQ(*enc.begin(), 32);
  EXPECT_EQ(*enc.rbegin(), 255);
  EXPECT_EQ(*dec.begin(), 32);
  EXPECT_EQ(*dec.rbegin(), 255);
  for (int x = 32; x <= 255; ++x) EXPECT_EQ(DecodeTable[EncodeTable[x - 32] - 32], x) << x;
  // Not the identity, or files would be readable.
  int fixed = 0;
  for (int x = 32; x <= 255; ++x) fixed += EncodeTable[x - 32] == x;
  EXPECT_LT(fixed, 20);
}

TEST_F(CodingTest, SecondInitGivesSameTables) {
  // Copies are needed because InitCoding fills the same globals again.
  CodingTable enc = EncodeTable, dec = DecodeTable;
  int32_t seed = KeySeed;
  InitCoding(kProgramKey);
  EXPECT_EQ(EncodeTable, enc);
  EXPECT_EQ(DecodeTable, dec);
  EXPECT_EQ(KeySeed, seed);
  EXPECT_GT(KeySeed, 0);
}

TEST_F(CodingTest, RoundTripKeepsLengthAndNeverYieldsControlBytes) {
  for (std::string text : {std::string(), std::string("a"), allStorableBytes(),
                           std::string("Quizfragen f\xFCr das Programm Ratefix")}) {
    std::string enc = EncodeText(text);
    ASSERT_EQ(enc.size(), text.size());
    // Compared as unsigned char, since a signed char would be negative from 128 up. A control byte
    // here could end the line or the data early on reading.
    for (unsigned char c : enc) ASSERT_GE(c, 32);
    EXPECT_EQ(DecodeText(enc), text);
  }
}

TEST_F(CodingTest, ControlBytesBecomeBlanksOnBothSides) {
  // The NUL is appended as a char because a literal would end there; ten bytes go in and ten come
  // back.
  std::string withControls = std::string("a\tb\rc\nd\x1A" "e") + '\0';
  std::string enc = EncodeText(withControls);
  for (unsigned char c : enc) EXPECT_GE(c, 32);
  EXPECT_EQ(DecodeText(enc), std::string("a b c d e "));
  // A damaged line with raw control bytes decodes them as blanks too.
  EXPECT_EQ(DecodeText(std::string("\t\n")), "  ");
}

TEST(CodingRanking, SeedIsByteSumTimesMultiplier) {
  // The digit 0 has byte value 48, so this gives 1152; the digits 1 to 8 below add 36 to 384,
  // giving 420.
  EXPECT_EQ(BuildCodingTables("00000000", 3, 1.5L, 1000.0f).seed, 8 * 48 * 3);
  EXPECT_EQ(BuildCodingTables("12345678", 1, 1.5L, 1000.0f).seed, 8 * 48 + 36);
}

TEST(CodingRanking, AllKeysEqualGivesIdentity) {
  // Scale 1 makes every key 0.
  CodingTables t = BuildCodingTables("47110815", 7919, 1.5L, 1.0f);
  for (int r = 0; r < 224; ++r) ASSERT_EQ(t.encode[r], 32 + r);
}

TEST(CodingRanking, RanksByKeyThenByCode) {
  // Small scales force many equal keys; the production scale checks the formula itself.
  const int32_t m = 7919;
  const long double a = 1.5L;
  for (float b : {3.0f, 7.0f, 1000000.0f}) {
    CodingTables t = BuildCodingTables("47110815", m, a, b);
    auto key = [&](int c) {
      // With a = 1.5 the divisor stays between 0.5 and 2.5, never zero. The fraction times b is
      // cut to a whole number, so scale 3 leaves only the keys 0, 1 and 2 for 224 codes.
      long double q = (long double)t.seed / (c + 2) / (std::sin((long double)c + t.seed) + a);
      return (long long)std::trunc((q - std::trunc(q)) * b);
    };
    for (int r = 1; r < 224; ++r) {
      int prev = t.encode[r - 1], cur = t.encode[r];
      ASSERT_TRUE(key(prev) < key(cur) || (key(prev) == key(cur) && prev < cur))
          << "scale " << b << " rank " << r;
    }
    for (int c = 32; c <= 255; ++c) ASSERT_EQ(t.encode[t.decode[c - 32] - 32], c);
  }
}

}  // namespace
}  // namespace ratefix
