// Where the mouse is over the game's window, asked of the X server itself.
#pragma once

struct SDL_Window;

namespace platform::desktop {

// The mouse's place in the window's pixels, as the X server has it now; false when the window is
// not an X11 window or the mouse is on another screen. SDL's place of the mouse on the desktop is a
// copy that only raw motion of a mouse in the hand refreshes: a pointer placed by other software,
// or a window moved under a still mouse, would leave it stale.
bool X11MouseInWindowPixels(SDL_Window* window, int& x, int& y);

}  // namespace platform::desktop
