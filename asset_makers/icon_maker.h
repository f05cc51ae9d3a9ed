// The game's icon: a drawn ball of the game, the lucky seven, in its first-install colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace asset_makers {

// The sizes of the desktop's icon theme that the game is installed with.
inline constexpr std::array<int, 8> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon at size × size: the ball enlarged by the largest whole factor that fits, centred, on a
// clear ground; four bytes a pixel (red, green, blue, opacity), row by row.
std::vector<uint8_t> IconPixels(int size);

// DIR/hicolor/NxN/apps/korvell.png for every size; throws std::runtime_error when it cannot.
void WriteIcons(const std::string& dir);

}  // namespace asset_makers
