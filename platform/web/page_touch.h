// What a touch on the canvas means: a tap is a left click where the finger lifts; a long press,
// held still, is a right click. Decided when the finger lifts, by the touch's own times, so that
// a page slow to run its handlers cannot make a tap long.
#pragma once

#include "platform/input.h"

namespace platform::web {

// A touch held at least this long is a long press.
inline constexpr double kLongPressMs = 500;
// A long press that strays further than this from where it began (CSS pixels, either way) is
// aiming, and lifts as a tap.
inline constexpr double kLongPressReach = 12;

// The button of a touch held for the milliseconds, its end that far from its start.
Button TouchButton(double heldMs, double movedX, double movedY);

}  // namespace platform::web
