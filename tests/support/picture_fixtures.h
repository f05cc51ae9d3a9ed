// Picture files for the tests: building them byte by byte, and a model of the screen that the
// pictures make, to compare with a screenshot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "tests/support/game_screen.h"
#include "tests/support/png_images.h"

namespace testing_support {

// A picture file: marker, load segment and offset, L, then the image (width × 8, height, pixels).
// L is the image's length unless given; extra bytes go after the image within L.
struct PictureDesign {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width × height; a shorter list is padded with zeros
  uint16_t segment = 0, offset = 0;
  int lengthField = -1;  // -1: 4 + width × height + extra bytes
  std::vector<uint8_t> extra;
};
std::vector<uint8_t> PictureFileBytes(const PictureDesign& design);
// A width × height picture whose pixel (x, y) is seed + x + 3y, never 0 (kept within 1–255).
PictureDesign PatternPicture(int width, int height, int seed = 1);

// The screen as attributes, with the pictures put onto it as the game puts them.
struct ScreenModel {
  std::array<uint8_t, platform::kScreenWidth * platform::kScreenHeight> pixels{};
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * 320 + x)]; }
  // Exclusive-or onto what is there, as the picture reader puts images.
  void Put(const Picture& picture, int x, int y);
  // On a 21 × 17 black box first, as WP does.
  void PutOnBox(const Picture& picture, int x, int y);
};

// The first pixel, in reading order, where the screenshot differs from the model within the
// box (inclusive corners) outside the excluded boxes, as "x,y"; empty when none does.
struct Box {
  int x1, y1, x2, y2;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
std::string FirstDifference(const Image& shot, const ScreenModel& model, const Palette& palette,
                            Box within, const std::vector<Box>& excluded = {});

}  // namespace testing_support
