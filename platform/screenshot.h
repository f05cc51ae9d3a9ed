// The screen as a 320 × 200 RGB picture through the live palette, and as a digest.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display.h"

namespace platform {

// A 6-bit level as 8 bits: (v × 255 + 31) / 63.
constexpr uint8_t Level8(uint8_t v) {
  return static_cast<uint8_t>((v * 255 + 31) / 63);
}

// Three bytes a pixel, row by row.
std::vector<uint8_t> ScreenRgb(const DisplayState& display);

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
