// The 8 × 8 character font of PrintAt.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The glyph of a character code: eight rows from the top, bit 7 the leftmost column.
const std::array<uint8_t, 8>& TextGlyph(unsigned char code);

}  // namespace platform
