#include "platform/desktop/desktop_backend.h"

#include <SDL.h>
#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/desktop_audio.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/key_translation.h"
#include "platform/desktop/x11_window.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/input_event.h"
#include "platform/pacing.h"
#include "platform/program.h"
#include "platform/replay/screen_digests.h"
#include "platform/replay/script_runner.h"

namespace platform::desktop {

namespace {

// A still screen wakes this often to look at the signals.
constexpr std::chrono::milliseconds kIdleWake{100};
// The sound device stays open this long after the last tone, for the next one.
constexpr std::chrono::seconds kSoundLinger{2};

using Clock = Pacing::Clock;

struct PacingState {
  uint64_t polledChanges = 0;  // the display's change count at the last poll
  Pacing pacing;
  Clock::time_point lastPresent{};
  bool closeRequested = false;  // the window was closed
  bool keepScreenDigests = false;
  std::vector<uint32_t> screenDigests;  // of the screen shown at each poll
};
PacingState state;

// A replay: the recording's input and clock instead of the mouse, the keys and the machine's.
struct ReplayState {
  std::unique_ptr<replay::ScriptRunner> script;
  std::vector<replay::ScriptCommand> turn;  // the commands of the poll in progress
  bool stop = false;                        // Esc or closing the window ends the replay
  int64_t firstClock = -1;                  // of the recording's first clock line
  Clock::time_point started{};              // when the replay reached it
  int64_t clock = 0;  // the recording's clock at its last clock line, and when
  Clock::time_point clockSet{};
};
ReplayState replay;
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

// A window manager can move and resize the window under a still mouse (full screen on or off), and
// the window then hears nothing of the mouse's new place in it: the mouse's own place, asked
// afresh, puts the arrow and the pointer where the player sees the mouse.
void MouseToItsPlace() {
  int x = 0, y = 0;
  if (!MouseInWindow(x, y)) {
    MouseLeft();
  } else if (!replay.script) {
    MovePointer(x, y);
  } else {
    MouseAt(x, y);
  }
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      state.closeRequested = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      MouseLeft();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED:
      MouseToItsPlace();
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
}

// The window's own events, alike in a play and in a replay; tells whether the event was one.
bool HandleWindowLevelEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      state.closeRequested = true;
      return true;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window);
      return true;
    case SDL_SYSWMEVENT:
      // Destroyed from outside: leave as closing the window does.
      if (X11WindowDestroyed(e)) {
        WindowGone();
        state.closeRequested = true;
      }
      return true;
    case SDL_KEYDOWN:
      if (!IsFullScreenKey(e.key.keysym.sym, e.key.keysym.mod)) return false;
      if (e.key.repeat == 0) ToggleFullScreen();
      return true;
    default:
      return false;
  }
}

// In a replay the mouse and the keys only stop it.
void HandleReplayEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) replay.stop = true;
  if (e.type == SDL_MOUSEMOTION) MouseAt(e.motion.x, e.motion.y);
}

