/*
 * Makes a finished touch a right click if it was both long and still, with both limits included,
 * otherwise a left one.
 */
#include "platform/web/page_touch.h"

#include <cmath>

namespace platform::web {

Button TouchButton(double heldMs, double movedX, double movedY) {
  const bool still = std::abs(movedX) <= kLongPressReach && std::abs(movedY) <= kLongPressReach;
  return heldMs >= kLongPressMs && still ? Button::Right : Button::Left;
}

}  // namespace platform::web
