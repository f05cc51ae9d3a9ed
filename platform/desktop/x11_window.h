// The game's window as the X window system has it: what X can do to it from outside (report an
// error for a request it no longer takes, destroy the window, or lose the connection; none may end
// the game with a lost save), waiting for its events, and where the mouse is over it.
#pragma once

#include <atomic>

union SDL_Event;
struct SDL_Window;
struct _XDisplay;

namespace platform::desktop {

// Before SDL starts: an X error is reported on standard error and the game goes on. Xlib's own
// handler ends the process, and SDL's hands errors on to it. A lost connection (the X server
// ended, xkill) is only noted (X11DisplayLost): from then on Xlib's calls on it do nothing.
void SurviveX11Errors();

// The connection to the display was lost. SDL has one connection for all its windows, so this is
// the process's, as Xlib's handler for it is.
bool X11DisplayLost();

// One window of the game as X has it, watched from Watch until the object goes.
class X11Window {
 public:
  X11Window() = default;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;
  ~X11Window();

  // The game's window: its destruction from outside becomes an event (see Destroyed), and the
  // mouse's place over it can be asked. Nothing when the window is not an X11 window.
  void Watch(SDL_Window* window);
  // The event tells that the watched window was destroyed from outside.
  bool Destroyed(const SDL_Event& event);
  // The watched window is being destroyed by the game: a request of SDL's that meets it gone, such
  // as a wake-up SDL sends to it from its second connection, is expected and not reported.
  void Going();
  // The watched window still exists, as the X server has it now (true for a window that is not an
  // X11 one). A window that is gone must not be destroyed again: SDL would wait for its unmapping.
  bool StillThere();

  // Waits until the watched window's connection has input, the descriptor is readable, or the
  // milliseconds have passed (-1: no limit). False, waiting for nothing, when the window is not an
  // X11 window. A lost connection waits for the descriptor alone.
  bool WaitForInput(int milliseconds, int alsoReadable);

  // The mouse's place in the watched window's pixels, as the X server has it now; false when the
  // window is not an X11 window, or gone, or the mouse is on another screen. SDL's place of the
  // mouse on the desktop is a copy that only raw motion of a mouse in the hand refreshes: a
  // pointer placed by other software, or a window moved under a still mouse, would leave it stale.
  bool MouseInWindowPixels(int& x, int& y);

  // The window manager's frame around the watched window, as it has told it (_NET_FRAME_EXTENTS,
  // set as it takes the window on, before it maps it); false when it has told none.
  bool FrameExtents(int& left, int& right, int& top, int& bottom);

  // For Xlib's error handler, which runs inside whichever Xlib call meets the error, on any
  // thread: an error on the resource meets this window gone; true when it is expected.
  bool ErrorMeetsItGone(unsigned long resource, int errorCode);

 private:
  void Unwatch();

  std::atomic<unsigned long> watched_ = 0;  // the X window; 0: none watched
  std::atomic<bool> gone_ = false;
  // The connection of the watched window (SDL's), kept for waiting on while the program runs.
  _XDisplay* connection_ = nullptr;
  // The same, for the game's own requests on the watched window while the window lasts.
  _XDisplay* ownDisplay_ = nullptr;
};

}  // namespace platform::desktop
