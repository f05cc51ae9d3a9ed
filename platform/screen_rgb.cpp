/*
 * Widens the 256 palette entries once, then builds the picture by looking each pixel's attribute
 * up in that table.
 */
#include "platform/screen_rgb.h"

namespace platform {

std::array<Rgb8, 256> PaletteRgb(const DisplayState& display) {
  std::array<Rgb8, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb6 c = display.palette[i];
    // Level 32 becomes (32 × 255 + 31) / 63 = 130, and level 63 becomes 255.
    colours[i] = Rgb8{Level8(c.red), Level8(c.green), Level8(c.blue)};
  }
  return colours;
}

std::vector<uint8_t> ScreenRgb(const DisplayState& display) {
  const std::array<Rgb8, 256> colours = PaletteRgb(display);
  std::vector<uint8_t> rgb;
  rgb.reserve(display.pixels.size() * 3);
  for (uint8_t attribute : display.pixels) {
    const Rgb8 c = colours[attribute];
    rgb.push_back(c.red);
    rgb.push_back(c.green);
    rgb.push_back(c.blue);
  }
  return rgb;
}

}  // namespace platform
