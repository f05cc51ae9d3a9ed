// The picture's place in the window and the pointer units of each window pixel.
#include "platform/view_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using platform::PictureRect;
using platform::PixelOfPointerUnits;
using platform::PixelShape;
using platform::PointerUnitsAt;
using platform::Rect;
using platform::Size;

struct WindowCase {
  Size window;
  PixelShape shape;
};

// GoogleTest prints a failing case's parameter through this operator; without it the report would
// show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const WindowCase& c) {
  return out << c.window.width << "x" << c.window.height
             << (c.shape == PixelShape::Tall ? " tall" : " square");
}

// From twice the screen size up, in both shapes, with bars on either side or none.
const WindowCase kWindows[] = {
    {{640, 480}, PixelShape::Tall},     {{1280, 960}, PixelShape::Tall},
    {{1280, 1024}, PixelShape::Tall},   {{1920, 1080}, PixelShape::Tall},
    {{1001, 777}, PixelShape::Tall},    {{3840, 2160}, PixelShape::Tall},
    {{640, 400}, PixelShape::Square},   {{1280, 800}, PixelShape::Square},
    {{1366, 768}, PixelShape::Square},  {{700, 1000}, PixelShape::Square},
    {{1600, 1200}, PixelShape::Square}, {{643, 401}, PixelShape::Square},
};

class WindowSizes : public testing::TestWithParam<WindowCase> {};

// The picture touches two opposite edges and leaves bars on the other two. For 1920x1080 with tall
// pixels the height fills and the width is 1080 × 4/3 = 1440, leaving 240 on each side.
TEST_P(WindowSizes, PictureKeepsItsShapeFillsOneWayAndIsCentred) {
  const auto [window, shape] = GetParam();
  const Rect r = PictureRect(window, shape);
  const double aspect = shape == PixelShape::Tall ? 4.0 / 3 : 8.0 / 5;
  EXPECT_TRUE(r.width == window.width || r.height == window.height);
  EXPECT_LE(r.width, window.width);
  EXPECT_LE(r.height, window.height);
  if (r.width == window.width) {
    // The side that does not fill is rounded to a whole pixel: 1001 wide gives 750.75 lines, so
    // 751.
    EXPECT_LE(std::abs(r.height - r.width / aspect), 0.5);
  } else {
    EXPECT_LE(std::abs(r.width - r.height * aspect), 0.5);
  }
  // An odd remainder cannot be halved: 1366x768 with square pixels gives a picture 1229 wide, and
  // the 137 columns left split into 68 and 69.
  EXPECT_LE(std::abs(r.x - (window.width - r.x - r.width)), 1);
  EXPECT_LE(std::abs(r.y - (window.height - r.y - r.height)), 1);
}

TEST_P(WindowSizes, EveryPointerUnitIsReachedInOrderAcrossAndDown) {
  const auto [window, shape] = GetParam();
  const Rect r = PictureRect(window, shape);
  // Pointer units are 640 across and 200 down whatever the window's size. Reaching each of them
  // needs a picture at least that large, which the windows in the list give.
  std::vector<int> across(640, 0), down(200, 0);
  int last = -1;
  for (int px = r.x; px < r.x + r.width; ++px) {
    const int u = PointerUnitsAt(r, px, r.y).x;
    ASSERT_GE(u, last) << "at window column " << px;
    // This must come before the count, because a failed ASSERT leaves the test and so keeps u from
    // indexing outside the vector.
    ASSERT_TRUE(u >= 0 && u < 640) << "at window column " << px;
    ++across[u];
    last = u;
  }
  // The sweep down starts over; the 639 left from the sweep across would fail its first line.
  last = -1;
  for (int py = r.y; py < r.y + r.height; ++py) {
    const int u = PointerUnitsAt(r, r.x, py).y;
    ASSERT_GE(u, last) << "at window line " << py;
    ASSERT_TRUE(u >= 0 && u < 200) << "at window line " << py;
    ++down[u];
    last = u;
  }
  for (int u = 0; u < 640; ++u) EXPECT_GT(across[u], 0) << "unit x " << u << " is never reached";
  for (int u = 0; u < 200; ++u) EXPECT_GT(down[u], 0) << "unit y " << u << " is never reached";
}