void HandleEvent(const SDL_Event& e) {
  if (HandleWindowLevelEvent(e)) return;
  if (replay.script) {
    HandleReplayEvent(e);
    return;
  }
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

bool ReplayStopped() {
  return replay.stop || state.closeRequested || signalled != 0;
}

// Keeps the window alive until the time, or until the replay is stopped.
void ReplayWaitUntil(Clock::time_point due) {
  while (!ReplayStopped() && Clock::now() < due) WaitUntil(std::min(due, Clock::now() + kIdleWake));
}

// Waits, showing the window, until the replay has come as far as the recording had at the
// clock value; a replay running late goes straight on.
void WaitForRecordedTime(int64_t centiseconds) {
  constexpr int64_t kDay = 86400 * 100;
  const Clock::time_point now = Clock::now();
  if (replay.firstClock < 0) {
    replay.firstClock = centiseconds;
    replay.started = now;
  }
  const auto since =
      std::chrono::milliseconds((centiseconds - replay.firstClock + kDay) % kDay * 10);
  ReplayWaitUntil(replay.started + since);
  replay.clock = centiseconds;
  replay.clockSet = Clock::now();
}

// The poll's drawing is shown: what a script's poll sees of the screen.
void ShownAtPoll() {
  state.polledChanges = display::state.changes;
  if (state.keepScreenDigests) state.screenDigests.push_back(replay::ScreenDigest(display::state));
}

void ReplayPoll() {
  const bool drawn = display::state.changes != state.polledChanges;
  HandlePendingEvents();
  PresentAtNextRefresh();
  ShownAtPoll();
  std::vector<replay::ScriptCommand>& commands = replay.turn;
  const replay::ScriptRunner::Turn turn = replay.script->AtPoll(commands);
  // A poll that a pass passes over, on a still screen, sleeps as it did in the window where the
  // game was played, instead of turning as fast as the processor goes.
  if (turn == replay::ScriptRunner::Turn::Skipped && !drawn)
    ReplayWaitUntil(Clock::now() + kIdleWake);
  if (turn == replay::ScriptRunner::Turn::Commands) {
    for (const replay::ScriptCommand& c : commands) {
      if (c.kind == replay::ScriptCommand::Kind::SetClock) WaitForRecordedTime(c.centiseconds);
    }
  }
  if (ReplayStopped() || turn == replay::ScriptRunner::Turn::UsedUp) EndProgram();
  for (const replay::ScriptCommand& c : commands) {
    if (replay::PostScriptInput(c)) continue;
    if (c.kind == replay::ScriptCommand::Kind::Wait) {
      ReplayWaitUntil(Clock::now() + std::chrono::milliseconds(c.centiseconds * 10));
      replay.clock += c.centiseconds;
      replay.clockSet = Clock::now();
    }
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

void DesktopBackend::KeepScreenDigests(bool keep) {
  state.keepScreenDigests = keep;
}

const std::vector<uint32_t>& DesktopBackend::ScreenDigests() const {
  return state.screenDigests;
}

void DesktopBackend::Poll() {
  if (replay.script) {
    ReplayPoll();
    return;
  }
  const bool events = HandlePendingEvents() || InputWaiting();
  const bool drawn = display::state.changes != state.polledChanges;
  if (!events && !drawn && !WindowNeedsPresent() && !state.closeRequested && signalled == 0) {
    // Nothing moves: sleep on input. The sound device is closed after the last tone has sounded.
    if (Clock::now() > state.pacing.SoundEnd() + kSoundLinger) ReleaseAudioWhenSilent();
    WaitForEvents(kIdleWake);
  }
  PresentAtNextRefresh();
  ShownAtPoll();
  if (state.closeRequested || signalled != 0) {
    state.closeRequested = false;
    signalled = 0;
    PostInputEvent(CloseEvent());
  }
}

void DesktopBackend::Frame(AnimationStep step) {
  if (const auto until = state.pacing.StepShownUntil(step, Clock::now())) WaitUntil(*until);
}

void DesktopBackend::Tone(double frequency, double seconds) {
  QueueTone(frequency, seconds);
  WaitUntil(state.pacing.ToneQueued(seconds, Clock::now()));
}

DesktopBackend::DesktopBackend() {
  replay = ReplayState{};
}

DesktopBackend::DesktopBackend(std::string recording) : DesktopBackend() {
  replay.script = std::make_unique<replay::ScriptRunner>();
  replay.script->ContinueWithScriptText(std::move(recording));
  ShowArrowWithoutMouse();
}

double DesktopBackend::SecondsSinceMidnight() {
  if (replay.script) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - replay.clockSet).count();
    return std::fmod(static_cast<double>(replay.clock) / 100 + elapsed, 86400.0);
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void DesktopBackend::ProgramStarting() {
  state.pacing.ProgramStarting();
}

}  // namespace platform::desktop
