#include "platform/pacing.h"

#include <algorithm>

#include "platform/display.h"

namespace platform {

std::optional<Pacing::Clock::time_point> Pacing::StepShownUntil(AnimationStep step,
                                                                Clock::time_point now,
                                                                bool hurried) {
  if (hurried) return std::nullopt;
  if (display::state.changes == steppedChanges_) return std::nullopt;
  steppedChanges_ = display::state.changes;
  const Clock::duration pace = step == AnimationStep::WinFrame ? Clock::duration(kWinFramePace)
                                                               : Clock::duration(kBallStepPace);
  if (now - lastStep_ > pace) lastStep_ = now - pace;
  lastStep_ += pace;
  return lastStep_;
}

Pacing::Clock::time_point Pacing::ToneQueued(double seconds, Clock::time_point now) {
  soundEnd_ = std::max(soundEnd_, now) +
              std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  return soundEnd_;
}

std::optional<Pacing::Clock::time_point> Pacing::ToneQueued(double seconds, Clock::time_point now,
                                                            bool hurried) {
  if (hurried) return std::nullopt;
  return ToneQueued(seconds, now);
}

void Pacing::ProgramStarting() {
  steppedChanges_ = display::state.changes;
  lastStep_ = Clock::time_point{};
}

}  // namespace platform
