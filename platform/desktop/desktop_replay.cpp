/*
 * Runs a recording in the window: each poll shows the finished drawing, then lets the replay act,
 * while live input is kept from the program.
 */
#include "platform/desktop/desktop_replay.h"

#include <SDL.h>

#include <utility>

#include "platform/desktop/desktop_window.h"

namespace platform::desktop {

DesktopReplay::DesktopReplay(std::string recording) : replay_(std::move(recording)) {
  ShowArrowWithoutMouse();
}

void DesktopReplay::Poll() {
  // Read before ShownAtPoll, which stores the current change count and would make this false.
  const bool drawn = DrawnSincePoll();
  HandlePendingEvents();
  PresentAtNextRefresh();
  ShownAtPoll();
  replay_.AtPoll(*this, drawn);
}

double DesktopReplay::SecondsSinceMidnight() {
  return replay_.SecondsSinceMidnight();
}

void DesktopReplay::PlayerEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) stop_ = true;
  // Only hides or restores the system cursor; the returned units are dropped.
  if (e.type == SDL_MOUSEMOTION) MouseAt(e.motion.x, e.motion.y);
}

void DesktopReplay::MouseFoundAt(int x, int y) {
  MouseAt(x, y);
}

void DesktopReplay::KeepAliveUntil(Clock::time_point until) {
  // A close does not cut this wait short.
  WaitUntil(until);
}

bool DesktopReplay::Stopped() {
  return stop_ || CloseAsked();
}

}  // namespace platform::desktop
