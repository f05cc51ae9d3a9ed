/*
 * Turns SDL mouse and keyboard events into input events that wait for the program's next poll.
 * Every mouse event goes through PostMouseAt, so the arrow moves before the poll comes. Key
 * presses and typed text are separate SDL events, and both end as key events.
 */
#include "platform/desktop/desktop_input.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/key_translation.h"
#include "platform/input.h"

namespace platform::desktop {

namespace {

void PostButton(InputEvent::Kind kind, uint8_t sdlButton) {
  Button b = Button::Left;
  if (ButtonOf(sdlButton, b)) PostInputEvent(ButtonEvent(kind, b));
}

}  // namespace

bool ButtonOf(uint8_t sdlButton, Button& b) {
  // On false b keeps its old value, so the result must be checked before b is used.
  if (sdlButton != SDL_BUTTON_LEFT && sdlButton != SDL_BUTTON_RIGHT) return false;
  b = sdlButton == SDL_BUTTON_RIGHT ? Button::Right : Button::Left;
  return true;
}

// The program reads the place at its next poll; the arrow is drawn where the pointer will be
// kept.
void PostMouseAt(DesktopWindow& window, int x, int y) {
  const Point units = window.MouseAt(x, y);
  // The range is applied to a copy: the posted move carries the units as the window gave them.
  Point arrow = units;
  KeepToPointerRange(arrow.x, arrow.y);
  window.PlaceArrow(arrow);
  PostInputEvent(MoveEvent(units.x, units.y));
}

void PostPlayerEvent(DesktopWindow& window, const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      PostMouseAt(window, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      PostMouseAt(window, e.button.x, e.button.y);  // the press lands where the mouse is
      PostButton(InputEvent::Kind::Down, e.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      // Posted before the release, so that a drag ends where the button was let go.
      PostMouseAt(window, e.button.x, e.button.y);
      PostButton(InputEvent::Kind::Up, e.button.button);
      break;
    case SDL_KEYDOWN: {
      std::string bytes = KeyPressBytes(e.key.keysym.sym, e.key.keysym.mod);
      if (!bytes.empty()) PostInputEvent(KeyEvent(std::move(bytes)));
      break;
    }
    case SDL_TEXTINPUT:
      for (std::string& key : TypedKeys(e.text.text)) PostInputEvent(KeyEvent(std::move(key)));
      break;
    default:
      break;
  }
}

}  // namespace platform::desktop
