// A recording replayed where a person watches it: at each poll the recording's input, at the
// pace it was played (its clock lines and waits are waited for), and the clock it recorded. A
// live backend shows it (the window does) and tells when the watcher stops it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/script.h"
#include "platform/replay/script_runner.h"

namespace platform::replay {

class PacedReplay {
 public:
  using SteadyClock = std::chrono::steady_clock;

  // The backend the replay is shown in.
  class Screen {
   public:
    virtual ~Screen() = default;
    // Keeps the screen alive until the time: its events handled, new drawing shown.
    virtual void KeepAliveUntil(SteadyClock::time_point until) = 0;
    // The watcher has stopped the replay (a key, the window closed, an interrupt).
    virtual bool Stopped() = 0;
  };

  // The recording has been checked (CheckScript).
  explicit PacedReplay(std::string recording);

  // At a poll whose drawing the screen has shown (drawn: the program drew since the poll before):
  // waits until the recording's time for the poll has come, then posts the poll's input. Ends the
  // program when the replay is stopped or the recording is used up.
  void AtPoll(Screen& screen, bool drawn);

  // The recording's clock, going on at the real pace from its last clock line.
  double SecondsSinceMidnight() const;

 private:
  // Keeps the screen alive until the time, or until the replay is stopped.
  void WaitUntil(Screen& screen, SteadyClock::time_point due);
  // Waits until the replay has come as far as the recording had at the clock value.
  void WaitForRecordedTime(Screen& screen, int64_t centiseconds);

  ScriptRunner script_;
  std::vector<ScriptCommand> turn_;    // the commands of the poll in progress
  int64_t firstClock_ = -1;            // of the recording's first clock line
  SteadyClock::time_point started_{};  // when the replay reached it
  int64_t clock_ = 0;                  // the recording's clock at its last clock line, and when
  SteadyClock::time_point clockSet_{};
};

}  // namespace platform::replay
