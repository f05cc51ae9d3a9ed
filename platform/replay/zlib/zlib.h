// zlib's CRC-32 for the web build. Debian's emscripten ships no zlib, and its zlib port downloads
// its sources at build time; the replay needs only crc32, with zlib's meaning.
#pragma once

#include <cstddef>

using uLong = unsigned long;
using uInt = unsigned int;
using Bytef = unsigned char;
#define Z_NULL nullptr

// The CRC-32 (ISO 3309, as zlib and PNG use it) of the bytes, continued from crc; with buf null,
// the starting value.
uLong crc32(uLong crc, const Bytef* buf, uInt len);
