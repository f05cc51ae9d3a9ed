// SHA-256 (Nettle's), to tell a file by its content: the digests of the files that earlier versions
// of the game wrote are those that `sha256sum` prints.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace asset_makers {

// The digest of bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::span<const uint8_t> bytes);

}  // namespace asset_makers
