// The web backend's touch source: a finger on the canvas acts as a mouse whose left button is
// held while the finger drags (page_touch.h); a still finger taps or long-presses where it lifts.
// One finger at a time: a second finger cancels the gesture, and nothing is pressed until every
// finger has lifted.
#pragma once

#include <vector>

#include "platform/input_event.h"

namespace platform::web {

class WebBackend;

enum class Gesture {
  None,      // no finger down
  Still,     // one finger, within a tap's reach of where it came down
  Dragging,  // one finger, the left button held
  Cancelled  // a second finger came: nothing until every finger has lifted
};

// The finger being followed, kept by its backend; the page's events carry their own times (ms
// of the page's clock).
struct TouchSource {
  const WebBackend* backend = nullptr;  // gives the pointer units under the finger
  Gesture gesture = Gesture::None;
  long identifier = 0;
  double startMs = 0;
  double startX = 0, startY = 0;  // CSS pixels on the canvas
  bool pressDue = false;          // a drag's press is posted, and its poll has not ended yet
  std::vector<InputEvent> later;  // the finger's input after that press, for the poll after it
};

// Takes the canvas's touch events into the source, for the backend, and gives them back.
void TakeTouches(TouchSource& touch, const WebBackend& backend);
void GiveBackTouches(TouchSource& touch);

// A drag's press is delivered at a poll of its own, so that the game reads it where the finger
// came down: what the finger does after it waits for the next poll. The backend calls these at
// the start and at the end of each poll; the end returns how many of the finger's events still
// wait.
void TouchBeforePoll(TouchSource& touch);
int TouchAfterPoll(TouchSource& touch);

}  // namespace platform::web
