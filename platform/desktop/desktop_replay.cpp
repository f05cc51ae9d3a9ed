/*
 * Each poll handles the window's events and shows new drawing before handing over to the paced
 * replay, which can call back here to wait or to ask whether to stop.
 */
#include "platform/desktop/desktop_replay.h"

#include <SDL.h>

#include <utility>

#include "platform/desktop/desktop_window.h"

namespace platform::desktop {

DesktopReplay::DesktopReplay(DesktopSession& session, std::string recording)
    : DesktopBackend(session), replay_(std::move(recording)) {
  Window().ShowArrowWithoutMouse();
}

void DesktopReplay::Poll() {
  // Taken before NoteDrawingPolled, which would make the answer false.
  const bool drawn = DrawnSincePoll();
  HandlePendingEvents();
  PresentAtNextRefresh();
  NoteDrawingPolled();
  replay_.AtPoll(*this, drawn);
}

double DesktopReplay::SecondsSinceMidnight() {
  return replay_.SecondsSinceMidnight();
}

void DesktopReplay::PlayerEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) stop_ = true;
  // The returned point goes unused and no input is posted, so the player's mouse does not mix with
  // the recorded one.
  if (e.type == SDL_MOUSEMOTION) Window().MouseAt(e.motion.x, e.motion.y);
}

void DesktopReplay::WindowMovedUnderMouse(int x, int y) {
  Window().MouseAt(x, y);
}

void DesktopReplay::KeepAliveUntil(SteadyClock::time_point until) {
  WaitUntil(until);
}

bool DesktopReplay::Stopped() {
  return stop_ || CloseAsked();
}

}  // namespace platform::desktop
