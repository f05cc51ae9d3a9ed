// The game's icon: a drawn ball of the game, the lucky seven, in its first-install colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace asset_makers {

// The sizes of the desktop's icon theme that the game is installed with (192 and 512 are also
// the sizes browsers ask a web app for).
inline constexpr std::array<int, 10> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 192, 256, 512};
// The size of the maskable icon: a home screen cuts it to its own shape.
inline constexpr int kMaskableIconSize = 512;

// The icon at size × size: the ball enlarged by the largest whole factor that fits, centred, on a
// clear ground; four bytes a pixel (red, green, blue, opacity), row by row.
std::vector<uint8_t> IconPixels(int size);

// The maskable icon at size × size: the ball, by the largest whole factor that keeps it inside
// the circle every mask leaves (four fifths of the size across), centred on an opaque black
// ground; the same four bytes a pixel.
std::vector<uint8_t> MaskableIconPixels(int size);

// DIR/hicolor/NxN/apps/korvell.png for every size, and the maskable icon as
// DIR/maskable/korvell-512.png; throws std::runtime_error when it cannot.
void WriteIcons(const std::string& dir);

}  // namespace asset_makers
