#include "ratefix/questions/coding.h"

#include <cmath>
#include <stdexcept>

namespace ratefix {

namespace {
// M, A and B of the table formula. With an 8-digit key the seed stays near 3.3 million, far
// inside 32 bits, and sin + A never comes close to 0.
constexpr int32_t kSeedMultiplier = 7919;
constexpr long double kKeyOffset = 1.5L;
constexpr float kKeyScale = 1000000.0f;

constexpr uint8_t kBlank = 32;
}  // namespace

int32_t KeySeed = 0;
CodingTable EncodeTable{};
CodingTable DecodeTable{};

CodingTables BuildCodingTables(std::string_view key, int32_t multiplier, long double offset,
                               float scale) {
  CodingTables t;
  uint32_t seed = 0;  // wraps like the 32-bit original instead of overflowing
  for (unsigned char b : key) seed += uint32_t(b) * uint32_t(multiplier);
  t.seed = int32_t(seed);

  std::array<int64_t, 224> sortKey{};
  std::array<uint8_t, 224> code{};
  for (int c = 32; c <= 255; ++c) {
    long double q = (long double)t.seed / (long double)(c + 2) /
                    (std::sin((long double)c + (long double)t.seed) + offset);
    long double frac = q - std::trunc(q);
    sortKey[c - 32] = (int64_t)std::trunc(frac * (long double)scale);
    code[c - 32] = uint8_t(c);
  }
  // Exchange sort exactly as the file format was defined with: strict comparison keeps equal
  // keys in ascending code order.
  for (int pass = 0; pass < 223; ++pass)
    for (int i = 0; i < 223; ++i)
      if (sortKey[i + 1] < sortKey[i]) {
        std::swap(sortKey[i], sortKey[i + 1]);
        std::swap(code[i], code[i + 1]);
      }
  for (int r = 0; r < 224; ++r) {
    t.encode[r] = code[r];
    t.decode[code[r] - 32] = uint8_t(32 + r);
  }
  return t;
}

namespace {
// Both directions over all 256 byte values, so mapping a text is one lookup per byte. A control
// byte stands for a blank on both sides: the scrambled blank in a line, the plain blank in a
// text. All zero until InitCoding has run.
std::array<uint8_t, 256> encodeByte{};
std::array<uint8_t, 256> decodeByte{};

void mapInPlace(std::string& text, const std::array<uint8_t, 256>& table) {
  // Built tables never map to zero; a zero means InitCoding has not run.
  if (table[kBlank] == 0) throw std::logic_error("InitCoding must run before the scrambler is used");
  for (char& c : text) c = char(table[uint8_t(c)]);
}
}  // namespace

void InitCoding(std::string_view key) {
  CodingTables t = BuildCodingTables(key, kSeedMultiplier, kKeyOffset, kKeyScale);
  KeySeed = t.seed;
  EncodeTable = t.encode;
  DecodeTable = t.decode;
  for (int b = 0; b < 256; ++b) {
    const int from = b < 32 ? kBlank : b;
    encodeByte[size_t(b)] = EncodeTable[size_t(from - 32)];
    decodeByte[size_t(b)] = b < 32 ? kBlank : DecodeTable[size_t(b - 32)];
  }
}

std::string EncodeText(std::string_view text) {
  std::string out(text);
  mapInPlace(out, encodeByte);
  return out;
}

std::string DecodeText(std::string_view text) {
  std::string out(text);
  DecodeInPlace(out);
  return out;
}

void DecodeInPlace(std::string& text) { mapInPlace(text, decodeByte); }

}  // namespace ratefix
