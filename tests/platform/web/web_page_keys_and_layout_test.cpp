// The page's keys give the bytes the desktop window gives for the same keys; the canvas takes
// the largest whole multiple of the picture that fits, and a point on it maps to the pointer
// units of the screen pixel drawn there.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/page_keys.h"
#include "platform/web/page_layout.h"

namespace {

using platform::PixelShape;
using platform::web::KeyBytes;
using platform::web::KeyModifiers;

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kAlt{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kMeta{false, false, true};

TEST(PageKeys, KeysAsTheDesktopGivesThem) {
  struct Case {
    const char* key;
    KeyModifiers held;
    std::string bytes;
  };
  const Case cases[] = {
      {"Escape", kNone, "\x1b"},
      {"Enter", kNone, "\r"},
      {"Backspace", kNone, "\b"},
      {"Tab", kNone, "\t"},
      {"ArrowUp", kNone, std::string("\0\x48", 2)},
      {"ArrowDown", kNone, std::string("\0\x50", 2)},
      {"ArrowLeft", kNone, std::string("\0\x4b", 2)},
      {"ArrowRight", kNone, std::string("\0\x4d", 2)},
      {"Home", kNone, std::string("\0\x47", 2)},
      {"End", kNone, std::string("\0\x4f", 2)},
      {"PageUp", kNone, std::string("\0\x49", 2)},
      {"PageDown", kNone, std::string("\0\x51", 2)},
      {"Insert", kNone, std::string("\0\x52", 2)},
      {"Delete", kNone, std::string("\0\x53", 2)},
      {"F1", kNone, std::string("\0\x3b", 2)},
      {"F5", kNone, std::string("\0\x3f", 2)},
      {"F10", kNone, std::string("\0\x44", 2)},
      // Characters as typed: the browser has applied the layout and Shift already.
      {"a", kNone, "a"},
      {"A", kNone, "A"},
      {" ", kNone, " "},
      {"~", kNone, "~"},
      // Nothing for shortcuts, characters outside ASCII, modifiers alone and unknown keys.
      {"a", kCtrl, ""},
      {"s", kAlt, ""},
      {"m", kMeta, ""},
      {"\xc3\xa9", kNone, ""},  // é
      {"Shift", kNone, ""},
      {"F12", kNone, ""},
      {"F0", kNone, ""},
      {"F01", kNone, ""},
      {"", kNone, ""},
      // The full-screen keys belong to the page.
      {"F11", kNone, ""},
      {"Enter", kAlt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyBytes(c.key, c.held), c.bytes) << c.key;
  }
  EXPECT_TRUE(platform::web::IsFullScreenKey("F11", kNone));
  EXPECT_TRUE(platform::web::IsFullScreenKey("Enter", kAlt));
  EXPECT_FALSE(platform::web::IsFullScreenKey("Enter", kNone));
}

TEST(PageLayout, TheLargestWholeMultipleThatFits) {
  struct Case {
    double width, height, ratio;
    PixelShape shape;
    int multiple;
    double cssWidth, cssHeight;
  };
  const Case cases[] = {
      {960, 720, 1, PixelShape::Tall, 3, 960, 720},
      {1279, 959, 1, PixelShape::Tall, 3, 960, 720},
      {1920, 1052, 1, PixelShape::Tall, 4, 1280, 960},
      {1920, 1052, 1, PixelShape::Square, 5, 1600, 1000},
      // Sharp on a display of two pixels a CSS pixel: whole multiples of its own pixels.
      {800, 500, 2, PixelShape::Tall, 4, 640, 480},
      {700, 500, 1.5, PixelShape::Tall, 3, 640, 480},
      // Never smaller than one.
      {100, 50, 1, PixelShape::Tall, 1, 320, 240},
      {0, 0, 1, PixelShape::Square, 1, 320, 200},
  };
  for (const Case& c : cases) {
    const int m = platform::web::WholeMultiple({c.width, c.height}, c.ratio, c.shape);
    EXPECT_EQ(m, c.multiple) << c.width << " x " << c.height << " at " << c.ratio;
    const auto size = platform::web::CanvasSize(m, c.ratio, c.shape);
    EXPECT_DOUBLE_EQ(size.width, c.cssWidth);
    EXPECT_DOUBLE_EQ(size.height, c.cssHeight);
  }
}

TEST(PageLayout, APointOnTheCanvasIsThePointerUnitsOfItsPixel) {
  using platform::web::PointerUnitsOnCanvas;
  struct Case {
    double x, y;
    int multiple;
    double ratio;
    PixelShape shape;
    int unitsX, unitsY;
  };
  const Case cases[] = {
      {0, 0, 3, 1, PixelShape::Tall, 0, 0},
      {959.9, 719.9, 3, 1, PixelShape::Tall, 639, 199},
      {480, 360, 3, 1, PixelShape::Tall, 320, 100},
      {3, 0, 3, 1, PixelShape::Tall, 2, 0},  // the second screen pixel: two units a pixel
      {639.5, 399.5, 2, 1, PixelShape::Square, 639, 199},
      {639.75, 479.75, 4, 2, PixelShape::Tall, 639, 199},
      {320, 240, 4, 2, PixelShape::Tall, 320, 100},
  };
  for (const Case& c : cases) {
    const auto units = PointerUnitsOnCanvas(c.x, c.y, c.multiple, c.ratio, c.shape);
    EXPECT_EQ(units.x, c.unitsX) << c.x << ", " << c.y;
    EXPECT_EQ(units.y, c.unitsY) << c.x << ", " << c.y;
  }
}

}  // namespace
