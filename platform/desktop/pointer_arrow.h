// The pointer arrow, drawn over the picture in screen pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::desktop {

constexpr int kArrowWidth = 8;    // screen pixels
constexpr int kArrowHeight = 12;  // screen lines; the tip is the top-left pixel

// The arrow as ARGB8888 pixels, row by row: white with a black outline, transparent around.
std::vector<uint32_t> ArrowPixels();

}  // namespace platform::desktop
