// What the X window system can do to the game's window from outside: report an error for a
// request it no longer takes, or destroy the window. Neither may end the game with a lost save.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace platform::desktop {

// Before SDL starts: an X error is reported on standard error and the game goes on. Xlib's own
// handler ends the process, and SDL's hands errors on to it.
void SurviveX11Errors();

// The game's window: its destruction from outside becomes an event (see X11WindowDestroyed).
// Nothing when the window is not an X11 window.
void WatchX11Window(SDL_Window* window);
// The event tells that the watched window was destroyed from outside.
bool X11WindowDestroyed(const SDL_Event& event);
// The watched window is being destroyed by the game: a request of SDL's that meets it gone, such
// as a wake-up SDL sends to it from its second connection, is expected and not reported.
void X11WindowGoing();

}  // namespace platform::desktop
