#include "platform/desktop/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <atomic>
#include <cstdio>

#include "platform/program.h"

// Xlib after SDL: SDL_syswm.h brings it in with SDL's own settings.
#include <X11/Xlib.h>

namespace platform::desktop {

namespace {

// Read by the error handler, which runs inside whichever Xlib call meets the error, on any thread.
std::atomic<Window> watched = 0;
std::atomic<bool> watchedGone = false;
std::atomic<bool> displayLost = false;

// The connection of the watched window (SDL's), kept for waiting on while the program runs.
Display* connection = nullptr;
// The same, for the game's own requests on the watched window while the window lasts.
Display* ownDisplay = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (watched != 0 && error->resourceid == watched) {
    // A window destroyed from outside is gone before the game hears of it: requests made on it
    // meanwhile (the cursor put back as the mouse leaves it) meet it gone. They are expected.
    if (error->error_code == BadWindow || error->error_code == BadDrawable) watchedGone = true;
    if (watchedGone) return 0;
  }
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "%s: X error ignored: %s (request %d.%d, resource 0x%lx)\n",
               CurrentProgramIdentity().name.c_str(), text, error->request_code, error->minor_code,
               error->resourceid);
  return 0;
}

// Xlib calls this, then the connection's exit handler, when a connection breaks; by default the
// process ends there, before the game could save. The game says it in its own words.
int OnXConnectionLost(Display*) {
  displayLost = true;
  return 0;
}

void NoExit(Display*, void*) {
  displayLost = true;
}

}  // namespace

void SurviveX11Errors() {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionLost);
}

void WatchX11Window(SDL_Window* window) {
  watched = 0;
  watchedGone = false;
  ownDisplay = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  watched = info.info.x11.window;
  ownDisplay = connection = info.info.x11.display;
  XSetIOErrorExitHandler(connection, NoExit, nullptr);
  // The window receives its own DestroyNotify (SDL selects structure events), but SDL passes it on
  // only as a window-system event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11WindowDestroyed(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || watched == 0) return false;
  const SDL_SysWMmsg* m = event.syswm.msg;
  if (m == nullptr || m->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = m->msg.x11.event;
  if (x.type != DestroyNotify || x.xdestroywindow.window != watched) return false;
  watchedGone = true;
  ownDisplay = nullptr;
  return true;
}

void X11WindowGoing() {
  watchedGone = true;
  ownDisplay = nullptr;
}

bool X11WindowStillThere() {
  if (connection == nullptr) return true;
  if (displayLost || watchedGone) return false;
  XWindowAttributes attributes{};
  // A window that is gone is a BadWindow error, which the handler takes as expected.
  return XGetWindowAttributes(connection, watched, &attributes) != 0 && !watchedGone &&
         !displayLost;
}

bool X11DisplayLost() {
  return displayLost;
}

bool X11WaitForInput(int milliseconds, int alsoReadable) {
  if (connection == nullptr) return false;
  pollfd waits[2] = {{alsoReadable, POLLIN, 0}, {-1, POLLIN, 0}};
  if (!displayLost) {
    XFlush(connection);
    // Events already read from the connection wait in Xlib's queue, not on the connection.
    if (XEventsQueued(connection, QueuedAlready) > 0) return true;
    waits[1].fd = ConnectionNumber(connection);
  }
  ::poll(waits, 2, milliseconds);  // a descriptor of -1 is passed over
  return true;
}

bool X11FrameExtents(int& left, int& right, int& top, int& bottom) {
  if (ownDisplay == nullptr || displayLost) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom extents = XInternAtom(ownDisplay, "_NET_FRAME_EXTENTS", False);
  const bool told = XGetWindowProperty(ownDisplay, watched, extents, 0, 4, False, AnyPropertyType,
                                       &type, &format, &count, &after, &data) == Success &&
                    data != nullptr && format == 32 && count == 4;
  if (told) {
    // Format 32 comes as longs.
    const auto* values = reinterpret_cast<const long*>(data);
    left = static_cast<int>(values[0]);
    right = static_cast<int>(values[1]);
    top = static_cast<int>(values[2]);
    bottom = static_cast<int>(values[3]);
  }
  if (data != nullptr) XFree(data);
  return told;
}

bool X11MouseInWindowPixels(int& x, int& y) {
  if (ownDisplay == nullptr || displayLost) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned int buttons = 0;
  return XQueryPointer(ownDisplay, watched, &root, &child, &rootX, &rootY, &x, &y, &buttons) ==
         True;
}

}  // namespace platform::desktop
