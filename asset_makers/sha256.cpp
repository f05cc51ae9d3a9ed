/*
 * Hashes the whole span in one pass with Nettle and spells each digest byte high nibble first, so
 * 0x0f becomes "0f" and the length stays 64.
 */
#include "asset_makers/sha256.h"

#include <nettle/sha2.h>

namespace asset_makers {

std::string Sha256Hex(std::span<const uint8_t> bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), bytes.data());
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

}  // namespace asset_makers
