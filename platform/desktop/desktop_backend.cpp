#include "platform/desktop/desktop_backend.h"

#include <SDL.h>
#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_audio.h"
#include "platform/desktop/desktop_signals.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/key_translation.h"
#include "platform/desktop/quietly.h"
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

// The drivers SDL falls back to when there is no display: they show nothing, and the game would
// play on unseen. Taken only when SDL_VIDEODRIVER asks for them.
bool ShowsNothing(const char* driver) {
  if (driver == nullptr) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != '\0') return false;
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

Button ButtonOf(uint8_t sdlButton, bool& known) {
  known = sdlButton == SDL_BUTTON_LEFT || sdlButton == SDL_BUTTON_RIGHT;
  return sdlButton == SDL_BUTTON_RIGHT ? Button::Right : Button::Left;
}

// The arrow follows the mouse at once, where the pointer will be kept; the program reads the
// place at its next poll.
void MovePointer(int x, int y) {
  const Point units = MouseAt(x, y);
  Point arrow = units;
  KeepToPointerRange(arrow.x, arrow.y);
  PlaceArrow(arrow);
  PostInputEvent(MoveEvent(units.x, units.y));
}

void PostButton(InputEvent::Kind kind, uint8_t sdlButton) {
  bool known = false;
  const Button b = ButtonOf(sdlButton, known);
  if (known) PostInputEvent(ButtonEvent(kind, b));
}

Pacing::Clock::duration RefreshInterval() {
  return std::chrono::duration_cast<Pacing::Clock::duration>(
      std::chrono::duration<double>(RefreshSeconds()));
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
  if (!OpenWindow(shape, scaling, why)) {
    SDL_Quit();
    return false;
  }
  OpenAudio();
  PresentWindow();  // black until the game draws, which shows at once
  started_ = true;
  return true;
}

DesktopSession::~DesktopSession() {
  EndingUnderWay();
  if (!started_) return;
  CloseAudio();
  // SDL would destroy a window that is gone again, and wait for ever for its unmapping.
  if (CloseWindow()) SDL_Quit();
}

bool DesktopSession::DisplayLost() {
  return X11DisplayLost();
}

void DesktopBackend::PlayerEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      MovePointer(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      MovePointer(e.button.x, e.button.y);  // the press lands where the mouse is
      PostButton(InputEvent::Kind::Down, e.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      MovePointer(e.button.x, e.button.y);
      PostButton(InputEvent::Kind::Up, e.button.button);
      break;
    case SDL_KEYDOWN: {
      std::string bytes = KeyPressBytes(e.key.keysym.sym, e.key.keysym.mod);
      if (!bytes.empty()) PostInputEvent(KeyEvent(std::move(bytes)));
      break;
    }
    case SDL_TEXTINPUT:
      for (std::string& key : TypedKeys(e.text.text)) PostInputEvent(KeyEvent(std::move(key)));
      break;
    default:
      break;
  }
}

void DesktopBackend::MouseFoundAt(int x, int y) {
  MovePointer(x, y);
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
          MouseLeft();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
          // A window manager can move and resize the window under a still mouse (full screen on
          // or off), and the window then hears nothing of the mouse's new place in it.
          FindTheMouse();
          WindowExposed();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          WindowExposed();
          break;
        default:
          break;
      }
      return true;
    case SDL_SYSWMEVENT:
      // Destroyed from outside: leave as closing the window does.
      if (X11WindowDestroyed(e)) {
        WindowGone();
        closeRequested_ = true;
      }
      return true;
    case SDL_KEYDOWN:
      if (IsScalingKey(e.key.keysym.sym)) {
        if (e.key.repeat == 0) {
          ToggleScaling();
          FindTheMouse();  // the picture moved under it
        }
        return true;
      }
      if (!IsFullScreenKey(e.key.keysym.sym, e.key.keysym.mod)) return false;
      if (e.key.repeat == 0) ToggleFullScreen();
      return true;
    default:
      return false;
  }
}

// The mouse's own place, asked afresh, puts the arrow and the pointer where the player sees the
// mouse.
void DesktopBackend::FindTheMouse() {
  int x = 0, y = 0;
  if (MouseInWindow(x, y)) {
    MouseFoundAt(x, y);
  } else {
    MouseLeft();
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
    WindowGone();
    closeRequested_ = true;
    any = true;
  }
  return any;
}

