// The screen as a digest, and pictures as PNG files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/screen_rgb.h"

namespace platform {

// The CRC-32 of the screen's pixels and palette: two runs that show the same have the same.
uint32_t ScreenDigest(const DisplayState& display);
// The digests of a run's polls, one line each: the poll's number (from 1) and the digest in hex.
void WriteScreenDigests(std::FILE* out, const std::vector<uint32_t>& digests);

// Pixels of three bytes (red, green, blue) or, with channels 4, of four (and opacity), as the
// bytes of a PNG file (empty if the encoder fails).
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& pixels,
                               int channels = 3);
// Writes pixels as a PNG file, whole beside it and renamed into place (PutWholeFile); false when
// it cannot be written (errno tells why).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              int channels = 3);

}  // namespace platform
