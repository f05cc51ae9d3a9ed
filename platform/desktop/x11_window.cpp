#include "platform/desktop/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/program.h"

// Xlib after SDL: SDL_syswm.h brings it in with SDL's own settings.
#include <X11/Xlib.h>

namespace platform::desktop {

namespace {

// Xlib's handlers take no data of their own and are the process's: what they reach is here. The
// lost connection is SDL's one for every window; the windows watched are each told of the errors
// on them.
std::atomic<bool> displayLost = false;
std::mutex watchedWindowsLock;
std::vector<X11Window*> watchedWindows;

int OnXError(Display* display, XErrorEvent* error) {
  {
    const std::lock_guard<std::mutex> hold(watchedWindowsLock);
    for (X11Window* w : watchedWindows) {
      if (w->ErrorMeetsItGone(error->resourceid, error->error_code)) return 0;
    }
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

bool X11DisplayLost() {
  return displayLost;
}

X11Window::~X11Window() {
  Unwatch();
}

void X11Window::Unwatch() {
  const std::lock_guard<std::mutex> hold(watchedWindowsLock);
  std::erase(watchedWindows, this);
}

bool X11Window::ErrorMeetsItGone(unsigned long resource, int errorCode) {
  if (watched_ == 0 || resource != watched_) return false;
  // A window destroyed from outside is gone before the game hears of it: requests made on it
  // meanwhile (the cursor put back as the mouse leaves it) meet it gone. They are expected.
  if (errorCode == BadWindow || errorCode == BadDrawable) gone_ = true;
  return gone_;
}

void X11Window::Watch(SDL_Window* window) {
  Unwatch();
  watched_ = 0;
  gone_ = false;
  ownDisplay_ = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  watched_ = info.info.x11.window;
  ownDisplay_ = connection_ = info.info.x11.display;
  {
    const std::lock_guard<std::mutex> hold(watchedWindowsLock);
    watchedWindows.push_back(this);
  }
  XSetIOErrorExitHandler(connection_, NoExit, nullptr);
  // The window receives its own DestroyNotify (SDL selects structure events), but SDL passes it on
  // only as a window-system event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11Window::Destroyed(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || watched_ == 0) return false;
  const SDL_SysWMmsg* m = event.syswm.msg;
  if (m == nullptr || m->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = m->msg.x11.event;
  if (x.type != DestroyNotify || x.xdestroywindow.window != watched_) return false;
  gone_ = true;
  ownDisplay_ = nullptr;
  return true;
}

void X11Window::Going() {
  gone_ = true;
  ownDisplay_ = nullptr;
}

bool X11Window::StillThere() {
  if (connection_ == nullptr) return true;
  if (displayLost || gone_) return false;
  XWindowAttributes attributes{};
  // A window that is gone is a BadWindow error, which the handler takes as expected.
  return XGetWindowAttributes(connection_, watched_, &attributes) != 0 && !gone_ && !displayLost;
}

bool X11Window::WaitForInput(int milliseconds, int alsoReadable) {
  if (connection_ == nullptr) return false;
  pollfd waits[2] = {{alsoReadable, POLLIN, 0}, {-1, POLLIN, 0}};
  if (!displayLost) {
    XFlush(connection_);
    // Events already read from the connection wait in Xlib's queue, not on the connection.
    if (XEventsQueued(connection_, QueuedAlready) > 0) return true;
    waits[1].fd = ConnectionNumber(connection_);
  }
  ::poll(waits, 2, milliseconds);  // a descriptor of -1 is passed over
  return true;
}

bool X11Window::FrameExtents(int& left, int& right, int& top, int& bottom) {
  if (ownDisplay_ == nullptr || displayLost) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom extents = XInternAtom(ownDisplay_, "_NET_FRAME_EXTENTS", False);
  const bool told = XGetWindowProperty(ownDisplay_, watched_, extents, 0, 4, False, AnyPropertyType,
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

bool X11Window::MouseInWindowPixels(int& x, int& y) {
  if (ownDisplay_ == nullptr || displayLost) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned int buttons = 0;
  return XQueryPointer(ownDisplay_, watched_, &root, &child, &rootX, &rootY, &x, &y, &buttons) ==
         True;
}

}  // namespace platform::desktop
