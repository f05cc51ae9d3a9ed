// The pace of what a person watches: each step of an animation keeps the screen for its time, and
// tones sound one after another. A live backend waits until the times given here (a headless one
// has no pace).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/backend.h"

namespace platform {

// How long a step of each animation stays on the screen where a person watches.
constexpr std::chrono::milliseconds kBallStepPace{8};   // up to 32 steps: a quarter second a digit
constexpr std::chrono::milliseconds kWinFramePace{25};  // ten frames: a quarter second a pass

// How long a poll on a still screen waits for input at most: the window wakes this often to look
// for signals, and a replay's still polls sleep as long, keeping the pace of the window where the
// game was played.
constexpr std::chrono::milliseconds kStillPollWait{100};

class Pacing {
 public:
  using SteadyClock = std::chrono::steady_clock;

  // A step of the animation is drawn at the time now: the time until which the program waits, its
  // step's pace after the step before; none when nothing was drawn since the last step (no pace).
  // The first step, and the first after a pause, goes on at once: the animation starts afresh
  // instead of catching up. Hurried (a close is asked for), what is left of a play goes by
  // without its pace: none, and the step is not counted.
  std::optional<SteadyClock::time_point> StepShownUntil(AnimationStep step,
                                                        SteadyClock::time_point now,
                                                        bool hurried = false);
  // A tone of the seconds is queued at the time now, after those before it: when the queue will
  // have sounded.
  SteadyClock::time_point ToneQueued(double seconds, SteadyClock::time_point now);
  // The same, unless hurried: then the tone is not to sound at all, and none.
  std::optional<SteadyClock::time_point> ToneQueued(double seconds, SteadyClock::time_point now,
                                                    bool hurried);

  // A redraw was shown at the time now.
  void RedrawShown(SteadyClock::time_point now) { lastRedraw_ = now; }
  // The next redraw may be shown from this time on: no more often than the display refreshes,
  // the early margin before the refresh after the last one shown (where a present waits for the
  // display's vertical blank, a little early, so that it is not a whole refresh late).
  SteadyClock::time_point NextRedraw(SteadyClock::duration refresh,
                                     SteadyClock::duration early = {}) const {
    return lastRedraw_ + refresh - early;
  }
  // When the tones queued so far have sounded.
  SteadyClock::time_point SoundEnd() const { return soundEnd_; }
  // The program starts afresh: what is drawn is no step of it, and its first step waits for
  // nothing of the program before.
  void ProgramStarting();

 private:
  uint64_t steppedChanges_ = 0;  // the display's change count at the last step
  SteadyClock::time_point lastStep_{};
  SteadyClock::time_point soundEnd_{};
  SteadyClock::time_point lastRedraw_{};
};

}  // namespace platform
