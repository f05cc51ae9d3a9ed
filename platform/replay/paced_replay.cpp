#include "platform/replay/paced_replay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/pacing.h"
#include "platform/program.h"

namespace platform::replay {

PacedReplay::PacedReplay(std::string recording) {
  script_.ContinueWithScriptText(std::move(recording));
}

void PacedReplay::WaitUntil(Screen& screen, SteadyClock::time_point due) {
  // In pieces, so that a stop is seen soon: an interrupt signal wakes no wait for events.
  while (!screen.Stopped() && SteadyClock::now() < due) {
    screen.KeepAliveUntil(std::min(due, SteadyClock::now() + kStillPollWait));
  }
}

void PacedReplay::WaitForRecordedTime(Screen& screen, int64_t centiseconds) {
  constexpr int64_t kDay = 86400 * 100;
  const SteadyClock::time_point now = SteadyClock::now();
  if (firstClock_ < 0) {
    firstClock_ = centiseconds;
    started_ = now;
  }
  // A replay running late goes straight on.
  const auto since = std::chrono::milliseconds((centiseconds - firstClock_ + kDay) % kDay * 10);
  WaitUntil(screen, started_ + since);
  clock_ = centiseconds;
  clockSet_ = SteadyClock::now();
}

void PacedReplay::AtPoll(Screen& screen, bool drawn) {
  const ScriptRunner::Turn turn = script_.AtPoll(turn_);
  // A poll that a pass passes over, on a still screen, sleeps as it did in the window where the
  // game was played, instead of turning as fast as the processor goes.
  if (turn == ScriptRunner::Turn::Skipped && !drawn) {
    WaitUntil(screen, SteadyClock::now() + kStillPollWait);
  }
  if (turn == ScriptRunner::Turn::Commands) {
    for (const ScriptCommand& c : turn_) {
      if (c.kind == ScriptCommand::Kind::SetClock) WaitForRecordedTime(screen, c.centiseconds);
    }
  }
  if (screen.Stopped() || turn == ScriptRunner::Turn::UsedUp) EndProgram();
  for (const ScriptCommand& c : turn_) {
    if (PostScriptInput(c)) continue;
    if (c.kind == ScriptCommand::Kind::Wait) {
      WaitUntil(screen, SteadyClock::now() + std::chrono::milliseconds(c.centiseconds * 10));
      clock_ += c.centiseconds;
      clockSet_ = SteadyClock::now();
    }
  }
}

double PacedReplay::SecondsSinceMidnight() const {
  const double elapsed = std::chrono::duration<double>(SteadyClock::now() - clockSet_).count();
  return std::fmod(static_cast<double>(clock_) / 100 + elapsed, 86400.0);
}

}  // namespace platform::replay
