// The keys that reach the controls a screen names: where they put the pointer, what they press,
// what they leave to the key buffer and when the mouse takes over again.
#include "platform/control_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/input_event.h"

namespace {

using platform::Control;
using platform::ExtendedKey;
using platform::input::keyboard;
using platform::input::pointer;
namespace scan = platform::scan;

const std::string kTab = "\t", kEnter = "\r", kSpace = " ";
const std::string kShiftTab = platform::ShiftTabKey(), kRightButton = platform::RightButtonKey();
const std::string kLeft = ExtendedKey(scan::kLeft), kRight = ExtendedKey(scan::kRight);
const std::string kUp = ExtendedKey(scan::kUp), kDown = ExtendedKey(scan::kDown);

class ControlKeys : public testing::Test {
 protected:
  void SetUp() override {
    pointer = platform::PointerState{};
    keyboard = platform::KeyboardState{};
    platform::controls::state = platform::controls::ControlsState{};
    platform::SetControls({
        {"one", {10, 20, 10, 20}},
        {"two", {100, 140, 50, 60}, false, 130, 52},
        {"slider", {200, 300, 80, 90}, true, 250, 85},
    });
  }

  // The keys arrive, and a poll delivers them.
  static void Press(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) platform::PostInputEvent(platform::KeyEvent(k));
    platform::DeliverInputEvents();
  }
  static std::string WithKeys() {
    const Control* c = platform::ControlWithKeys();
    return c == nullptr ? "" : c->name;
  }
  static std::vector<int> Place() { return {pointer.x, pointer.y}; }
};

TEST_F(ControlKeys, MoveToTheNextAndPreviousControlAroundTheList) {
  struct Case {
    std::vector<std::string> keys;
    std::string control;
    std::vector<int> place;  // the pointer
  };
  const Case cases[] = {
      {{kTab}, "one", {15, 15}},  // the middle, when the control names no place
      {{kTab, kTab}, "two", {130, 52}},
      {{kTab, kTab, kTab, kTab}, "one", {15, 15}},  // round again
      {{kShiftTab}, "slider", {250, 85}},           // from none, back to the last
      {{kRight, kDown}, "two", {130, 52}},
      {{kTab, kLeft}, "slider", {250, 85}},
      {{kTab, kTab, kUp}, "one", {15, 15}},
  };
  for (const Case& c : cases) {
    SetUp();
    Press(c.keys);
    EXPECT_EQ(WithKeys(), c.control) << c.keys.size();
    EXPECT_EQ(Place(), c.place) << c.keys.size();
    EXPECT_EQ(keyboard.count, 0u) << "the moving keys never reach the key buffer";
  }
}

TEST_F(ControlKeys, FromTheControlUnderThePointerWhenNoneHasTheKeys) {
  platform::PointerMovedTo(120, 55);  // on "two"
  Press({kTab});
  EXPECT_EQ(WithKeys(), "slider");
  SetUp();
  platform::PointerMovedTo(120, 55);  // the button there, where it is
  Press({kRightButton});
  EXPECT_EQ(WithKeys(), "two");
  EXPECT_EQ(Place(), (std::vector<int>{130, 52}));
  EXPECT_EQ(pointer.presses[1], 1);
}

TEST_F(ControlKeys, EnterAndSpaceAreTheLeftButtonAndShiftF10TheRightOnTheControl) {
  Press({kEnter});  // no control has the keys, none under the pointer: nothing
  EXPECT_EQ(pointer.presses[0], 0);
  Press({kTab, kTab, kEnter, kSpace, kRightButton});
  EXPECT_EQ(Place(), (std::vector<int>{130, 52}));
  EXPECT_EQ(pointer.presses[0], 2);
  EXPECT_EQ(pointer.presses[1], 1);
  EXPECT_FALSE(pointer.held[0]);
  EXPECT_FALSE(pointer.held[1]);
  EXPECT_EQ(keyboard.count, 0u);
}

TEST_F(ControlKeys, ASliderIsHeldMovedAlongItAndLetGo) {
  Press({kShiftTab, kEnter});
  EXPECT_TRUE(pointer.held[0]);
  EXPECT_EQ(pointer.presses[0], 1);
  Press({kRight, kRight, kUp});  // a column a key, the control keeps the keys
  EXPECT_EQ(Place(), (std::vector<int>{256, 85}));
  EXPECT_EQ(WithKeys(), "slider");
  Press({kLeft});
  EXPECT_EQ(pointer.x, 254);
  Press(std::vector<std::string>(60, kRight));  // no further than the slider's end
  EXPECT_EQ(pointer.x, 300);
  Press({kSpace});
  EXPECT_FALSE(pointer.held[0]);
  EXPECT_EQ(pointer.presses[0], 1);
  // Held again, Tab lets go and moves on.
  Press({kEnter, kTab});
  EXPECT_FALSE(pointer.held[0]);
  EXPECT_EQ(WithKeys(), "one");
}

TEST_F(ControlKeys, TheGamesKeysGoToTheBufferBetweenThem) {
  Press({"a", kTab, "\x1b", ExtendedKey(scan::kF1), kEnter, "S"});
  ASSERT_EQ(keyboard.count, 4u);
  EXPECT_EQ(keyboard.keys[0], "a");
  EXPECT_EQ(keyboard.keys[1], "\x1b");
  EXPECT_EQ(keyboard.keys[2], ExtendedKey(scan::kF1));
  EXPECT_EQ(keyboard.keys[3], "S");
}

TEST_F(ControlKeys, TheMouseTakesThePointerAndASliderTheKeysHeldBack) {
  Press({kShiftTab, kEnter});
  ASSERT_TRUE(pointer.held[0]);
  platform::PostInputEvent(platform::MoveEvent(400, 150));
  platform::DeliverInputEvents();
  EXPECT_EQ(WithKeys(), "");
  EXPECT_FALSE(pointer.held[0]);
  EXPECT_EQ(Place(), (std::vector<int>{400, 150}));
}

TEST_F(ControlKeys, AListThatKeepsTheControlKeepsTheKeysAndAnotherListDropsThem) {
  Press({kTab, kTab});
  platform::SetControls({{"one", {10, 20, 10, 20}}, {"two", {100, 140, 50, 60}}});
  EXPECT_EQ(WithKeys(), "two");
  platform::SetControls({{"one", {10, 20, 10, 20}}, {"three", {100, 140, 50, 60}}});
  EXPECT_EQ(WithKeys(), "");
  platform::SetControls({});
  Press({kTab, kEnter});  // a screen without controls: the keys do nothing, and are not typed
  EXPECT_EQ(pointer.presses[0], 0);
  EXPECT_EQ(keyboard.count, 0u);
}

// What each key did at the poll, for a recording.
TEST_F(ControlKeys, EachStepOfThePollIsKeptUntilTheNextDelivery) {
  Press({kTab, "a", kTab});
  const auto& steps = platform::ControlKeySteps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].after.x, 15);
  EXPECT_EQ(steps[1].before.x, 15);
  EXPECT_EQ(steps[1].after.x, 130);
  EXPECT_EQ(steps[0].keys, 0u);
  EXPECT_EQ(steps[1].keys, 1u);
  platform::DeliverInputEvents();
  EXPECT_TRUE(platform::ControlKeySteps().empty());
}

}  // namespace
