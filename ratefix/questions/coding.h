#pragma once
// The scrambler of question-file lines: a fixed substitution of the bytes 32..255 built once
// from a key, so a scrambled line keeps its length and never holds a control character.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ratefix {

// The key the game's question files are written with. Changing it (or the constants in
// coding.cpp) makes every existing question file unreadable.
inline constexpr std::string_view kProgramKey = "47110815";

using CodingTable = std::array<uint8_t, 224>;

extern int32_t KeySeed;
extern CodingTable EncodeTable;  // rank -> code
extern CodingTable DecodeTable;  // code - 32 -> 32 + rank

void InitCoding(std::string_view key);

// Bytes below 32 cannot be stored: both directions turn them into a blank.
std::string EncodeText(std::string_view text);
std::string DecodeText(std::string_view text);
void DecodeInPlace(std::string& text);  // DecodeText without a copy, for bulk reading

// The table formula with its constants open, for InitCoding and for tests of the ranking.
struct CodingTables {
  int32_t seed = 0;
  CodingTable encode{};
  CodingTable decode{};
};
CodingTables BuildCodingTables(std::string_view key, int32_t multiplier, long double offset,
                               float scale);

}  // namespace ratefix
