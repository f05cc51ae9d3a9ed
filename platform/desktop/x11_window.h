// The game's window as the X window system has it: what X can do to it from outside (report an
// error for a request it no longer takes, destroy the window, or lose the connection; none may end
// the game with a lost save), waiting for its events, and where the mouse is over it.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace platform::desktop {

// Before SDL starts: an X error is reported on standard error and the game goes on. Xlib's own
// handler ends the process, and SDL's hands errors on to it. A lost connection (the X server
// ended, xkill) is only noted (X11DisplayLost): from then on Xlib's calls on it do nothing.
void SurviveX11Errors();

// The game's window: its destruction from outside becomes an event (see X11WindowDestroyed), and
// the mouse's place over it can be asked. Nothing when the window is not an X11 window.
void WatchX11Window(SDL_Window* window);
// The event tells that the watched window was destroyed from outside.
bool X11WindowDestroyed(const SDL_Event& event);
// The watched window is being destroyed by the game: a request of SDL's that meets it gone, such
// as a wake-up SDL sends to it from its second connection, is expected and not reported.
void X11WindowGoing();
// The watched window still exists, as the X server has it now (true for a window that is not an
// X11 one). A window that is gone must not be destroyed again: SDL would wait for its unmapping.
bool X11WindowStillThere();

// The connection of the watched window was lost.
bool X11DisplayLost();

// Waits until the watched window's connection has input, the descriptor is readable, or the
// milliseconds have passed (-1: no limit). False, waiting for nothing, when the window is not an
// X11 window. A lost connection waits for the descriptor alone.
bool X11WaitForInput(int milliseconds, int alsoReadable);

// The mouse's place in the watched window's pixels, as the X server has it now; false when the
// window is not an X11 window, or gone, or the mouse is on another screen. SDL's place of the
// mouse on the desktop is a copy that only raw motion of a mouse in the hand refreshes: a pointer
// placed by other software, or a window moved under a still mouse, would leave it stale.
bool X11MouseInWindowPixels(int& x, int& y);

// The window manager's frame around the watched window, as it has told it (_NET_FRAME_EXTENTS,
// set as it takes the window on, before it maps it); false when it has told none.
bool X11FrameExtents(int& left, int& right, int& top, int& bottom);

}  // namespace platform::desktop
