// The pointer arrow, drawn over the picture in screen pixels.
#pragma once

namespace platform::desktop {

constexpr int kArrowWidth = 8;    // screen pixels
constexpr int kArrowHeight = 12;  // screen lines; the tip is the top-left pixel

enum class ArrowCell { Clear, Outline, Fill };

// The arrow's cell at (column, row) from the tip: a white arrow with a black outline.
ArrowCell ArrowAt(int column, int row);

}  // namespace platform::desktop
