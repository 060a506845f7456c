/*
 * Folds Windows-1252 text byte by byte through a table and searches in the folded form. Because
 * one byte can fold to two, each folded byte records the index it came from, and a hit is
 * translated back through these indices. The needle must have gone through the same folding as the
 * text.
 */
#include "ratefix/editor/text_search.h"

#include <array>

namespace ratefix {
namespace {

// What each byte of Windows-1252 becomes; nullptr: itself.
std::array<const char*, 256> foldTable() {
  std::array<const char*, 256> t{};
  static const char* const lower[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = lower[c - 'A'];
  auto range = [&t](int from, int to, const char* as) {
    for (int c = from; c <= to; ++c) t[c] = as;
  };
  t[0x83] = "f";
  t[0x8A] = t[0x9A] = "s";
  t[0x8C] = t[0x9C] = "oe";
  t[0x8E] = t[0x9E] = "z";
  t[0x9F] = "y";
  // Offset 0x17, the signs × and ÷, stays unset and folds to itself; 0x1F differs between the two
  // halves and is set below.
  for (int base : {0xC0, 0xE0}) {  // upper and lower case run in parallel
    range(base + 0x00, base + 0x05, "a");
    t[base + 0x06] = "ae";
    t[base + 0x07] = "c";
    range(base + 0x08, base + 0x0B, "e");
    range(base + 0x0C, base + 0x0F, "i");
    t[base + 0x10] = "d";
    t[base + 0x11] = "n";
    range(base + 0x12, base + 0x16, "o");
    t[base + 0x18] = "o";
    range(base + 0x19, base + 0x1C, "u");
    t[base + 0x1D] = "y";
    t[base + 0x1E] = "th";
  }
  t[0xDF] = "ss";
  t[0xFF] = "y";
  return t;
}

}  // namespace

FoldedText FoldForSearch(std::string_view win1252) {
  static const std::array<const char*, 256> table = foldTable();
  FoldedText out;
  out.text.reserve(win1252.size());
  out.origin.reserve(win1252.size());
  for (size_t i = 0; i < win1252.size(); ++i) {
    // A plain char may be signed, so without the cast bytes from 0x80 up could index below the
    // table.
    const char* as = table[static_cast<unsigned char>(win1252[i])];
    if (!as) {
      out.text += win1252[i];
      out.origin.push_back(i);
      continue;
    }
    for (; *as; ++as) {
      out.text += *as;
      out.origin.push_back(i);
    }
  }
  return out;
}

std::optional<FoldedMatch> FindFolded(const FoldedText& hay, std::string_view foldedNeedle, size_t from) {
  if (foldedNeedle.empty() || from > hay.text.size()) return std::nullopt;
  const size_t at = hay.text.find(foldedNeedle, from);
  if (at == std::string::npos) return std::nullopt;
  // "Straße" folds to "strasse" with origins 0,1,2,3,4,4,5; a match of all seven bytes gives first
  // 0, last 5 and so a length of 6.
  const size_t first = hay.origin[at], last = hay.origin[at + foldedNeedle.size() - 1];
  return FoldedMatch{at, {first, last + 1 - first}};
}

}  // namespace ratefix
