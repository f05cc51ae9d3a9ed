#include "platform/desktop/desktop_session.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop/desktop_signals.h"
#include "platform/desktop/quietly.h"
#include "platform/desktop/x11_window.h"

namespace platform::desktop {

namespace {

// The drivers SDL falls back to when there is no display: they show nothing, and the game would
// play on unseen. Taken only when SDL_VIDEODRIVER asks for them.
bool ShowsNothing(const char* driver) {
  if (driver == nullptr) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != '\0') return false;
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace

bool DesktopSession::Start(PixelShape shape, Scaling scaling, std::string& why) {
  SurviveX11Errors();
  TakeOverSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the signals act at a poll, as closing does
  // Without a display each video driver SDL tries may write its own line (Wayland's about
  // XDG_RUNTIME_DIR); the game's one line says it.
  int started = -1;
  Quietly([&] { started = SDL_Init(SDL_INIT_VIDEO); });
  if (started != 0) {
    why = SDL_GetError();
    return false;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    why = "no display";
    return false;
  }
  if (!window_.Open(shape, scaling, why)) {
    SDL_Quit();
    return false;
  }
  audio_.emplace();
  window_.Present();  // black until the game draws, which shows at once
  started_ = true;
  return true;
}

DesktopSession::~DesktopSession() {
  EndingUnderWay();
  if (!started_) return;
  audio_.reset();
  // SDL would destroy a window that is gone again, and wait for ever for its unmapping.
  if (window_.Close()) SDL_Quit();
}

bool DesktopSession::DisplayLost() {
  return X11DisplayLost();
}

}  // namespace platform::desktop
