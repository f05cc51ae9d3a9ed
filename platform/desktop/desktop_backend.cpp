#include "platform/desktop/desktop_backend.h"

#include <SDL.h>
#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_input.h"
#include "platform/desktop/desktop_signals.h"
#include "platform/desktop/key_translation.h"
#include "platform/desktop/x11_window.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/input_event.h"
#include "platform/poll_observer.h"

namespace platform::desktop {

namespace {

// The sound device is let go this long after the last tone has sounded, as the page lets its
// sound rest.
constexpr std::chrono::seconds kSoundLinger{1};

// SDL's own wait for events, where the window is not an X11 one, hears no signal: it looks for
// one this often.
constexpr std::chrono::milliseconds kSignalNoticedWithin{50};

Pacing::SteadyClock::duration RefreshInterval(const DesktopWindow& window) {
  return std::chrono::duration_cast<Pacing::SteadyClock::duration>(
      std::chrono::duration<double>(window.RefreshSeconds()));
}

}  // namespace

DesktopBackend::DesktopBackend(DesktopSession& session)
    : window_(session.Window()), audio_(session.Audio()) {}

void DesktopBackend::PlayerEvent(const SDL_Event& e) {
  PostPlayerEvent(window_, e);
}

void DesktopBackend::WindowMovedUnderMouse(int x, int y) {
  PostMouseAt(window_, x, y);
}

// The window's own events, alike in a play and in a replay; tells whether the event was one.
bool DesktopBackend::HandleWindowLevelEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          window_.MouseLeft();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
          // A window manager can move and resize the window under a still mouse (full screen on
          // or off), and the window then hears nothing of the mouse's new place in it.
          FindTheMouse();
          window_.Exposed();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          window_.Exposed();
          break;
        default:
          break;
      }
      return true;
    case SDL_SYSWMEVENT:
      // Destroyed from outside: leave as closing the window does.
      if (window_.X11().Destroyed(e)) {
        window_.Gone();
        closeRequested_ = true;
      }
      return true;
    case SDL_KEYDOWN:
      if (IsScalingKey(e.key.keysym.sym)) {
        if (e.key.repeat == 0) {
          window_.ToggleScaling();
          FindTheMouse();  // the picture moved under it
        }
        return true;
      }
      if (!IsFullScreenKey(e.key.keysym.sym, e.key.keysym.mod)) return false;
      if (e.key.repeat == 0) window_.ToggleFullScreen();
      return true;
    default:
      return false;
  }
}

// The mouse's own place, asked afresh, puts the arrow and the pointer where the player sees the
// mouse.
void DesktopBackend::FindTheMouse() {
  int x = 0, y = 0;
  if (window_.MouseInWindow(x, y)) {
    WindowMovedUnderMouse(x, y);
  } else {
    window_.MouseLeft();
  }
}

void DesktopBackend::HandleEvent(const SDL_Event& e) {
  if (!HandleWindowLevelEvent(e)) PlayerEvent(e);
}

bool DesktopBackend::HandlePendingEvents() {
  bool any = false;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    HandleEvent(e);
    any = true;
  }
  if (X11DisplayLost() && !displayLostSeen_) {
    // The desktop went away (the X server ended, or the connection was killed): leave as closing
    // the window does, so that what closing saves is saved.
    displayLostSeen_ = true;
    window_.Gone();
    closeRequested_ = true;
    any = true;
  }
  return any;
}

