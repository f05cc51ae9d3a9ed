// Input as every source gives it: the window's mouse and keys, the page's events, a script, and
// a touch screen or a gamepad alike each post input events, and the core delivers them at the
// program's next poll. What arrives during a tune or an animation counts at the poll after it,
// as a script gives it; the program reads input at polls only.
#pragma once

#include <string>

#include "platform/input.h"

namespace platform {

struct InputEvent {
  enum class Kind {
    Move,   // the pointer is at the place
    Down,   // the button is pressed (at the place, when the event has one) and held
    Up,     // the button is let go
    Click,  // the button is pressed and let go between two polls (at the place, if any)
    Key,    // a key puts its bytes into the key buffer
    Close,  // the window is closed or the program interrupted
    Hide,   // the window is hidden (a page put in the background), where the program may be
            // dropped without a close: it saves what a close would save, and goes on
  };
  Kind kind = Kind::Move;
  Button button = Button::Left;
  bool hasPlace = false;
  int x = 0, y = 0;  // pointer units as the source found them: the core keeps them to the range
  std::string key;   // the bytes the key puts into the buffer ("a", or code 0 and a scan code)
};

InputEvent MoveEvent(int x, int y);
// Down, Up or Click of the button, without a place.
InputEvent ButtonEvent(InputEvent::Kind kind, Button button);
InputEvent KeyEvent(std::string bytes);
InputEvent CloseEvent();
InputEvent HideEvent();

// Holds the event for the program's next poll.
void PostInputEvent(InputEvent event);
// Events wait for the next poll.
bool InputWaiting();

// The core's side: at a poll, once the backend has done its part, the waiting events reach the
// program's input in the order they came (input.h: PointerMovedTo, PointerButtonDown, ...).
void DeliverInputEvents();
// Picking a backend starts with no input waiting.
void DropInputEvents();

}  // namespace platform