// Waits for an event or a signal for at most the time (without a limit: until one comes), then
// handles every event waiting.
void DesktopBackend::WaitForEvents(std::optional<Clock::duration> most) {
  using std::chrono::milliseconds;
  if (HandlePendingEvents()) return;
  int ms = -1;
  if (most) {
    const auto limit = std::chrono::ceil<milliseconds>(std::max(*most, Clock::duration::zero()));
    ms = static_cast<int>(std::min(limit, milliseconds(60'000)).count());
  }
  // A signal taken wakes no more waits: it may have left its wake-up unread.
  if (!X11WaitForInput(ms, CloseAsked() ? -1 : SignalWakeUpFd())) {
    SDL_Event e;
    const int look = static_cast<int>(kSignalNoticedWithin.count());
    if (SDL_WaitEventTimeout(&e, ms < 0 ? look : std::min(ms, look)) != 0) HandleEvent(e);
  }
  HandlePendingEvents();
}

// The next refresh may show new drawing from this time on. A little early, so that a present
// waiting for the display's vertical blank is not a whole refresh late.
DesktopBackend::Clock::time_point DesktopBackend::NextRefresh() const {
  return lastPresent_ + RefreshInterval() - std::chrono::milliseconds(2);
}

void DesktopBackend::PresentNow() {
  PresentWindow();
  lastPresent_ = Clock::now();
}

void DesktopBackend::PresentIfDue() {
  if (WindowNeedsPresent() && Clock::now() >= NextRefresh()) PresentNow();
}

void DesktopBackend::WaitUntil(Clock::time_point until, bool untilClose) {
  for (;;) {
    HandlePendingEvents();
    PresentIfDue();
    const Clock::time_point now = Clock::now();
    if (now >= until || (untilClose && CloseAsked())) return;
    Clock::time_point wake = until;
    if (WindowNeedsPresent()) wake = std::min(wake, NextRefresh());
    WaitForEvents(wake - now);
  }
}

void DesktopBackend::PresentAtNextRefresh() {
  while (WindowNeedsPresent()) {
    const Clock::time_point due = NextRefresh();
    if (Clock::now() >= due) {
      PresentNow();
      return;
    }
    WaitUntil(due);
  }
}

bool DesktopBackend::DrawnSincePoll() const {
  return display::state.changes != polledChanges_;
}

void DesktopBackend::ShownAtPoll() {
  polledChanges_ = display::state.changes;
}

bool DesktopBackend::CloseAsked() const {
  return closeRequested_ || (CloseSignalled() && !signalTaken_);
}

// Nothing moves: sleeps until an event or a signal comes. The sound device is let go once its last
// tone has sounded; a recording, which counts still polls, has one a tenth of a second, the pace
// at which its replay shows them.
void DesktopBackend::WaitWhileStill() {
  const Clock::time_point now = Clock::now();
  const Clock::time_point release = pacing_.SoundEnd() + kSoundLinger;
  if (AudioDeviceOpen() && now >= release) ReleaseAudioWhenSilent();
  std::optional<Clock::duration> most;
  if (AudioDeviceOpen()) most = std::max<Clock::duration>(release - now, kStillPollWait);
  if (PollsWatched())
    most = std::min<Clock::duration>(most.value_or(kStillPollWait), kStillPollWait);
  WaitForEvents(most);
}

void DesktopBackend::Poll() {
  const bool events = HandlePendingEvents() || InputWaiting();
  if (!events && !DrawnSincePoll() && !WindowNeedsPresent() && !CloseAsked()) WaitWhileStill();
  PresentAtNextRefresh();
  ShownAtPoll();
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
  if (CloseAsked()) return;
  if (const auto until = pacing_.StepShownUntil(step, Clock::now())) WaitUntil(*until, true);
}

void DesktopBackend::Tone(double frequency, double seconds) {
  if (CloseAsked()) return;
  QueueTone(frequency, seconds);
  WaitUntil(pacing_.ToneQueued(seconds, Clock::now()), true);
  if (CloseAsked()) SilenceTones();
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
