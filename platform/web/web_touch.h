// The web backend's touch source: a finger on the canvas acts as a mouse whose left button is
// held while the finger drags (page_touch.h); a still finger taps or long-presses where it lifts.
// One finger at a time: a second finger cancels the gesture, and nothing is pressed until every
// finger has lifted.
#pragma once

#include "platform/web/web_backend.h"

namespace platform::web {

// Takes the canvas's touch events for the backend, and gives them back.
void TakeTouches(WebBackend& backend);
void GiveBackTouches();

// A drag's press is delivered at a poll of its own, so that the game reads it where the finger
// came down: what the finger does after it waits for the next poll. The backend calls these at
// the start and at the end of each poll; the end returns how many of the finger's events still
// wait.
void TouchBeforePoll();
int TouchAfterPoll();

}  // namespace platform::web
