// What a touch on the canvas means. A finger that stays within a tap's reach of where it came
// down is a tap (a left click where it lifts) or, held, a long press (a right click); one that
// goes further drags: the left button is pressed where it came down, the pointer follows it and
// the button lets go where it lifts, as a mouse drag does. A tap and a long press are told apart
// when the finger lifts, by the touch's own times, so that a page slow to run its handlers
// cannot make a tap long.
#pragma once

#include "platform/input.h"

namespace platform::web {

// A touch held still at least this long is a long press.
inline constexpr double kLongPressMs = 500;
// A finger further than this from where it came down (CSS pixels, either way) drags.
inline constexpr double kTapReach = 12;

// Whether a finger that far from where it came down drags.
bool Drags(double movedX, double movedY);

// The button of a touch that stayed within a tap's reach and was held for the milliseconds.
Button TouchButton(double heldMs);

}  // namespace platform::web
