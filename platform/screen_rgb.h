// The screen in 8-bit red, green and blue: the 6-bit levels of the live palette widened, once for
// every backend that shows the screen or writes it as a picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace platform {

// A 6-bit level as 8 bits: (v × 255 + 31) / 63.
constexpr uint8_t Level8(uint8_t v) {
  return static_cast<uint8_t>((v * 255 + 31) / 63);
}

struct Rgb8 {
  uint8_t red = 0, green = 0, blue = 0;
};

// The colour of each of the 256 attributes through the display's palette.
std::array<Rgb8, 256> PaletteRgb(const DisplayState& display);

// The screen as three bytes a pixel, row by row.
std::vector<uint8_t> ScreenRgb(const DisplayState& display);

}  // namespace platform
