// The game's icon: the desktop's sizes and a browser's, and the maskable icon of a home screen,
// whose mask may cut everything outside the circle of four fifths of its size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "asset_makers/icon_maker.h"
#include "tests/support/png_images.h"
#include "tests/support/temp_folder.h"

namespace {

struct Drawn {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // the ball's extent
  double farthest = 0;  // from the centre, of a pixel's far corner
  bool opaque = true;
};

// Where the ball is: every pixel that is not the black ground.
Drawn BallIn(const std::vector<uint8_t>& rgba, int size) {
  Drawn d;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      if (p[3] != 255) d.opaque = false;
      if (p[3] == 0 || (p[0] == 0 && p[1] == 0 && p[2] == 0)) continue;
      d.left = std::min(d.left, x);
      d.top = std::min(d.top, y);
      d.right = std::max(d.right, x);
      d.bottom = std::max(d.bottom, y);
      const double dx = std::max(std::abs(x - size / 2.0), std::abs(x + 1 - size / 2.0));
      const double dy = std::max(std::abs(y - size / 2.0), std::abs(y + 1 - size / 2.0));
      d.farthest = std::max(d.farthest, std::hypot(dx, dy));
    }
  }
  return d;
}

TEST(Icon, TheBallFillsEachSizeCentredAndTheMaskableOneKeepsInsideTheSafeCircle) {
  for (const int size : {192, 512}) {
    const Drawn d = BallIn(asset_makers::IconPixels(size), size);
    EXPECT_FALSE(d.opaque) << size << ": the icon's ground is clear";
    EXPECT_GE(d.right - d.left + 1, size * 9 / 10) << size;
    EXPECT_LE(std::abs((d.left + d.right) - (size - 1)), 1) << size << ": centred across";
  }
  const int size = asset_makers::kMaskableIconSize;
  const Drawn d = BallIn(asset_makers::MaskableIconPixels(size), size);
  EXPECT_TRUE(d.opaque) << "a maskable icon has no clear pixel";
  EXPECT_LE(d.farthest, size * 0.4) << "the ball reaches past the safe circle";
  EXPECT_GE(d.right - d.left + 1, size * 7 / 10) << "the ball is too small for the circle";
  EXPECT_LE(std::abs((d.left + d.right) - (size - 1)), 1) << "centred across";
  EXPECT_LE(std::abs((d.top + d.bottom) - (size - 1)), 1) << "centred down";
}

TEST(Icon, WriteIconsWritesEveryThemeSizeAndTheMaskableIcon) {
  testing_support::TempFolder dir;
  asset_makers::WriteIcons(dir.Path().string());
  for (const int size : asset_makers::kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const auto png = testing_support::ReadPng(dir.Path() / "hicolor" / name / "apps/korvell.png");
    EXPECT_EQ(png.width, size);
    EXPECT_EQ(png.height, size);
  }
  const auto maskable = testing_support::ReadPng(dir.Path() / "maskable/korvell-512.png");
  EXPECT_EQ(maskable.width, 512);
  EXPECT_EQ(maskable.height, 512);
}

}  // namespace