// Waits for an event or a signal for at most the time (without a limit: until one comes), then
// handles every event waiting.
void DesktopBackend::WaitForEvents(std::optional<SteadyClock::duration> most) {
  using std::chrono::milliseconds;
  if (HandlePendingEvents()) return;
  int ms = -1;
  if (most) {
    const auto limit =
        std::chrono::ceil<milliseconds>(std::max(*most, SteadyClock::duration::zero()));
    ms = static_cast<int>(std::min(limit, milliseconds(60'000)).count());
  }
  // A signal taken wakes no more waits: it may have left its wake-up unread.
  if (!window_.X11().WaitForInput(ms, CloseAsked() ? -1 : SignalWakeUpFd())) {
    SDL_Event e;
    const int look = static_cast<int>(kSignalNoticedWithin.count());
    if (SDL_WaitEventTimeout(&e, ms < 0 ? look : std::min(ms, look)) != 0) HandleEvent(e);
  }
  HandlePendingEvents();
}

// The next refresh may show new drawing from this time on. A little early, so that a present
// waiting for the display's vertical blank is not a whole refresh late.
DesktopBackend::SteadyClock::time_point DesktopBackend::NextRefresh() const {
  return pacing_.NextRedraw(RefreshInterval(window_), std::chrono::milliseconds(2));
}

void DesktopBackend::PresentNow() {
  window_.Present();
  pacing_.RedrawShown(SteadyClock::now());
}

void DesktopBackend::PresentIfDue() {
  if (window_.NeedsPresent() && SteadyClock::now() >= NextRefresh()) PresentNow();
}

void DesktopBackend::WaitUntil(SteadyClock::time_point until, bool untilClose) {
  for (;;) {
    HandlePendingEvents();
    PresentIfDue();
    const SteadyClock::time_point now = SteadyClock::now();
    if (now >= until || (untilClose && CloseAsked())) return;
    SteadyClock::time_point wake = until;
    if (window_.NeedsPresent()) wake = std::min(wake, NextRefresh());
    WaitForEvents(wake - now);
  }
}

void DesktopBackend::PresentAtNextRefresh() {
  while (window_.NeedsPresent()) {
    const SteadyClock::time_point due = NextRefresh();
    if (SteadyClock::now() >= due) {
      PresentNow();
      return;
    }
    WaitUntil(due);
  }
}

bool DesktopBackend::DrawnSincePoll() const {
  return display::state.changes != polledChanges_;
}

void DesktopBackend::NoteDrawingPolled() {
  polledChanges_ = display::state.changes;
}

bool DesktopBackend::CloseAsked() const {
  return closeRequested_ || (CloseSignalled() && !signalTaken_);
}

// Nothing moves: sleeps until an event or a signal comes. The sound device is let go once its last
// tone has sounded; a recording, which counts still polls, has one a tenth of a second, the pace
// at which its replay shows them.
void DesktopBackend::WaitWhileStill() {
  const SteadyClock::time_point now = SteadyClock::now();
  const SteadyClock::time_point release = pacing_.SoundEnd() + kSoundLinger;
  if (audio_.DeviceOpen() && now >= release) audio_.ReleaseWhenSilent();
  std::optional<SteadyClock::duration> most;
  if (audio_.DeviceOpen()) most = std::max<SteadyClock::duration>(release - now, kStillPollWait);
  if (PollsWatched())
    most = std::min<SteadyClock::duration>(most.value_or(kStillPollWait), kStillPollWait);
  WaitForEvents(most);
}

void DesktopBackend::Poll() {
  const bool events = HandlePendingEvents() || InputWaiting();
  if (!events && !DrawnSincePoll() && !window_.NeedsPresent() && !CloseAsked()) WaitWhileStill();
  PresentAtNextRefresh();
  NoteDrawingPolled();
  if (CloseAsked()) {
    closeRequested_ = false;
    if (CloseSignalled()) signalTaken_ = true;
    // The program ends from here: a signal from now on ends it at once.
    EndingUnderWay();
    DrainSignalWakeUps();
    PostInputEvent(CloseEvent());
  }
}

// Once a close is asked for, what is left of a play goes by without its pace: the close comes at
// the next poll, and the play is finished and paid at once instead of after its notes.
void DesktopBackend::Frame(AnimationStep step) {
  if (const auto until = pacing_.StepShownUntil(step, SteadyClock::now(), CloseAsked())) {
    WaitUntil(*until, true);
  }
}

void DesktopBackend::Tone(double frequency, double seconds) {
  const auto sounded = pacing_.ToneQueued(seconds, SteadyClock::now(), CloseAsked());
  if (!sounded) return;
  audio_.QueueTone(frequency, seconds);
  WaitUntil(*sounded, true);
  if (CloseAsked()) audio_.SilenceTones();
}

double DesktopBackend::SecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void DesktopBackend::ProgramStarting() {
  pacing_.ProgramStarting();
}

}  // namespace platform::desktop
