#include <array>
#include <cstdint>

#include "platform/replay/zlib/zlib.h"

namespace {

// Filled at the first call rather than at compile time: 1 KB of table that would not compress
// is 1 KB more for a first visit of the page to fetch.
std::array<uint32_t, 256> table;
bool tableMade = false;

void MakeTable() {
  for (uint32_t n = 0; n < table.size(); ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  tableMade = true;
}

}  // namespace

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
  if (buf == nullptr) return 0;
  if (!tableMade) MakeTable();
  uint32_t c = static_cast<uint32_t>(crc) ^ 0xFFFFFFFFu;
  for (uInt i = 0; i < len; ++i) c = table[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}
