// The page's keys give the bytes the desktop window gives for the same keys, and those that move
// through the page's own controls stay the page's there; the canvas takes
// the largest whole multiple of the picture that fits, or fills a room that multiple leaves much
// of, and a point on it maps to the pointer units of the screen pixel drawn there; a touch is a
// left or right click by how long and how still it was held.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/page_keys.h"
#include "platform/web/page_layout.h"
#include "platform/web/page_touch.h"

namespace {

using platform::PixelShape;
using platform::web::KeyBytes;
using platform::web::KeyModifiers;

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kAlt{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kMeta{false, false, true};
constexpr KeyModifiers kShift{false, false, false, true};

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
      // The keys among the controls, as the window gives them.
      {"Tab", kShift, std::string("\0\x0f", 2)},
      {"F10", kShift, std::string("\0\x5d", 2)},
      {"ContextMenu", kNone, std::string("\0\x5d", 2)},
      {"ArrowUp", kShift, std::string("\0\x48", 2)},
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

TEST(PageKeys, TabEnterAndSpaceAreThePagesOnItsControlsAndEveryKeyOnceTheGameHasEnded) {
  using platform::web::KeyFocus;
  using platform::web::KeyIsThePages;
  struct Case {
    const char* key;
    bool game, control, ended;  // the page's, with the focus there
  };
  const Case cases[] = {
      {"Tab", false, true, true}, {"Enter", false, true, true},
      {" ", false, true, true},   {"Escape", false, false, true},
      {"a", false, false, true},  {"ArrowUp", false, false, true},
      {"F5", false, false, true}, {"Backspace", false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyIsThePages(c.key, KeyFocus::Game), c.game) << c.key;
    EXPECT_EQ(KeyIsThePages(c.key, KeyFocus::PageControl), c.control) << c.key;
    EXPECT_EQ(KeyIsThePages(c.key, KeyFocus::GameEnded), c.ended) << c.key;
  }
}

TEST(PageLayout, TheLargestWholeMultipleThatFitsUnlessFillingTheRoomIsMuchLarger) {
  struct Case {
    double width, height, ratio;
    PixelShape shape;
    int multiple;
    int pictureWidth, pictureHeight;  // device pixels
    double cssWidth, cssHeight;
  };
  const Case cases[] = {
      {960, 720, 1, PixelShape::Tall, 3, 960, 720, 960, 720},
      // Within 8/7 of the room: the whole multiple, sharp blocks.
      {1100, 780, 1, PixelShape::Tall, 3, 960, 720, 960, 720},
      {1920, 1052, 1, PixelShape::Tall, 4, 1280, 960, 1280, 960},
      {1920, 1052, 1, PixelShape::Square, 5, 1600, 1000, 1600, 1000},
      // Sharp on a display of two pixels a CSS pixel: whole multiples of its own pixels.
      {800, 500, 2, PixelShape::Tall, 4, 1280, 960, 640, 480},
      {700, 500, 1.5, PixelShape::Tall, 3, 960, 720, 640, 480},
      // The multiple leaves much of the room: the room is filled, in device pixels.
      {1279, 959, 1, PixelShape::Tall, 3, 1279, 959, 1279, 959},
      {960, 692, 1, PixelShape::Tall, 2, 923, 692, 923, 692},
      {390, 700, 3, PixelShape::Tall, 3, 1170, 878, 390, 878 / 3.0},  // a phone upright
      {748, 390, 3, PixelShape::Tall, 4, 1560, 1170, 520, 390},       // and on its side
      // Never smaller than one.
      {100, 50, 1, PixelShape::Tall, 1, 320, 240, 320, 240},
      {0, 0, 1, PixelShape::Square, 1, 320, 200, 320, 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::web::WholeMultiple({c.width, c.height}, c.ratio, c.shape), c.multiple)
        << c.width << " x " << c.height << " at " << c.ratio;
    const platform::Size picture =
        platform::web::PictureSize({c.width, c.height}, c.ratio, c.shape);
    EXPECT_EQ(picture, (platform::Size{c.pictureWidth, c.pictureHeight}))
        << c.width << " x " << c.height << " at " << c.ratio;
    const auto size = platform::web::CanvasSize(picture, c.ratio);
    EXPECT_DOUBLE_EQ(size.width, c.cssWidth);
    EXPECT_DOUBLE_EQ(size.height, c.cssHeight);
  }
}

TEST(PageLayout, APointOnTheCanvasIsThePointerUnitsOfItsPixel) {
  using platform::web::PointerUnitsOnCanvas;
  struct Case {
    double x, y;
    platform::Size picture;
    double ratio;
    int unitsX, unitsY;
  };
  const Case cases[] = {
      {0, 0, {960, 720}, 1, 0, 0},
      {959.9, 719.9, {960, 720}, 1, 639, 199},
      {480, 360, {960, 720}, 1, 320, 100},
      {3, 0, {960, 720}, 1, 2, 0},  // the second screen pixel: two units a pixel
      {639.5, 399.5, {640, 400}, 1, 639, 199},
      {639.75, 479.75, {1280, 960}, 2, 639, 199},
      {320, 240, {1280, 960}, 2, 320, 100},
      // A filled picture: each device pixel the units sampled at its centre.
      {922.9, 691.9, {923, 692}, 1, 639, 199},
      {1.0, 2.4, {923, 692}, 1, 1, 0},
      {389.9, 292.6, {1170, 878}, 3, 639, 199},
  };
  for (const Case& c : cases) {
    const auto units = PointerUnitsOnCanvas(c.x, c.y, c.picture, c.ratio);
    EXPECT_EQ(units.x, c.unitsX) << c.x << ", " << c.y;
    EXPECT_EQ(units.y, c.unitsY) << c.x << ", " << c.y;
  }
}

TEST(PageTouch, AFingerWithinReachTapsOrLongPressesAndOneBeyondItDrags) {
  using platform::Button;
  using platform::web::Drags;
  using platform::web::kLongPressMs;
  using platform::web::kTapReach;
  using platform::web::TouchButton;
  EXPECT_EQ(TouchButton(0), Button::Left);
  EXPECT_EQ(TouchButton(kLongPressMs - 1), Button::Left);
  EXPECT_EQ(TouchButton(kLongPressMs), Button::Right);
  EXPECT_EQ(TouchButton(5000), Button::Right);
  struct Case {
    double movedX, movedY;
    bool drags;
  };
  const Case cases[] = {
      {0, 0, false},
      {kTapReach, -kTapReach, false},
      {-kTapReach, kTapReach, false},
      {kTapReach + 0.5, 0, true},
      {0, -kTapReach - 0.5, true},
      {-40, 30, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Drags(c.movedX, c.movedY), c.drags) << "moved " << c.movedX << ", " << c.movedY;
  }
}

}  // namespace
