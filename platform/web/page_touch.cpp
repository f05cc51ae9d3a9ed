/*
 * Classifies a touch by distance moved, then time held.
 */
#include "platform/web/page_touch.h"

#include <cmath>

namespace platform::web {

// Each axis is judged alone: (12, 12) is no drag.
bool Drags(double movedX, double movedY) {
  return std::abs(movedX) > kTapReach || std::abs(movedY) > kTapReach;
}

Button TouchButton(double heldMs) {
  return heldMs >= kLongPressMs ? Button::Right : Button::Left;
}

}  // namespace platform::web
