#pragma once
// The digest at the end of a package: 48 bytes after the node tree, "LMSPSHA2", the number of
// bytes it covers (everything before it, little-endian, 64 bits) and their SHA-256. Readers of
// the tree stop where the tree ends, so packages with a digest still load in older installers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/sha256.h"

namespace package_digest {

constexpr size_t kTrailerSize = 48;

std::string trailer(const platform::Sha256Digest& digest, uint64_t covered);

// The digest that `tail`, the last bytes of a file of `fileSize` bytes, holds; none when the
// file ends in no digest of all bytes before it.
std::optional<platform::Sha256Digest> parseTrailer(std::string_view tail, uint64_t fileSize);

// Whether `bytes`, what follows a package's tree, begin like a digest (or are the beginning of
// one, cut short).
bool looksLikeTrailer(std::string_view bytes);

}  // namespace package_digest
