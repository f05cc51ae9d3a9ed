#include "platform/desktop/x11_pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>

// Xlib after SDL: SDL_syswm.h brings it in with SDL's own settings.
#include <X11/Xlib.h>

namespace platform::desktop {

bool X11MouseInWindowPixels(SDL_Window* window, int& x, int& y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned int buttons = 0;
  return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY,
                       &x, &y, &buttons) == True;
}

}  // namespace platform::desktop
