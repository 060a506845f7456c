/*
 * Writes and recognises the 48-byte block that closes a package: 8 bytes of magic, 8 bytes of
 * covered length and a 32-byte SHA-256. parseTrailer extracts the digest without comparing it with
 * the file's contents.
 */
#include "installer/host/package_digest.h"

#include <algorithm>
#include <cstring>

namespace package_digest {

namespace {
constexpr std::string_view kMagic = "LMSPSHA2";
}

std::string trailer(const platform::Sha256Digest& digest, uint64_t covered) {
  std::string t(kMagic);
  for (int i = 0; i < 8; ++i) t += char((covered >> (8 * i)) & 0xFF);
  t.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  return t;
}

bool looksLikeTrailer(std::string_view bytes) {
  // Compares as many bytes as there are, up to 8, so "LMS" matches while empty input doesn't.
  size_t n = std::min(bytes.size(), kMagic.size());
  return n > 0 && bytes.substr(0, n) == kMagic.substr(0, n);
}

std::optional<platform::Sha256Digest> parseTrailer(std::string_view tail, uint64_t fileSize) {
  if (tail.size() != kTrailerSize || fileSize < kTrailerSize || tail.substr(0, kMagic.size()) != kMagic)
    return std::nullopt;
  uint64_t covered = 0;
  for (int i = 0; i < 8; ++i) covered |= uint64_t(static_cast<unsigned char>(tail[kMagic.size() + i])) << (8 * i);
  // A package embedded last in another one ends in its own digest, which covers less.
  if (covered != fileSize - kTrailerSize) return std::nullopt;
  platform::Sha256Digest digest;
  // The digest starts at 16, after magic and length.
  std::memcpy(digest.data(), tail.data() + 16, digest.size());
  return digest;
}

}  // namespace package_digest
