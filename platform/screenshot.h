// Pictures as PNG files: screenshots, and the pictures the tools make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/screen_rgb.h"

namespace platform {

// Pixels of three bytes (red, green, blue) or, with channels 4, of four (and opacity), as the
// bytes of a PNG file (empty if the encoder fails).
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& pixels,
                               int channels = 3);
// Writes pixels as a PNG file, whole beside it and renamed into place (PutWholeFile); false when
// it cannot be written (errno tells why).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              int channels = 3);

}  // namespace platform
