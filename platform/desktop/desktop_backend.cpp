#include "platform/desktop/desktop_backend.h"

#include <SDL.h>
#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/desktop_audio.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/key_translation.h"
#include "platform/desktop/x11_errors.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/program.h"

namespace platform::desktop {

namespace {

// How long a step of an animation stays on the screen.
constexpr std::chrono::milliseconds kBallStep{8};   // up to 32 steps: a quarter second a digit
constexpr std::chrono::milliseconds kWinFrame{25};  // ten frames: a quarter second a pass
// A still screen wakes this often to look at the signals.
constexpr std::chrono::milliseconds kIdleWake{100};
// The sound device stays open this long after the last tone, for the next one.
constexpr std::chrono::seconds kSoundLinger{2};

using Clock = std::chrono::steady_clock;

struct PacingState {
  uint64_t polledChanges = 0;  // the display's change count at the last poll
  uint64_t framedChanges = 0;  // and at the last animation frame
  Clock::time_point lastPresent{};
  Clock::time_point lastFrame{};
  Clock::time_point soundEnd{};  // when the queued tones have sounded
  bool closeRequested = false;   // the window was closed
};
PacingState state;
volatile std::sig_atomic_t signalled = 0;  // an interrupt or terminate signal came

void OnSignal(int) {
  signalled = 1;
}

void TakeOverSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);  // the terminal closed
}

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

void MovePointer(int x, int y) {
  const Point units = MouseAt(x, y);
  PointerMovedTo(units.x, units.y);
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      state.closeRequested = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      MouseLeft();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      WindowExposed();
      break;
    default:
      break;
  }
}

void HandleEvent(const SDL_Event& e) {
  bool known = false;
  switch (e.type) {
    case SDL_QUIT:
      state.closeRequested = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window);
      break;
    case SDL_SYSWMEVENT:
      // Destroyed from outside: leave as closing the window does.
      if (X11WindowDestroyed(e)) {
        WindowGone();
        state.closeRequested = true;
      }
      break;
    case SDL_MOUSEMOTION:
      MovePointer(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN: {
      MovePointer(e.button.x, e.button.y);  // the press lands where the mouse is
      const Button b = ButtonOf(e.button.button, known);
      if (known) PointerButtonDown(b);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      MovePointer(e.button.x, e.button.y);
      const Button b = ButtonOf(e.button.button, known);
      if (known) PointerButtonUp(b);
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      const uint16_t mod = e.key.keysym.mod;
      if (IsFullScreenKey(key, mod)) {
        if (e.key.repeat == 0) ToggleFullScreen();
        break;
      }
      std::string bytes = KeyPressBytes(key, mod);
      if (!bytes.empty()) KeyTyped(std::move(bytes));
      break;
    }
    case SDL_TEXTINPUT:
      for (std::string& key : TypedKeys(e.text.text)) KeyTyped(std::move(key));
      break;
    default:
      break;
  }
}

// Handles every event that is waiting; tells whether there was any.
bool HandlePendingEvents() {
  bool any = false;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    HandleEvent(e);
    any = true;
  }
  return any;
}

// Waits for an event for at most the time, then handles it and every other one waiting.
bool WaitForEvents(Clock::duration most) {
  using std::chrono::milliseconds;
  const auto ms = std::chrono::ceil<milliseconds>(std::max(most, Clock::duration::zero()));
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min(ms, milliseconds(1000)).count())) == 0) {
    return false;
  }
  HandleEvent(e);
  HandlePendingEvents();
  return true;
}

Clock::duration RefreshInterval() {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(RefreshSeconds()));
}

// The next refresh may show new drawing from this time on. A little early, so that a present
// waiting for the display's vertical blank is not a whole refresh late.
Clock::time_point NextRefresh() {
  return state.lastPresent + RefreshInterval() - std::chrono::milliseconds(2);
}

void PresentNow() {
  PresentWindow();
  state.lastPresent = Clock::now();
}

void PresentIfDue() {
  if (WindowNeedsPresent() && Clock::now() >= NextRefresh()) PresentNow();
}

// Keeps the window alive until the time: handles events and shows new drawing at each refresh.
void WaitUntil(Clock::time_point until) {
  for (;;) {
    HandlePendingEvents();
    PresentIfDue();
    const Clock::time_point now = Clock::now();
    if (now >= until) return;
    Clock::time_point wake = until;
    if (WindowNeedsPresent()) wake = std::min(wake, NextRefresh());
    WaitForEvents(wake - now);
  }
}

// Shows what is drawn at the next refresh, handling events meanwhile.
void PresentAtNextRefresh() {
  while (WindowNeedsPresent()) {
    const Clock::time_point due = NextRefresh();
    if (Clock::now() >= due) {
      PresentNow();
      return;
    }
    WaitUntil(due);
  }
}

}  // namespace

bool StartDesktop(PixelShape shape, std::string& why) {
  SurviveX11Errors();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the signals act at a poll, as closing does
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    why = "no display";
    return false;
  }
  if (!OpenWindow(shape, why)) {
    SDL_Quit();
    return false;
  }
  OpenAudio();
  TakeOverSignals();
  state = PacingState{};
  PresentWindow();  // black until the game draws, which shows at once
  return true;
}

void StopDesktop() {
  CloseAudio();
  CloseWindow();
  SDL_Quit();
}

void DesktopBackend::Poll() {
  const bool events = HandlePendingEvents();
  const bool drawn = display::state.changes != state.polledChanges;
  if (!events && !drawn && !WindowNeedsPresent() && !state.closeRequested && signalled == 0) {
    // Nothing moves: sleep on input. The sound device is closed after the last tone has sounded.
    if (Clock::now() > state.soundEnd + kSoundLinger) ReleaseAudioWhenSilent();
    WaitForEvents(kIdleWake);
  }
  PresentAtNextRefresh();
  state.polledChanges = display::state.changes;
  if (state.closeRequested || signalled != 0) {
    state.closeRequested = false;
    signalled = 0;
    RunCloseAction();
  }
}

void DesktopBackend::Frame(AnimationStep step) {
  if (display::state.changes == state.framedChanges) return;  // nothing drawn: no pace
  state.framedChanges = display::state.changes;
  const Clock::duration pace =
      step == AnimationStep::WinFrame ? Clock::duration(kWinFrame) : Clock::duration(kBallStep);
  const Clock::time_point now = Clock::now();
  // After a pause the animation starts afresh instead of catching up.
  if (now - state.lastFrame > pace) state.lastFrame = now - pace;
  state.lastFrame += pace;
  WaitUntil(state.lastFrame);
}

void DesktopBackend::Tone(double frequency, double seconds) {
  QueueTone(frequency, seconds);
  state.soundEnd =
      std::max(state.soundEnd, Clock::now()) +
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  WaitUntil(state.soundEnd);
}

double DesktopBackend::SecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void DesktopBackend::ProgramStarting() {
  state.framedChanges = display::state.changes;
  state.lastFrame = Clock::time_point{};
}

}  // namespace platform::desktop
