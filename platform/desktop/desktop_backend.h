// The desktop backend: the game in a window, with the mouse, the keyboard, sound and the clock of
// the machine, at a human pace.
//
// Drawing shows at the next refresh of the display. A ball step and a win frame each keep the
// screen for a set time, and a tone for its own, until a close is asked for; a screen where
// nothing moves sleeps on input.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend.h"
#include "platform/desktop/desktop_session.h"
#include "platform/pacing.h"
#include "platform/view_transform.h"

union SDL_Event;

namespace platform::desktop {

// The game played with the mouse, the keys and the machine's clock, in the session's window. The
// session, started, outlasts the backend.
class DesktopBackend : public Backend {
 public:
  explicit DesktopBackend(DesktopSession& session);

  void Poll() override;
  void Frame(AnimationStep step) override;
  void MusicStarted(std::string_view) override {}
  void Tone(double frequency, double seconds) override;
  double SecondsSinceMidnight() override;
  void ProgramStarting() override;

 protected:
  using SteadyClock = Pacing::SteadyClock;

  // An event of the player's (the mouse, the keys; not the window's own): posted as input for
  // the next poll by the window's input source (desktop_input.h). A replay takes them otherwise.
  virtual void PlayerEvent(const SDL_Event& e);
  // The window moved or changed its size under the mouse, which is now at the window point.
  virtual void WindowMovedUnderMouse(int x, int y);

  DesktopWindow& Window() { return window_; }

  // Handles every event that is waiting; tells whether there was any.
  bool HandlePendingEvents();
  // Keeps the window alive until the time: handles events and shows new drawing at each refresh.
  // With untilClose, a close asked for ends the wait too.
  void WaitUntil(SteadyClock::time_point until, bool untilClose = false);
  // Shows what is drawn at the next refresh, handling events meanwhile.
  void PresentAtNextRefresh();
  // The program drew since the last poll.
  bool DrawnSincePoll() const;
  // The drawing up to now is the poll's: what a script's poll sees of the screen.
  void NoteDrawingPolled();
  // The window was closed or destroyed, its display lost, or an interrupt, hang-up or terminate
  // signal came.
  bool CloseAsked() const;

 private:
  void HandleEvent(const SDL_Event& e);
  bool HandleWindowLevelEvent(const SDL_Event& e);
  void FindTheMouse();
  void WaitForEvents(std::optional<SteadyClock::duration> most);
  void WaitWhileStill();
  SteadyClock::time_point NextRefresh() const;
  void PresentNow();
  void PresentIfDue();

  DesktopWindow& window_;
  DesktopAudio& audio_;
  uint64_t polledChanges_ = 0;  // the display's change count at the last poll
  Pacing pacing_;
  bool closeRequested_ = false;  // the window was closed
  bool signalTaken_ = false;     // the close a signal asked for was posted
  bool displayLostSeen_ = false;
};

}  // namespace platform::desktop
