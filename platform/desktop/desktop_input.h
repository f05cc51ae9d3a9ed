// The window's input source: the player's mouse and keys, as SDL gives them, posted as input
// events for the next poll. The arrow follows the mouse at once.
#pragma once

#include <cstdint>

#include "platform/input_event.h"

union SDL_Event;

namespace platform::desktop {

class DesktopWindow;

// The game's button of an SDL mouse button; false for a button the game has no use for.
bool ButtonOf(uint8_t sdlButton, Button& b);

// The mouse is at the window point: the arrow goes there at once, and a move is posted.
void PostMouseAt(DesktopWindow& window, int x, int y);

// An event of the player's (a mouse's motion or button, a key press, typed text), posted as input
// events; any other event is passed over.
void PostPlayerEvent(DesktopWindow& window, const SDL_Event& e);

}  // namespace platform::desktop
