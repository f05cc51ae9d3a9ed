// Screenshots as the tests read them: PNG files as RGB pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

// An RGB picture as read from a PNG.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, row by row
  struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
  };
  Rgb At(int x, int y) const {
    const auto i = (static_cast<std::size_t>(y) * width + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};
Image ReadPng(const fs::path& file);

// The RGB that a 6-bit palette colour shows as on a screenshot.
Image::Rgb ShownColour(int red6, int green6, int blue6);

}  // namespace testing_support
