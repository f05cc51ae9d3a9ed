#include "platform/desktop/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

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

// The connection for the game's own requests on the watched window, while the window lasts.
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

}  // namespace

void SurviveX11Errors() {
  XSetErrorHandler(OnXError);
}

void WatchX11Window(SDL_Window* window) {
  watched = 0;
  watchedGone = false;
  ownDisplay = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  watched = info.info.x11.window;
  ownDisplay = info.info.x11.display;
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

bool X11MouseInWindowPixels(int& x, int& y) {
  if (ownDisplay == nullptr) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned int buttons = 0;
  return XQueryPointer(ownDisplay, watched, &root, &child, &rootX, &rootY, &x, &y, &buttons) ==
         True;
}

}  // namespace platform::desktop
