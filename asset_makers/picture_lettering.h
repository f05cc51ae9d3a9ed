// The pixel lettering of the pictures: bold card digits and a small face for labels and balls.
#pragma once

#include <string_view>

#include "asset_makers/picture_canvas.h"

namespace asset_makers {

// A bold digit 7 pixels wide and 10 high with its top-left pixel at (x, y).
constexpr int kBigDigitWidth = 7, kBigDigitHeight = 10;
void DrawBigDigit(Canvas& canvas, int x, int y, int digit, int attribute);

// Small lettering, 7 pixels high, one pixel between letters: the digits, space and the capitals
// A, C, D, F, N, O, P, Q, R. Letters outside that set draw nothing.
constexpr int kSmallHeight = 7;
int SmallTextWidth(std::string_view text);
void DrawSmallText(Canvas& canvas, int x, int y, std::string_view text, int attribute);

}  // namespace asset_makers
