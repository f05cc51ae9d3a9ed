// The desktop backend: the game in a window, with the mouse, the keyboard, sound and the clock of
// the machine, at a human pace.
//
// Drawing shows at the next refresh of the display. A ball step and a win frame each keep the
// screen for a set time; a screen where nothing moves sleeps on input.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/desktop/view_transform.h"

namespace platform::desktop {

// Starts the window and the sound, and takes over interrupt and terminate signals. False, with
// the reason, when there is no display to open a window on.
bool StartDesktop(PixelShape shape, std::string& why);
void StopDesktop();

class DesktopBackend final : public Backend {
 public:
  void Poll() override;
  void Frame(AnimationStep step) override;
  void MusicStarted(std::string_view) override {}
  void Tone(double frequency, double seconds) override;
  double SecondsSinceMidnight() override;
  void ProgramStarting() override;
};

// How long a step of an animation stays on the screen.
constexpr std::chrono::milliseconds kBallStep{8};   // up to 32 steps: a quarter second a digit
constexpr std::chrono::milliseconds kWinFrame{25};  // ten frames: a quarter second a pass
// A still screen wakes this often to look at the signals.
constexpr std::chrono::milliseconds kIdleWake{100};
// The sound device stays open this long after the last tone, for the next one.
constexpr std::chrono::seconds kSoundLinger{2};

namespace pacing {
using Clock = std::chrono::steady_clock;
struct PacingState {
  uint64_t polledChanges = 0;  // the display's change count at the last poll
  uint64_t framedChanges = 0;  // and at the last animation frame
  Clock::time_point lastPresent{};
  Clock::time_point lastFrame{};
  Clock::time_point soundEnd{};  // when the queued tones have sounded
  bool closeRequested = false;   // the window was closed
};
extern PacingState state;
extern volatile std::sig_atomic_t signalled;  // an interrupt or terminate signal came
}  // namespace pacing

}  // namespace platform::desktop
