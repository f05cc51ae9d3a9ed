#include "asset_makers/icon_maker.h"

#include <algorithm>
#include <cmath>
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

// The ball enlarged by the whole factor, centred; the ground black, opaque or clear.
std::vector<uint8_t> BallIcon(int size, int scale, bool opaque) {
  const Canvas ball = BallPicture(kIconDigit);
  const int offset = (size - kBallSize * scale) / 2;
  std::vector<uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      if (opaque) p[3] = 255;
      const int bx = (x - offset) / scale, by = (y - offset) / scale;
      if (x < offset || y < offset || bx >= kBallSize || by >= kBallSize) continue;
      const int attribute = PixelOf(ball, kBallX + bx, kBallY + by);
      if (attribute == 0) continue;  // black is the ground the ball rolls on
      const Rgb6Colour c = FirstInstallColour(attribute);
      p[0] = platform::Level8(static_cast<uint8_t>(c.red));
      p[1] = platform::Level8(static_cast<uint8_t>(c.green));
      p[2] = platform::Level8(static_cast<uint8_t>(c.blue));
      p[3] = 255;
    }
  }
  return rgba;
}

}  // namespace

std::vector<uint8_t> IconPixels(int size) {
  return BallIcon(size, std::max(1, size / kBallSize), false);
}

std::vector<uint8_t> MaskableIconPixels(int size) {
  // How far the ball reaches from its centre, in its own pixels: to the far corner of its
  // farthest pixel (a drawn ball is only roughly round). Half a pixel spare for the centring.
  const Canvas ball = BallPicture(kIconDigit);
  double reach = 0;
  for (int by = 0; by < kBallSize; ++by) {
    for (int bx = 0; bx < kBallSize; ++bx) {
      if (PixelOf(ball, kBallX + bx, kBallY + by) == 0) continue;
      const double dx =
          std::max(std::abs(bx - kBallSize / 2.0), std::abs(bx + 1 - kBallSize / 2.0));
      const double dy =
          std::max(std::abs(by - kBallSize / 2.0), std::abs(by + 1 - kBallSize / 2.0));
      reach = std::max(reach, std::hypot(dx, dy));
    }
  }
  const double safeRadius = size * 2 / 5.0 - 0.5;
  return BallIcon(size, std::max(1, static_cast<int>(safeRadius / reach)), true);
}

void WriteIcons(const std::string& dir) {
  for (const int size : kIconSizes) {
    const std::string folder =
        dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::filesystem::create_directories(folder);
    WritePngFile(folder + "/korvell.png", size, size, IconPixels(size), 4);
  }
  std::filesystem::create_directories(dir + "/maskable");
  WritePngFile(dir + "/maskable/korvell-" + std::to_string(kMaskableIconSize) + ".png",
               kMaskableIconSize, kMaskableIconSize, MaskableIconPixels(kMaskableIconSize), 4);
}

}  // namespace asset_makers
