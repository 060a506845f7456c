#pragma once
// SHA-256 digests (libcrypto), fed in pieces.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

using Sha256Digest = std::array<unsigned char, 32>;

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::string_view bytes);
  Sha256Digest finish();  // the digest of everything fed; the object is spent afterwards

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

std::string hexDigest(const Sha256Digest& digest);  // 64 small hexadecimal digits

}  // namespace platform