TEST_P(WindowSizes, PointerUnitsAreTheScreenPixelDrawnThere) {
  // Nearest-neighbour drawing shows, at each window pixel, the screen pixel under its centre.
  const auto [window, shape] = GetParam();
  const Rect r = PictureRect(window, shape);
  for (int px = r.x; px < r.x + r.width; ++px) {
    // The half moves from the pixel's edge to its centre. In a picture 1280 wide, the fourth
    // column in gives 3.5 × 320 / 1280 = 0.875, still screen column 0, and the fifth gives 1.125,
    // column 1.
    const int drawn = static_cast<int>(std::floor((px + 0.5 - r.x) * 320 / r.width));
    // Two units across share one screen column, hence the halving; down the screen a unit is a
    // line.
    ASSERT_EQ(PointerUnitsAt(r, px, r.y).x / 2, drawn) << "at window column " << px;
  }
  for (int py = r.y; py < r.y + r.height; ++py) {
    const int drawn = static_cast<int>(std::floor((py + 0.5 - r.y) * 200 / r.height));
    ASSERT_EQ(PointerUnitsAt(r, r.x, py).y, drawn) << "at window line " << py;
  }
}

TEST_P(WindowSizes, BarsLieOutsideThePictureUnits) {
  const auto [window, shape] = GetParam();
  const Rect r = PictureRect(window, shape);
  // One pixel outside must already be negative, so the mapping has to round down: a division that
  // cuts towards zero would turn a small negative fraction into unit 0, inside the picture.
  EXPECT_LT(PointerUnitsAt(r, r.x - 1, r.y - 1).x, 0);
  EXPECT_LT(PointerUnitsAt(r, r.x - 1, r.y - 1).y, 0);
  EXPECT_GE(PointerUnitsAt(r, r.x + r.width, r.y + r.height).x, 640);
  EXPECT_GE(PointerUnitsAt(r, r.x + r.width, r.y + r.height).y, 200);
  // Without a bar on the left, window column 0 is the picture's own first column and gives unit 0.
  EXPECT_LT(PointerUnitsAt(r, 0, 0).x, r.x > 0 ? 0 : 1);
}

TEST_P(WindowSizes, PixelOfPointerUnitsIsTheFirstPixelOfThoseUnits) {
  const auto [window, shape] = GetParam();
  const Rect r = PictureRect(window, shape);
  for (int u = 0; u < 640; ++u) {
    const int px = PixelOfPointerUnits(r, u, 0).x;
    ASSERT_EQ(PointerUnitsAt(r, px, r.y).x, u) << "unit x " << u;
    // The pixel before must belong to a lower unit, which proves px is the first of its unit. For
    // unit 0 that pixel lies outside the picture and is negative.
    ASSERT_LT(PointerUnitsAt(r, px - 1, r.y).x, u) << "unit x " << u;
  }
  for (int u = 0; u < 200; ++u) {
    const int py = PixelOfPointerUnits(r, 0, u).y;
    ASSERT_EQ(PointerUnitsAt(r, r.x, py).y, u) << "unit y " << u;
    ASSERT_LT(PointerUnitsAt(r, r.x, py - 1).y, u) << "unit y " << u;
  }
}

INSTANTIATE_TEST_SUITE_P(BothShapes, WindowSizes, testing::ValuesIn(kWindows));

