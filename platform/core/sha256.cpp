/*
 * Wraps a libcrypto digest context: the constructor starts it, update feeds it, finish reads the
 * result. A failing libcrypto call becomes an AppError.
 */
#include "platform/core/sha256.h"

#include <openssl/evp.h>

#include "platform/core/errors.h"

namespace platform {

struct Sha256::Context {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  // When this throws, context_ is already built, so its destructor still frees md.
  if (!context_->md || !EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr))
    throw AppError("SHA-256 kann nicht berechnet werden");
}

// Defaulted here because unique_ptr needs the complete Context to delete it.
Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) {
  if (!EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()))
    throw AppError("SHA-256 kann nicht berechnet werden");
}

Sha256Digest Sha256::finish() {
  Sha256Digest digest{};
  unsigned int len = 0;
  if (!EVP_DigestFinal_ex(context_->md, digest.data(), &len) || len != digest.size())
    throw AppError("SHA-256 kann nicht berechnet werden");
  return digest;
}

std::string hexDigest(const Sha256Digest& digest) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : digest) {
    // High half first: 0xA7 gives "a7".
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

}  // namespace platform
