// A time of day that only the notes and the run move: a run that must repeat (the headless
// driver, the page started with a clock) keeps its own, moved by each note's time as it sounds
// and by what the run says, never by the machine's clock. It counts ten-thousandths of a second,
// so that a note's tone and rest (7/16 s and 1/16 s) add up exactly.
#pragma once

#include <cstdint>

namespace platform {

class NoteClock {
 public:
  static constexpr int64_t kTicksPerSecond = 10000;

  explicit NoteClock(int64_t centiseconds = 0) { Set(centiseconds); }
  // The time of day, from hundredths of a second since midnight (a later day wraps).
  void Set(int64_t centiseconds) { ticks_ = centiseconds * kTicksPerCentisecond % kDay; }
  void Advance(int64_t centiseconds) {
    ticks_ = (ticks_ + centiseconds * kTicksPerCentisecond) % kDay;
  }
  // A sound of so many seconds has been played.
  void Sounded(double seconds);
  int64_t Ticks() const { return ticks_; }
  double SecondsSinceMidnight() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

 private:
  static constexpr int64_t kTicksPerCentisecond = kTicksPerSecond / 100;
  static constexpr int64_t kDay = 86400 * kTicksPerSecond;
  int64_t ticks_ = 0;
};

}  // namespace platform
