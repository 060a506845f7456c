#pragma once
// Finding text the way authors look for it: without regard to case or to accents and umlauts
// ("munchen" finds "München", "strasse" finds "Straße"). Texts are Windows-1252.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ratefix {

struct FoldedText {
  std::string text;            // lower case, accents taken off, ß as "ss"
  std::vector<size_t> origin;  // for each byte of `text`, the byte of the original it comes from
};

FoldedText FoldForSearch(std::string_view win1252);

// A place in the original text.
struct TextSpan {
  size_t start = 0;
  size_t length = 0;
};

// The first place at or after folded position `from` where `foldedNeedle` (already folded)
// occurs in `hay`, and that folded position; nullopt when there is none or the needle is empty.
struct FoldedMatch {
  size_t foldedStart = 0;
  TextSpan span;
};
std::optional<FoldedMatch> FindFolded(const FoldedText& hay, std::string_view foldedNeedle, size_t from);

}  // namespace ratefix
