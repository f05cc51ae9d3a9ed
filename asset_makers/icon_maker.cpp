/*
 * Turns the game's own ball picture into icons for the desktop theme. IconPixels enlarges the ball
 * by a whole factor and translates its palette attributes to colours with opacity; WriteIcons does
 * this for each size in kIconSizes and writes a PNG into that size's folder.
 */
#include "asset_makers/icon_maker.h"

#include <algorithm>
#include <filesystem>

#include "asset_makers/file_writer.h"
#include "asset_makers/first_install_colours.h"
#include "asset_makers/picture_parts.h"
#include "platform/display.h"
#include "platform/screenshot.h"

namespace asset_makers {

namespace {

// The ball keeps to columns 0–13 and rows 2–15 of its picture.
constexpr int kBallX = 0, kBallY = 2, kBallSize = 14;
constexpr int kIconDigit = 7;

}  // namespace

std::vector<uint8_t> IconPixels(int size) {
  const Canvas ball = BallPicture(kIconDigit);
  // Whole factors keep every ball pixel a square of equal size. Size 48 gives scale 3 and offset
  // (48 − 42) / 2 = 3; size 22 gives scale 1 and offset 4.
  const int scale = std::max(1, size / kBallSize);
  const int offset = (size - kBallSize * scale) / 2;
  std::vector<uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int bx = (x - offset) / scale, by = (y - offset) / scale;
      // x and y are tested against offset directly because division rounds towards zero: at scale
      // 3, x − offset = −1 would give column 0 and smear the ball's edge into the margin. Skipped
      // pixels keep the zeros of rgba and so stay clear.
      if (x < offset || y < offset || bx >= kBallSize || by >= kBallSize) continue;
      const int attribute = PixelOf(ball, kBallX + bx, kBallY + by);
      if (attribute == 0) continue;  // black is the ground the ball rolls on: clear
      const Rgb6Colour c = FirstInstallColour(attribute);
      uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = platform::Level8(static_cast<uint8_t>(c.red));
      p[1] = platform::Level8(static_cast<uint8_t>(c.green));
      p[2] = platform::Level8(static_cast<uint8_t>(c.blue));
      p[3] = 255;
    }
  }
  return rgba;
}

void WriteIcons(const std::string& dir) {
  for (const int size : kIconSizes) {
    const std::string folder =
        dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::filesystem::create_directories(folder);
    WritePngFile(folder + "/korvell.png", size, size, IconPixels(size), 4);
  }
}

}  // namespace asset_makers
