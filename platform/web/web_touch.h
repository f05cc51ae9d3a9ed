// The web backend's touch source: a finger on the canvas moves the pointer while it is down and
// clicks where it lifts, the left button for a tap and the right for a long press (page_touch.h).
// One finger at a time; the others are ignored.
#pragma once

#include "platform/web/web_backend.h"

namespace platform::web {

// Takes the canvas's touch events for the backend, and gives them back.
void TakeTouches(WebBackend& backend);
void GiveBackTouches();

}  // namespace platform::web
