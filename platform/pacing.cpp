/*
 * Works out until when an animation step or a queued tone lasts, without waiting itself. Steps are
 * timed from the step before and tones from the end of the queue, so small delays in the caller do
 * not add up.
 */
#include "platform/pacing.h"

#include <algorithm>

#include "platform/display.h"

namespace platform {

std::optional<Pacing::SteadyClock::time_point> Pacing::StepShownUntil(AnimationStep step,
                                                                      SteadyClock::time_point now,
                                                                      bool hurried) {
  if (hurried) return std::nullopt;
  if (display::state.changes == steppedChanges_) return std::nullopt;
  steppedChanges_ = display::state.changes;
  const SteadyClock::duration pace = step == AnimationStep::WinFrame
                                         ? SteadyClock::duration(kWinFramePace)
                                         : SteadyClock::duration(kBallStepPace);
  // After a pause the last step is moved up to one pace before now, so the wait is nothing. With a
  // pace of 8 ms and the last step at 100, a step at 103 lasts until 108, but one at 150 gives
  // 150.
  if (now - lastStep_ > pace) lastStep_ = now - pace;
  lastStep_ += pace;
  return lastStep_;
}

Pacing::SteadyClock::time_point Pacing::ToneQueued(double seconds, SteadyClock::time_point now) {
  // A queue that has already run out starts again from now, not from its old end.
  soundEnd_ = std::max(soundEnd_, now) + std::chrono::duration_cast<SteadyClock::duration>(
                                             std::chrono::duration<double>(seconds));
  return soundEnd_;
}

std::optional<Pacing::SteadyClock::time_point> Pacing::ToneQueued(double seconds,
                                                                  SteadyClock::time_point now,
                                                                  bool hurried) {
  if (hurried) return std::nullopt;
  return ToneQueued(seconds, now);
}

void Pacing::ProgramStarting() {
  steppedChanges_ = display::state.changes;
  // The clock's epoch counts as a long pause, so the first step goes on at once.
  lastStep_ = SteadyClock::time_point{};
}

}  // namespace platform