// Sharp scaling: a whole multiple of the picture's shape, centred, so that every screen column is
// the same whole number of window columns (and every screen line of square pixels as many lines);
// filled where not even one fits.
TEST(PictureRect, SharpScalingIsTheLargestWholeMultipleThatFits) {
  using platform::Scaling;
  struct Case {
    Size area;
    PixelShape shape;
    Rect expected;
  };
  // The multiple is the smaller of the two that fit, counted in 320x240 for tall pixels and
  // 320x200 for square ones. 1366x768 square holds 4 across but 3 down, so 960x600. Offsets drop
  // the half: (703 - 640) / 2 is 31.
  const Case cases[] = {
      {{703, 611}, PixelShape::Tall, {31, 65, 640, 480}},
      {{1100, 700}, PixelShape::Tall, {230, 110, 640, 480}},
      {{1280, 1024}, PixelShape::Tall, {0, 32, 1280, 960}},
      {{959, 720}, PixelShape::Tall, {159, 120, 640, 480}},  // a column short of three
      {{320, 240}, PixelShape::Tall, {0, 0, 320, 240}},
      {{1279, 959}, PixelShape::Tall, {159, 119, 960, 720}},
      {{1366, 768}, PixelShape::Square, {203, 84, 960, 600}},
      {{700, 1000}, PixelShape::Square, {30, 300, 640, 400}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureRect(c.area, c.shape, Scaling::Sharp), c.expected)
        << c.area.width << "x" << c.area.height;
    // Its screen columns are all as wide.
    const Rect r = PictureRect(c.area, c.shape, Scaling::Sharp);
    const int k = r.width / 320;
    for (int px = r.x; px < r.x + r.width; ++px) {
      ASSERT_EQ(PointerUnitsAt(r, px, r.y).x / 2, (px - r.x) / k) << "at window column " << px;
    }
  }
  // Below one whole multiple, and when asked for, the picture fills the area.
  for (const Size area : {Size{300, 200}, Size{1100, 700}}) {
    // Leaving out the scaling means the same as Fill.
    EXPECT_EQ(PictureRect(area, PixelShape::Tall, Scaling::Fill),
              PictureRect(area, PixelShape::Tall));
  }
  // No whole multiple of 320x240 fits in 300x200, so Sharp falls back to filling instead of giving
  // an empty picture.
  EXPECT_EQ(PictureRect({300, 200}, PixelShape::Tall, Scaling::Sharp),
            PictureRect({300, 200}, PixelShape::Tall));
  EXPECT_EQ(PictureRect({1100, 700}, PixelShape::Tall, Scaling::Fill), (Rect{83, 0, 933, 700}));
}

TEST(StartingWindowSize, LargestWholeMultipleThatFitsTheDesktop) {
  using platform::StartingWindowSize;
  struct Case {
    Size desktop;
    PixelShape shape;
    Size expected;
  };
  // On 1920x1032, tall pixels fit 4 times down (960) and square ones 5 times (1000), so the shape
  // alone changes the window. At 300x180 the multiple would be 0 and is raised to 1, though the
  // window is then larger than the desktop.
  const Case cases[] = {
      {{1280, 976}, PixelShape::Tall, {1280, 960}},
      {{1920, 1032}, PixelShape::Tall, {1280, 960}},
      {{1920, 1032}, PixelShape::Square, {1600, 1000}},
      {{2560, 1392}, PixelShape::Tall, {1600, 1200}},
      {{800, 552}, PixelShape::Square, {640, 400}},
      {{300, 180}, PixelShape::Tall, {320, 240}},  // never smaller than one pixel a pixel
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartingWindowSize(c.desktop, c.shape), c.expected)
        << c.desktop.width << "x" << c.desktop.height;
  }
}

TEST(PictureRect, AWindowOfNoSizeHasNoPictureAndMapsToTheOrigin) {
  for (const Size area : {Size{0, 0}, Size{0, 480}, Size{640, 0}}) {
    const Rect r = PictureRect(area, PixelShape::Tall);
    EXPECT_EQ(r.width * r.height, 0);
    // Scaling by a width or height of 0 would divide by zero, so an empty picture needs its own
    // answer, whatever pixel is asked for.
    EXPECT_EQ(PointerUnitsAt(r, 100, 100), (platform::Point{0, 0}));
  }
}

}  // namespace
