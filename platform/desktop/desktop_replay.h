// A replay of a recording in the window: its input and clock at the pace it was played, the
// pointer drawn where it was. The mouse and the keys only stop it: Esc or closing the window
// ends it.
#pragma once

#include <string>

#include "platform/desktop/desktop_backend.h"
#include "platform/replay/paced_replay.h"

namespace platform::desktop {

class DesktopReplay final : public DesktopBackend, private replay::PacedReplay::Screen {
 public:
  // The recording has been checked (CheckScript).
  DesktopReplay(DesktopSession& session, std::string recording);

  void Poll() override;
  double SecondsSinceMidnight() override;

 private:
  void PlayerEvent(const SDL_Event& e) override;
  void WindowMovedUnderMouse(int x, int y) override;
  void KeepAliveUntil(SteadyClock::time_point until) override;
  bool Stopped() override;

  replay::PacedReplay replay_;
  bool stop_ = false;  // Esc was pressed
};

}  // namespace platform::desktop
