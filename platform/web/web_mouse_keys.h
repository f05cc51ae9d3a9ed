// The web backend's mouse and keys: the mouse on the canvas moves the pointer and presses its
// left and right buttons; a key pressed anywhere on the page that is not the page's own or the
// browser's (page_keys.h) is the game's, and F11 or Alt+Enter turns full screen on or off.
#pragma once

namespace platform::web {

class WebBackend;

// Takes the page's mouse and key events for the backend, and gives them back.
void TakeMouseAndKeys(WebBackend& backend);
void GiveBackMouseAndKeys();

}  // namespace platform::web
